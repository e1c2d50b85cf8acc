#pragma once
#include <QString>
#include <QStringList>

// Appends one line to the diagnostic console of the main window, unchanged but for line
// breaks inside the text, which show escaped (OneLogLine), so one call is one line.
// Does nothing before the window exists.
void DebugLog(const QString& text);

// A text as one console line: LF as "\n", CR as "\r", U+2028 and U+2029 as "\u2028"
// and "\u2029" (backslash and letters); everything else unchanged.
QString OneLogLine(const QString& text);

// The console's lines, oldest first (for tests and diagnostics).
QStringList DebugLogLines();

// While one lives, every line starts with its prefix: the lines of one transfer entry
// among several running at once ("[3] "). The prefix before it comes back after.
class DebugLogPrefix {
public:
    explicit DebugLogPrefix(QString prefix);
    ~DebugLogPrefix();
    DebugLogPrefix(const DebugLogPrefix&) = delete;
    DebugLogPrefix& operator=(const DebugLogPrefix&) = delete;

    static QString current();

private:
    QString m_previous;
};
