#pragma once
// The table of user-interface texts: built-in English texts, overwritten from a
// player's "convert.dat". Readers take a slot at the moment of use; nobody keeps a copy.
#include <QString>

constexpr int UiTextCount = 20;
extern QString UiText[UiTextCount];

// The most of one text that is drawn or shown as a title: a language file may hold lines
// of any length, but a window title of megabytes breaks the X11 connection and laying out
// such a line blocks the window. The stored text stays whole.
constexpr qsizetype MaxDisplayText = 4096;
// 'text' cut to MaxDisplayText UTF-16 units, never inside a surrogate pair.
QString DisplayText(const QString& text);

// Puts the built-in texts back (slots 0..18; slot 19 empty). Runs once at start-up;
// tests use it to start from a known table.
void ResetUiTextDefaults();
