#include "app/DebugLog.h"

#include "app/VornicForm.h"

#include <QPlainTextEdit>
#include <QTextBlock>

void DebugLog(const QString& text)
{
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
