#pragma once
// Texts as assistive technology gets them. File names are drawn inside Unicode direction
// isolates so a right-to-left name cannot turn the text round it; a screen reader needs
// none of these invisible marks and some read them out, so spoken names go without them.
#include <QString>

class QWidget;

// 'text' without the invisible direction marks and isolates (U+061C, U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069); every other character stays.
QString SpokenText(const QString& text);

// Sets a widget's accessible name or description only when it differs: Qt tells
// assistive technology of every call, and a screen reader may speak each one.
void SetAccessibleName(QWidget* widget, const QString& name);
void SetAccessibleDescription(QWidget* widget, const QString& description);
