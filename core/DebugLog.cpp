/*
 * Collects diagnostic lines and delivers them to a text widget only while that is visible. A
 * written line goes either straight into the console or into the backlog m_unshown. A Show event
 * caught by the event filter, or a call to setConsole, makes takeIn move the backlog over in one
 * go. Reading the log back therefore takes the console first and the backlog after it.
 */
#include "core/DebugLog.h"

#include <QEvent>
#include <QPlainTextEdit>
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
    // The 16 spare units leave room for a few escapes: LF grows to two characters, U+2028 to six.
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

DebugLog::DebugLog() : m_mirror(qEnvironmentVariableIntValue("TUNEWELL_LOG_STDERR") == 1) {}

DebugLog::~DebugLog()
{
    if (m_console)
        m_console->removeEventFilter(this);
}

void DebugLog::write(const QString& raw)
{
    const QString line = m_prefix + OneLogLine(raw);
    if (m_mirror) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
    // While a backlog exists the new line joins it, even with the console visible; appending it
    // directly would put it ahead of older lines.
    if (m_console && m_console->isVisible() && m_unshown.isEmpty())
        m_console->appendPlainText(line);
    else
        m_unshown.append(line);
}

void DebugLog::setConsole(QPlainTextEdit* console)
{
    if (m_console)
        m_console->removeEventFilter(this);
    m_console = console;
    if (console) {
        console->installEventFilter(this);
        takeIn();
    }
}

void DebugLog::takeIn()
{
    // Joined with LF, the backlog costs one append yet still gives each line its own text block,
    // which lines() relies on. The exchange empties m_unshown, so nothing is shown twice.
    if (m_console && m_console->isVisible() && !m_unshown.isEmpty())
        m_console->appendPlainText(std::exchange(m_unshown, {}).join(QLatin1Char('\n')));
}

bool DebugLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_console)
        takeIn();
    // False lets the console go on to handle the event itself.
    return false;
}

void DebugLog::clear()
{
    m_unshown.clear();
    if (m_console)
        m_console->clear();
}

QStringList DebugLog::lines() const
{
    QStringList lines;
    if (m_console) {
        const QTextDocument* doc = m_console->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            lines.append(b.text());
    }
    return lines + m_unshown;
}

// Prefixes nest by each object keeping the one it replaced, so they must end in the reverse order
// of their creation.
DebugLogPrefix::DebugLogPrefix(DebugLog& log, QString prefix)
    : m_log(log), m_previous(std::exchange(log.m_prefix, std::move(prefix)))
{
}

DebugLogPrefix::~DebugLogPrefix() { m_log.m_prefix = std::move(m_previous); }
