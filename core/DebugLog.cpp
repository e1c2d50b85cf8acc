#include "core/DebugLog.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>

#include <utility>

#include <algorithm>
#include <cstdio>

QString OneLogLine(const QString& text)
{
    // A line break inside a text (a file name may hold one) would start a second console
    // line that looks like a line of its own: show it escaped instead.
    const auto breaks = [](QChar c) {
        return c == u'\n' || c == u'\r' || c.unicode() == 0x2028 || c.unicode() == 0x2029;
    };
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString line;
    line.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n': line += QStringLiteral("\\n"); break;
        case u'\r': line += QStringLiteral("\\r"); break;
        case 0x2028: line += QStringLiteral("\\u2028"); break;
        case 0x2029: line += QStringLiteral("\\u2029"); break;
        default: line += c; break;
        }
    }
    return line;
}

namespace {
// The log's own state: the innermost live DebugLogPrefix's text, the console the window
// gave it, and the lines written while that console was not on screen. Window thread only.
QString g_prefix;
QPointer<QPlainTextEdit> g_console;
QStringList g_unshown;

// Lines go into the console once it is on screen. Laying out each line of a hidden
// console would cost a run of thousands of small files more than copying them does.
void showUnshown()
{
    if (g_console && !g_unshown.isEmpty())
        g_console->appendPlainText(std::exchange(g_unshown, {}).join(QLatin1Char('\n')));
}

class ConsoleShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == g_console)
            showUnshown();
        return false;
    }
};
}  // namespace

void setDebugConsole(QPlainTextEdit* console)
{
    showUnshown();
    g_unshown.clear();
    g_console = console;
    if (console)
        console->installEventFilter(new ConsoleShown(console));
}

void ClearDebugLog()
{
    g_unshown.clear();
    if (g_console)
        g_console->clear();
}

DebugLogPrefix::DebugLogPrefix(QString prefix) : m_previous(std::exchange(g_prefix, std::move(prefix))) {}
DebugLogPrefix::~DebugLogPrefix() { g_prefix = std::move(m_previous); }
QString DebugLogPrefix::current() { return g_prefix; }

void DebugLog(const QString& raw)
{
    const QString text = DebugLogPrefix::current() + OneLogLine(raw);
    // TUNEWELL_LOG_STDERR=1 mirrors the console to standard error, for diagnosing a
    // running program from outside (end-to-end tests use it).
    static const bool mirror = qEnvironmentVariableIntValue("TUNEWELL_LOG_STDERR") == 1;
    if (mirror) {
        const QByteArray line = text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
    if (!g_console)
        return;
    if (g_console->isVisible() && g_unshown.isEmpty())
        g_console->appendPlainText(text);
    else
        g_unshown.append(text);
}

QStringList DebugLogLines()
{
    QStringList lines;
    if (!g_console)
        return lines;
    const QTextDocument* doc = g_console->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines + g_unshown;
}
