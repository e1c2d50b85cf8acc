#pragma once
// Localisable UI strings. Start out built in and are replaced when a player's
// "convert.dat" is loaded, so code must read UiText[n] each time it needs it rather than
// caching the value.
#include <QString>

constexpr int UiTextCount = 20;
extern QString UiText[UiTextCount];

// The most of one text that is drawn or shown as a title: a language file may hold lines
// of any length, but a window title of megabytes breaks the X11 connection and laying out
// such a line blocks the window. The stored text stays whole.
constexpr qsizetype MaxDisplayText = 4096;
// 'text' cut to MaxDisplayText UTF-16 units, never inside a surrogate pair.
QString DisplayText(const QString& text);

// Restores the built-in texts (slot 19 has none and becomes empty), in the language of the
// installed translators: English at program start. Called once then and by tests that
// need a clean table.
void ResetUiTextDefaults();

// After a switch of language: the slots that still hold a built-in text get it in the new
// language; slots a language file wrote keep the file's text.
void RetranslateBuiltInTexts();
