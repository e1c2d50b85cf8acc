#pragma once
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// Adds one line to the diagnostic console. Line breaks inside the text are escaped
// (OneLogLine), so one call always makes exactly one line. Lines written while no console
// is set go nowhere (or only to standard error, see DebugLog.cpp).
void DebugLog(const QString& text);
// The widget the lines go to; the main window gives its console when it is made. The log
// lets go of it by itself when the widget is destroyed.
void setDebugConsole(QPlainTextEdit* console);
// Empties the console and the lines not yet in it.
void ClearDebugLog();

// A text as one console line: LF as "\n", CR as "\r", U+2028 and U+2029 as "\u2028"
// and "\u2029" (backslash and letters); everything else unchanged.
QString OneLogLine(const QString& text);

// The log's lines, oldest first, also those not yet in the console (it takes them in
// once it is on screen).
QStringList DebugLogLines();

// While one lives, the lines written by the code it encloses start with its prefix: those
// of one transfer entry among several running at once ("[3] "). The prefix before it
// comes back after. Window thread only, like the console.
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
