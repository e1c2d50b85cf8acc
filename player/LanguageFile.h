#pragma once
#include "player/ByteSource.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The window whose title becomes the file's first text after each complete read.
void setLanguageCaptionWindow(QWidget* window);

// Reads a language file ("convert.dat") into UiText, each text stored as soon as it is
// decoded, and on a complete read sets the caption window's title to UiText[0].
// True when the file was opened and read through its line 22 (or its end). False with
// nothing logged when the path is absent or a folder; false after the first log line
// when the file cannot be opened; false when a read fails part way (texts stored so far
// stay, the caption does not change). Never throws.
bool LoadLanguageStrings(const QString& path);

// The same, with the file's bytes from 'open' (null: the file cannot be opened).
using LanguageSourceOpener = std::function<std::unique_ptr<textfile::ByteSource>(const QString& path)>;
bool LoadLanguageStrings(const QString& path, const LanguageSourceOpener& open);
