#include "view/FileList.h"

#include "core/AccessibleText.h"
#include "view/FileListViews.h"
#include "view/VisibleAccessible.h"

#include "core/PlainText.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <QStandardItemModel>
#include <QTreeView>

namespace {
constexpr int ImageRole = Qt::UserRole + 1;
}

// The list style gives every item the width of the widest caption, so no caption is cut
// short (but for one wider than the view, whose whole text is its tooltip). With uniform
// item sizes the view asks for one size only.
class TListItemDelegate : public TRowDelegate {
public:
    using TRowDelegate::TRowDelegate;
    int itemWidth = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = TRowDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), itemWidth));
        return size;
    }
};

// The list's model, able to swap all of its rows in one reset, so the views neither
// hear of nor lay out each row on its own.
class TFileModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    template <typename Fill>
    void replaceRows(Fill fill)
    {
        beginResetModel();
        {
            const QSignalBlocker quiet(this);
            removeRows(0, rowCount());
            fill();
        }
        endResetModel();
    }
};

TFileList::TFileList(QWidget* parent)
    : QStackedWidget(parent)
    , m_model(new TFileModel(0, ColumnCount, this))
    , m_list(new TFileListView(this))
    , m_report(new TFileReportView(this))
{
    m_model->setHorizontalHeaderLabels({QCoreApplication::translate("TFileList", "Files currently in the player memory"),
                                        QCoreApplication::translate("TFileList", "Size"),
                                        QCoreApplication::translate("TFileList", "Status")});

    m_list->setModel(m_model);
    // A long path keeps both ends in view: the folder it starts with and the file's name.
    m_report->setTextElideMode(Qt::ElideMiddle);
    m_list->setItemDelegate(new TListItemDelegate(m_list));
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(500);
    m_list->setIconSize(QSize(16, 16));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows, not cells: what a click, Shift+click, the keyboard or Ctrl+A selects in the
    // list style is then the same selection as in the report style.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_report->setModel(m_model);
    m_report->setItemDelegate(new TRowDelegate(m_report));
    m_report->setSelectionModel(m_list->selectionModel());
    m_report->setRootIsDecorated(false);
    m_report->setUniformRowHeights(true);
    m_report->setIconSize(QSize(16, 16));
    m_report->setFrameShape(QFrame::NoFrame);
    m_report->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_report->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_report->header()->setStretchLastSection(false);
    m_report->setColumnWidth(0, 280);
    m_report->setColumnWidth(1, 70);
    m_report->setColumnWidth(2, 106);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_list),
                                    static_cast<QAbstractItemView*>(m_report)}) {
        // A right-click reaches the viewport as a context-menu event, the menu key the
        // view that has the focus: both open the popup menu.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    // What a screen reader calls the list in each of its styles; it finds only the one shown.
    ExposeOnlyVisibleChildren(this, QAccessible::LayeredPane);
    setAccessibleNames();

    addWidget(m_list);
    addWidget(m_report);
    setCurrentWidget(m_list);
    setFocusProxy(m_list);  // keyboard focus goes to the view on show
}

void TFileList::setAccessibleNames()
{
    SetAccessibleName(m_list, QCoreApplication::translate("TFileList", "Files on the player"));
    SetAccessibleName(m_report, QCoreApplication::translate("TFileList", "Files being transferred"));
    SetAccessibleName(this, currentWidget() == m_report ? m_report->accessibleName() : m_list->accessibleName());
}

void TFileList::changeEvent(QEvent* event)
{
    QStackedWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setAccessibleNames();
}

void TFileList::setViewStyle(ViewStyle style)
{
    m_style = style;
    QAbstractItemView* view = style == vsList ? static_cast<QAbstractItemView*>(m_list) : m_report;
    setCurrentWidget(view);
    setFocusProxy(view);
    // The queue's display sets its style at every refresh: only a real change is told.
    SetAccessibleName(this, view->accessibleName());
}

