#pragma once
#include <QString>

// Reads a language file ("convert.dat") into UiText and sets the window caption to
// UiText[0]. True when the file was opened and read through its line 22 (or its end).
bool LoadLanguageStrings(const QString& path);
