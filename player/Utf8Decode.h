#pragma once
// The two ways a language file's bytes become UTF-16 text. Plain C++, no Qt.
#include <string>
#include <string_view>

namespace textfile {

// A text line (lines 3 to 22): decoded byte by byte as players have always done it.
// A byte below 0x80 is one character; any other byte starts a sequence of one
// continuation byte (bit 0x20 clear: 5 + 6 bits) or two (bit 0x20 set: 4 + 6 + 6 bits).
// Overlong forms give the character their bits make; a lead byte from 0xF0 up counts as
// a three-byte lead like any other with bit 0x20 set. A missing or wrong continuation
// byte makes the whole line empty, so a four-byte form (its fourth byte lacks a
// continuation) empties its line: UiText holds no character beyond U+FFFF.
std::u16string DecodeTextLine(std::string_view bytes);

// The language name (line 2), for the log: well-formed UTF-8 decodes as usual (also
// beyond U+FFFF); every byte that is not part of a well-formed sequence shows as its
// Latin-1 character, so a name saved in a legacy encoding stays readable and no byte is
// dropped.
std::u16string DecodeLanguageName(std::string_view bytes);

} // namespace textfile
