#pragma once
// The two ways a language file's bytes become UTF-16 text. Plain C++, no Qt.
#include <string>
#include <string_view>

namespace textfile {

// Decoder for the UI texts, using the same lenient scheme as the players, so a file
// reads the same here as on the device. ASCII passes through. Otherwise the lead's bit
// 0x20 alone picks the length: clear means 2 bytes (5 + 6 payload bits), set means 3
// (4 + 6 + 6), so 0xF0 and above are read as 3-byte leads too. Overlong encodings are
// accepted as whatever value their bits give. Any bad or truncated continuation byte
// throws away the whole line, not just the sequence; as a consequence 4-byte UTF-8 also
// ends up empty, and every result fits in the BMP.
std::u16string DecodeTextLine(std::string_view bytes);

// Decoder for the language name, which only goes to the log. Strict UTF-8 (supplementary
// planes included), but instead of rejecting bad input each stray byte is shown as
// Latin-1: names written in some legacy code page remain legible and lose nothing.
std::u16string DecodeLanguageName(std::string_view bytes);

} // namespace textfile
