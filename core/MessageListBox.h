#pragma once
// The box behind ShowMessageList: a short text, then the lines in a scrollable list, and
// OK. A line too wide for the list is shown elided in the middle; selecting lines and
// copying (Ctrl+C, or the list's menu) copies them whole.
#include <QDialog>
#include <QStringList>

class MessageListBox : public QDialog {
    Q_OBJECT
public:
    MessageListBox(const QString& text, const QStringList& lines, QWidget* parent = nullptr);
};
