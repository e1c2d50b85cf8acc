#pragma once
// The file list's two views, as a screen reader and a pointer meet them. Each file is one
// accessible item whose name holds its whole row ("song, 3,012 KB, Playable"), in either
// style, so a listing of 27 files reads as 27 items and one selected row as one selected
// item (Qt's own interface for item views makes an item of every cell). Focus and selection
// are announced by row. A text a cell cuts short shows whole as the cell's tooltip.
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>

// Tooltips for the rows: the cell's own tooltip where it has one, otherwise its whole
// text where the cell shows it cut short. Always as plain text.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// The icon list of the player's files.
class TFileListView : public QListView {
    Q_OBJECT
public:
    explicit TFileListView(QWidget* parent = nullptr);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

// The table with headers that shows a transfer's queue.
class TFileReportView : public QTreeView {
    Q_OBJECT
public:
    explicit TFileReportView(QWidget* parent = nullptr);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

// What a screen reader hears of a row: its texts, column by column, joined by ", ",
// without empty ones and without invisible direction marks.
QString RowSpokenName(const QModelIndex& index);
