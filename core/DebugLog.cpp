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
// Lines go into the console once it is on screen: laying out each line of a hidden console
// would cost a run of thousands of small files more than copying them does. This companion
// of the console (its child) keeps the lines written meanwhile.
class ConsoleLines : public QObject {
public:
    explicit ConsoleLines(QPlainTextEdit* console) : QObject(console), m_console(console)
    {
        console->installEventFilter(this);
    }
    void add(const QString& line)
    {
        if (m_console->isVisible() && m_unshown.isEmpty())
            m_console->appendPlainText(line);
        else
            m_unshown.append(line);
    }
    void clear()
    {
        m_unshown.clear();
        m_console->clear();
    }
    QStringList lines() const
    {
        QStringList lines;
        const QTextDocument* doc = m_console->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            lines.append(b.text());
        return lines + m_unshown;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_console && !m_unshown.isEmpty())
            m_console->appendPlainText(std::exchange(m_unshown, {}).join(QLatin1Char('\n')));
        return false;
    }

private:
    QPlainTextEdit* const m_console;  // its parent
    QStringList m_unshown;
};

// The log's own state: the innermost live DebugLogPrefix's text, and the companion of the
// console the window gave it. Window thread only.
QString g_prefix;
QPointer<ConsoleLines> g_console;
}  // namespace

void setDebugConsole(QPlainTextEdit* console) { g_console = console ? new ConsoleLines(console) : nullptr; }

void ClearDebugLog()
{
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
    if (g_console)
        g_console->add(text);
}

QStringList DebugLogLines() { return g_console ? g_console->lines() : QStringList(); }
