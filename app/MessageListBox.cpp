#include "app/MessageListBox.h"

#include "core/AccessibleText.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// How many lines the list shows before it scrolls, when the screen has room for them.
constexpr int VisibleLines = 16;
}  // namespace

MessageListBox::MessageListBox(const QString& text, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tunewell"));
    setAccessibleName(QStringLiteral("Tunewell"));
    setAccessibleDescription(text);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);  // names in it show as typed, never as markup
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // However long the text, it never widens the box beyond the screen: it wraps instead.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label);

    // One column as wide as the list, so a long line is elided to it rather than scrolled.
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(text);
    m_list->setColumnCount(1);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QList<QTreeWidgetItem*> items;
    items.reserve(lines.size());
    for (const QString& line : lines) {
        auto* item = new QTreeWidgetItem(QStringList{line});
        // A screen reader gets the whole line too, not what fits, without the invisible
        // direction marks round the file name.
        item->setData(0, Qt::AccessibleTextRole, SpokenText(line));
        items.append(item);
    }
    m_list->addTopLevelItems(items);  // the list owns them from here
    layout->addWidget(m_list, 1);

    // Copy and Select all, by their keys and from the list's menu.
    auto* copy = new QAction(QCoreApplication::translate("MessageListBox", "Copy"), m_list);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &MessageListBox::copySelection);
    auto* selectAll = new QAction(QCoreApplication::translate("MessageListBox", "Select all"), m_list);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(selectAll, &QAction::triggered, m_list, &QAbstractItemView::selectAll);
    m_list->addActions({copy, selectAll});
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    // A size for the screen it opens on: wide enough for a path, tall enough for a few
    // lines, and never beyond the screen's free area whatever the lines.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int rowHeight = std::max(m_list->fontMetrics().height() + 4, 1);
    const int listHeight = rowHeight * int(std::clamp<qsizetype>(lines.size(), 3, VisibleLines))
        + 2 * m_list->frameWidth();
    m_list->setMinimumHeight(std::min(listHeight, free.height() / 3));
    const int width = std::min(std::max(fontMetrics().averageCharWidth() * 80, 360), free.width() * 9 / 10);
    setMaximumSize(free.size());
    label->setMinimumWidth(std::min(width, free.width() / 2));
    resize(width, std::min(layout->heightForWidth(width) > 0 ? layout->heightForWidth(width) : sizeHint().height(),
                           free.height() * 9 / 10));
}

QString MessageListBox::selectedText() const
{
    QStringList whole;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = m_list->topLevelItem(i); item->isSelected())
            whole.append(item->text(0));
    return whole.join(QLatin1Char('\n'));
}

void MessageListBox::copySelection()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
