#pragma once
// Parser for "convert.dat", independent of where the bytes come from. Line 1 is skipped,
// line 2 names the language, the next 20 lines are the UI texts, anything after that is
// not read. Plain C++, no Qt.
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

// Returns true once all 20 texts have been delivered; a file that ends early still
// counts, the remaining slots get empty texts. On a read error it stops and returns
// false; whatever the sink already received is not taken back.
bool ReadLanguageFile(ByteSource& source, LanguageFileSink& sink);

} // namespace textfile
