#pragma once
// The layout of a language file ("convert.dat"), read from any byte source:
// line 1 unused, line 2 the language's name, lines 3 to 22 the 20 texts, the rest
// ignored. Plain C++, no Qt.
#include "player/ByteSource.h"

#include <string>
#include <string_view>

namespace textfile {

constexpr int LanguageTextCount = 20;

// Receives what the reader finds, in file order, each piece as soon as it is read.
class LanguageFileSink {
public:
    virtual ~LanguageFileSink() = default;
    virtual void languageName(std::string_view rawBytes) = 0;
    virtual void text(int slot, std::u16string text) = 0;
};

// True when the file was read through line 22 (or to its end, when shorter: missing
// lines give empty texts). False when the source fails: the texts handed on before the
// failure stay handed on, no later one is.
bool ReadLanguageFile(ByteSource& source, LanguageFileSink& sink);

} // namespace textfile
