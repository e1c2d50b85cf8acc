#include "core/CountedText.h"

#include <QCoreApplication>

QString CountedText(const char* context, const char* text, qsizetype n)
{
    const int count = int(n);
    const QString shown = QCoreApplication::translate(context, text, nullptr, count);
    QString english = QString::fromUtf8(text);
    english.replace(QLatin1String("%n"), QString::number(count));
    if (shown != english)
        return shown;  // a translation gave its own form
    return english.replace(QLatin1String("(s)"), count == 1 ? QString() : QStringLiteral("s"));
}
