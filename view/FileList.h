#pragma once
// The file list widget. A single item model sits behind two views stacked on top of each
// other: an icon list (the normal listing) and a three-column table with headers (used
// while transfers run). They share a selection model, so the selection survives a switch.
#include <QIcon>
#include <QList>
#include <QStackedWidget>

#include <optional>

class QAbstractItemView;
class QListView;
class QMenu;
class QStandardItemModel;
class QTreeView;

// One row of the list: caption, the two sub-items and the image index.
struct TFileRow {
    QString caption;
    QString size;
    QString info;
    int image = 0;
};

class TFileList : public QStackedWidget {
    Q_OBJECT
public:
    enum ViewStyle { vsList, vsReport };

    explicit TFileList(QWidget* parent = nullptr);

    ViewStyle viewStyle() const { return m_style; }
    void setViewStyle(ViewStyle style);

    static constexpr int ColumnCount = 3;
    QString columnCaption(int column) const;
    void setColumnCaption(int column, const QString& caption);
    int columnWidth(int column) const;

    // The small images rows refer to by index.
    void setSmallImages(const QList<QIcon>& images);

    int rowCount() const;
    void clearRows();
    int addRow();  // appends a row (icon 0) and returns its index
    // Replaces every row at once: the views lay out once, not once per row.
    void setRows(const QList<TFileRow>& rows);
    QString caption(int row) const;
    void setCaption(int row, const QString& text);
    // What a row shows when the pointer rests on it (the whole path of a queued file),
    // as plain text: a name with markup in it shows as typed.
    void setToolTip(int row, const QString& text);
    // Sub-item 0 is the second column, sub-item 1 the third.
    QString subItem(int row, int index) const;
    void setSubItem(int row, int index, const QString& text);
    int imageIndex(int row) const;
    void setImageIndex(int row, int image);

    bool isSelected(int row) const;
    void setSelected(int row, bool selected);

    // Right-click, the menu key and Shift+F10 open this menu over either view; not owned.
    void setPopupMenu(QMenu* menu) { m_popup = menu; }

    QStandardItemModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QTreeView* reportView() const { return m_report; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What a screen reader calls each of the two views, in the language shown.
    void setAccessibleNames();
    void updateItemWidth(const QList<TFileRow>& rows);
    // The menu at 'at' (global), or from the keyboard (none) at the current row.
    void openPopup(QAbstractItemView* view, std::optional<QPoint> at);

    QStandardItemModel* m_model;
    QListView* m_list;
    QTreeView* m_report;
    QList<QIcon> m_images;
    QMenu* m_popup = nullptr;
    ViewStyle m_style = vsList;
};
