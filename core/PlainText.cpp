#include "core/PlainText.h"

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;  // no tooltip at all
    // The paragraph makes Qt take the whole as markup (it would show "&amp;" literally
    // otherwise); pre-wrap keeps runs of blanks and line breaks as they are.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString NotificationBody(const QString& text)
{
    QString body;
    body.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': body += QStringLiteral("&amp;"); break;
        case '<': body += QStringLiteral("&lt;"); break;
        case '>': body += QStringLiteral("&gt;"); break;
        default: body += c;
        }
    }
    return body;
}

QString PlainWindowTitle(const QString& text)
{
    QString title = text;
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
