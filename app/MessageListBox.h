#pragma once
// The box behind Boxes::showList: a short text, then the lines in a scrollable list, and
// OK. A line too wide for the list is shown elided in the middle; selecting lines and
// copying (Ctrl+C, or the list's menu) copies them whole. However many lines there are,
// the box opens no larger than the screen it is on: the list scrolls instead.
#include <QDialog>
#include <QStringList>

class QTreeWidget;

class MessageListBox : public QDialog {
    Q_OBJECT
public:
    MessageListBox(const QString& text, const QStringList& lines, QWidget* parent = nullptr);

    // The selected lines, whole, one a line, in list order; what Copy puts on the clipboard.
    QString selectedText() const;

private:
    void copySelection();

    QTreeWidget* m_list = nullptr;
};
