#include "app/DebugLog.h"

#include "app/VornicForm.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdio>

void DebugLog(const QString& text)
{
    // TUNEWELL_LOG_STDERR=1 mirrors the console to standard error, for diagnosing a
    // running program from outside (end-to-end tests use it).
    static const bool mirror = qEnvironmentVariableIntValue("TUNEWELL_LOG_STDERR") == 1;
    if (mirror) {
        const QByteArray line = text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
    if (VornicForm && VornicForm->DebugConsole)
        VornicForm->DebugConsole->appendPlainText(text);
}

QStringList DebugLogLines()
{
    QStringList lines;
    if (!VornicForm || !VornicForm->DebugConsole)
        return lines;
    const QTextDocument* doc = VornicForm->DebugConsole->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}
