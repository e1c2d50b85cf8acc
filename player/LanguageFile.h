#pragma once
#include "player/ByteSource.h"

#include <QString>

#include <functional>
#include <memory>

class DebugLog;

// Loads "convert.dat" from the player into UiText. Slots are written one by one as the
// lines decode, so an interrupted load leaves a mix of new and old texts; only a load
// that gets all 20 texts (a short file counts) returns true, and the caller shows UiText[0]
// as the window's title. Missing path or a directory: false and silent. Open failure: false after the
// first log line. The lines go to 'log'. Never throws.
bool LoadLanguageStrings(const QString& path, DebugLog& log);

// Same, reading through 'open' instead of the file system; a null source from it is
// treated like a file that would not open (tests, fuzzing).
using LanguageSourceOpener = std::function<std::unique_ptr<textfile::ByteSource>(const QString& path)>;
bool LoadLanguageStrings(const QString& path, DebugLog& log, const LanguageSourceOpener& open);
