#include "view/FileListViews.h"

#include "core/PlainText.h"

#include "core/AccessibleText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHelpEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace {
// One row of a view as one accessible list item.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(QAbstractItemView* view, const QModelIndex& index) : m_view(view), m_index(index) {}

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? RowSpokenName(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    // The row's cells on screen, in the view's viewport.
    QRect area() const
    {
        QRect r;
        if (!isValid())
            return r;
        for (int column = 0; column < m_index.model()->columnCount(m_index.parent()); ++column)
            r |= m_view->visualRect(m_index.sibling(m_index.row(), column));
        return r;
    }
    QRect rect() const override
    {
        const QRect r = area();
        return r.isNull() ? QRect() : QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        st.selectable = true;
        st.focusable = true;
        if (m_view->selectionModel() && m_view->selectionModel()->rowIntersectsSelection(row(), m_index.parent()))
            st.selected = true;
        if (m_view->hasFocus() && m_view->currentIndex().row() == row())
            st.focused = true;
        if (!area().intersects(m_view->viewport()->rect())) {
            st.invisible = true;
            st.offscreen = true;
        }
        return st;
    }

    int row() const { return m_index.row(); }
    const QAbstractItemView* view() const { return m_view.data(); }

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

// A view as a list of its rows. The rows' interfaces are registered with Qt (screen
// readers hold them by id) and kept while their row stands; they go with the view.
class RowsAccessible : public QAccessibleWidget {
public:
    explicit RowsAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~RowsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto it = m_rows.constFind(index); it != m_rows.cend()) {
            auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(*it));
            if (row && row->isValid() && row->row() == index)
                return row;
            forgetStaleRows();
        }
        auto* row = new RowAccessible(view(), view()->model()->index(index, 0, view()->rootIndex()));
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));  // Qt's cache owns it
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row && row->isValid() && row->view() == view() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.multiSelectable = view()->selectionMode() == QAbstractItemView::ExtendedSelection
            || view()->selectionMode() == QAbstractItemView::MultiSelection;
        return st;
    }

private:
    // Rows whose file has gone, or moved, since they were asked for (a new listing).
    void forgetStaleRows() const
    {
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(*it));
            if (row && row->isValid() && row->row() == it.key()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(*it);
            it = m_rows.erase(it);
        }
    }

    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* rowsFactory(const QString& className, QObject* object)
{
    if ((className == QLatin1String("TFileListView") || className == QLatin1String("TFileReportView")) && object
        && object->isWidgetType())
        return new RowsAccessible(static_cast<QAbstractItemView*>(object));  // owned by Qt's cache
    return nullptr;
}

void installRowsFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(rowsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Tells assistive technology of a row of a view on screen: focused, or (de)selected.
void announceRow(QAbstractItemView* view, QAccessible::Event type, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !view->isVisible() || !index.isValid())
        return;
    QAccessibleEvent event(view, type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void announceSelection(QAbstractItemView* view, const QItemSelection& selected, const QItemSelection& deselected)
{
    // As Qt's own views do: the first row that changed of each kind.
    if (!selected.isEmpty())
        announceRow(view, QAccessible::SelectionAdd, selected.first().topLeft());
    if (!deselected.isEmpty())
        announceRow(view, QAccessible::SelectionRemove, deselected.first().topLeft());
}
}  // namespace

QString RowSpokenName(const QModelIndex& index)
{
    QStringList parts;
    const QAbstractItemModel* model = index.model();
    if (!model)
        return {};
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
        const QString text = index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
        if (!text.isEmpty())
            parts.append(text);
    }
    return SpokenText(parts.join(QStringLiteral(", ")));
}

bool TRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !view || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A row's own tooltip is already made safe to show (PlainToolTip); a cut cell's text is
    // a name, escaped here.
    QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        // The text as the cell lays it out: is it cut short?
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view).width() - 2 * margin;
        if (cell.fontMetrics.horizontalAdvance(cell.text) > room)
            tip = PlainToolTip(cell.text);
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}

TFileListView::TFileListView(QWidget* parent) : QListView(parent) { installRowsFactory(); }

// Qt's list view announces the same rows; these stand in for its announcements only when
// the view is on screen (the two views share one selection).
void TFileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        announceRow(this, QAccessible::Focus, current);
}

void TFileListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    announceSelection(this, selected, deselected);
}

TFileReportView::TFileReportView(QWidget* parent) : QTreeView(parent) { installRowsFactory(); }

// Qt's tree view announces cells by an index of its own (header cells first); this view's
// items are its rows. It repaints what it would have repainted.
void TFileReportView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (previous.isValid())
        viewport()->update(visualRect(previous));
    if (current.isValid())
        viewport()->update(visualRect(current));
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        announceRow(this, QAccessible::Focus, current);
}

void TFileReportView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    announceSelection(this, selected, deselected);
}
