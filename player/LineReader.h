#pragma once
// Line splitter for language files. LF is the only terminator; CRs are simply removed
// wherever they occur, which covers CR LF files. A byte 26 (Ctrl-Z, old DOS end-of-text)
// truncates its line but reading carries on after the next LF. Lines may be arbitrarily
// long. Once the input is exhausted, next() keeps returning End.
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
