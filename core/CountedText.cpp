#include "core/CountedText.h"

#include <QCoreApplication>

QString EnglishCountedText(const char* text, qsizetype n)
{
    QString english = QString::fromUtf8(text);
    english.replace(QLatin1String("%n"), QString::number(n));
    return english.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}

QString CountedText(const char* context, const char* text, qsizetype n)
{
    const QString shown = QCoreApplication::translate(context, text, nullptr, int(n));
    QString untranslated = QString::fromUtf8(text);
    untranslated.replace(QLatin1String("%n"), QString::number(n));
    // A translation gives its own form; without one the English "(s)" follows the count.
    return shown != untranslated ? shown : EnglishCountedText(text, n);
}
