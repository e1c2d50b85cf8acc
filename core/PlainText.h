#pragma once
// Texts that carry a file or folder name, a tag or a player's own text are shown as they
// are, never read as markup: a name like "<h1>BIG" shows those characters, and one like
// "<img src=...>" never makes the toolkit open a file. Labels and boxes say so with
// Qt::PlainText; a tooltip has no such switch (Qt guesses from the text), so it gets the
// text escaped inside markup of its own.
#include <QString>

class QLabel;

// 'text' as a tooltip that shows it literally, line breaks kept.
QString PlainToolTip(const QString& text);
// 'text' for a desktop notification's body, which many notification services read as
// markup: '&', '<' and '>' escaped.
QString NotificationBody(const QString& text);
// A window title that shows 'text' whole: "[*]" in a title is otherwise the toolkit's
// place-holder for a modified mark, and would vanish.
QString PlainWindowTitle(const QString& text);
