#include "player/LanguageFile.h"

// Placeholder until the language-file reader lands.
bool LoadLanguageStrings(const QString&) { return false; }
