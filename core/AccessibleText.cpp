/*
 * Filters text in one pass over its UTF-16 units and passes names and descriptions on to widgets;
 * the setters store what they are given, so marks are removed only where a caller runs SpokenText
 * first.
 */
#include "core/AccessibleText.h"

#include <QWidget>

namespace {
bool isDirectionMark(char16_t u)
{
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
}
}  // namespace

QString SpokenText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each mark tested for is a single UTF-16 unit, so this loop cannot split a surrogate
        // pair.
        if (!isDirectionMark(c.unicode()))
            out.append(c);
    }
    return out;
}

void SetAccessibleName(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void SetAccessibleDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}
