#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// A text as one console line: LF as "\n", CR as "\r", U+2028 and U+2029 as "\u2028"
// and "\u2029" (backslash and letters); everything else unchanged.
QString OneLogLine(const QString& text);

// The diagnostic log: the lines the program writes about what it does, shown in a console.
// The main window owns the program's one and hands it to whatever writes lines (the run,
// its jobs, the commands, the watcher); tests make their own. Window thread only.
class DebugLog : private QObject {
public:
    // TUNEWELL_LOG_STDERR=1 mirrors each line to standard error, for diagnosing a running
    // program from outside (end-to-end tests use it); read once, here.
    DebugLog();
    ~DebugLog() override;
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // Adds one line: the current prefix, then the text with its line breaks escaped
    // (OneLogLine), so one call always makes exactly one line.
    void write(const QString& text);
    // The widget the lines go to. Lines written before it was set, or while it is hidden,
    // go into it once it is on screen: laying out each line of a hidden console would cost
    // a run of thousands of small files more than copying them does. The log lets go of
    // the widget by itself when it is destroyed.
    void setConsole(QPlainTextEdit* console);
    // Empties the console and the lines not yet in it.
    void clear();
    // The log's lines, oldest first: the console's, then those not yet in it.
    QStringList lines() const;
    // What the lines written now start with (see DebugLogPrefix).
    const QString& prefix() const { return m_prefix; }

private:
    friend class DebugLogPrefix;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void takeIn();

    const bool m_mirror;
    QString m_prefix;
    QPointer<QPlainTextEdit> m_console;
    QStringList m_unshown;  // written, not yet in the console
};

// While one lives, the lines written to its log by the code it encloses start with its
// prefix: those of one transfer entry among several running at once ("[3] "). The prefix
// before it comes back after.
class DebugLogPrefix {
public:
    DebugLogPrefix(DebugLog& log, QString prefix);
    ~DebugLogPrefix();
    DebugLogPrefix(const DebugLogPrefix&) = delete;
    DebugLogPrefix& operator=(const DebugLogPrefix&) = delete;

private:
    DebugLog& m_log;
    QString m_previous;
};
