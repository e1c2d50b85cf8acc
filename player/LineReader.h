#pragma once
// Splits a byte stream into the lines of a language file:
// - a line ends at LF; a CR anywhere in a line is dropped (so CR LF ends a line too);
// - byte 26 ends the text of its line, the rest up to the line break is skipped;
// - lines have no length limit; past the end every further line reads as End.
#include "player/ByteSource.h"

#include <string>
#include <vector>

namespace textfile {

enum class LineStatus { Line, End, Failed };

class LineReader {
public:
    explicit LineReader(ByteSource& source, std::size_t bufferSize = 64 * 1024);

    // Reads the next line into *text (cleared first); a null 'text' skips the line
    // without keeping its bytes. Failed sticks: the source is not asked again.
    LineStatus next(std::string* text);

private:
    ByteSource& m_source;
    std::vector<unsigned char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

} // namespace textfile