QString TFileList::columnCaption(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

void TFileList::setColumnCaption(int column, const QString& caption)
{
    m_model->setHeaderData(column, Qt::Horizontal, caption);
}

int TFileList::columnWidth(int column) const { return m_report->columnWidth(column); }

void TFileList::setSmallImages(const QList<QIcon>& images) { m_images = images; }

int TFileList::rowCount() const { return m_model->rowCount(); }

void TFileList::clearRows() { m_model->removeRows(0, m_model->rowCount()); }

int TFileList::addRow()
{
    QList<QStandardItem*> cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(new QStandardItem);
    m_model->appendRow(cells);  // the model owns the cells
    const int row = m_model->rowCount() - 1;
    setImageIndex(row, 0);
    return row;
}

void TFileList::setRows(const QList<TFileRow>& rows)
{
    updateItemWidth(rows);
    static_cast<TFileModel*>(m_model)->replaceRows([&] {
        m_model->setRowCount(int(rows.size()));
        for (int row = 0; row < int(rows.size()); ++row) {
            const TFileRow& r = rows[row];
            auto* first = new QStandardItem(r.caption);  // the model owns the cells
            first->setData(r.image, ImageRole);
            if (r.image >= 0 && r.image < m_images.size())
                first->setIcon(m_images[r.image]);
            m_model->setItem(row, 0, first);
            m_model->setItem(row, 1, new QStandardItem(r.size));
            m_model->setItem(row, 2, new QStandardItem(r.info));
        }
    });
}

void TFileList::updateItemWidth(const QList<TFileRow>& rows)
{
    // Measuring every caption would cost more than the listing itself: measure the ones
    // with the most characters, which are the widest but for rare mixes of wide glyphs.
    constexpr qsizetype Sample = 24;
    QList<qsizetype> longest;
    longest.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        longest.append(i);
    const auto byLength = [&rows](qsizetype a, qsizetype b) {
        return rows[a].caption.size() > rows[b].caption.size();
    };
    if (longest.size() > Sample) {
        std::nth_element(longest.begin(), longest.begin() + Sample, longest.end(), byLength);
        longest.resize(Sample);
    }
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (qsizetype i : longest)
        widest = std::max(widest, metrics.horizontalAdvance(rows[i].caption));
    // Icon, gaps and the focus frame around the text; never wider than the view.
    const int itemWidth = std::min(widest + m_list->iconSize().width() + 16, std::max(width(), 120) - 8);
    static_cast<TListItemDelegate*>(m_list->itemDelegate())->itemWidth = itemWidth;
}

QString TFileList::caption(int row) const { return m_model->item(row, 0)->text(); }

void TFileList::setCaption(int row, const QString& text) { m_model->item(row, 0)->setText(text); }

void TFileList::setToolTip(int row, const QString& text)
{
    m_model->item(row, 0)->setToolTip(PlainToolTip(text));  // a name shows as typed
}

QString TFileList::subItem(int row, int index) const
{
    return m_model->item(row, 1 + index)->text();
}

void TFileList::setSubItem(int row, int index, const QString& text)
{
    m_model->item(row, 1 + index)->setText(text);
}

int TFileList::imageIndex(int row) const
{
    return m_model->item(row, 0)->data(ImageRole).toInt();
}

void TFileList::setImageIndex(int row, int image)
{
    QStandardItem* item = m_model->item(row, 0);
    item->setData(image, ImageRole);
    item->setIcon(image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
}

bool TFileList::isSelected(int row) const
{
    // Selected as the user sees it: any selected cell of the row counts.
    return m_list->selectionModel()->rowIntersectsSelection(row, QModelIndex());
}

void TFileList::setSelected(int row, bool selected)
{
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                   | QItemSelectionModel::Rows);
}

bool TFileList::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* view = m_report;
    if (watched == m_list || watched == m_list->viewport())
        view = m_list;
    if (event->type() == QEvent::KeyPress) {
        // Shift+F10 is the menu key's other form; Qt leaves it to the widget.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return QStackedWidget::eventFilter(watched, event);
        openPopup(view, std::nullopt);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == view->viewport()) {
        // A right-click opens the menu once the button is up, just beside the pointer:
        // opened at the press, or under the pointer, the menu could take the release of
        // that same click, or the pointer's entry, as a reason to close again at once
        // (seen under load, with a window manager whose focus follows the pointer).
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
            openPopup(view, mouse->globalPosition().toPoint() + QPoint(2, 2));
        return QStackedWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ContextMenu)
        return QStackedWidget::eventFilter(watched, event);
    // The menu key (and the rest but a mouse press, answered at its release above).
    auto* menu = static_cast<QContextMenuEvent*>(event);
    if (menu->reason() != QContextMenuEvent::Mouse)
        openPopup(view, menu->reason() == QContextMenuEvent::Keyboard ? std::nullopt : std::optional(menu->globalPos()));
    return true;
}

void TFileList::openPopup(QAbstractItemView* view, std::optional<QPoint> at)
{
    if (!at) {
        // From the keyboard: at the current row when it is in sight, else mid-view.
        const QRect area = view->viewport()->rect();
        const QRect row = view->visualRect(view->currentIndex());
        at = view->viewport()->mapToGlobal(area.intersects(row) ? row.center() : area.center());
    }
    if (m_popup)
        m_popup->popup(*at);
}
