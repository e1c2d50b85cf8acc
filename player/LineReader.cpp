/*
 * Cuts a byte source into lines through one buffer, refilled when its bytes are used up. m_pos and
 * m_len bound the unread bytes and carry over between calls, so one read can serve many lines and
 * one line can span many reads. The end and failure flags are looked at only with the buffer
 * empty, so lines read before either are still delivered.
 */
#include "player/LineReader.h"

#include <cstring>

namespace textfile {

// A size of 0 becomes 1: a read into an empty buffer could bring nothing, which next() takes for
// the end of input.
LineReader::LineReader(ByteSource& source, std::size_t bufferSize)
    : m_source(source), m_buffer(bufferSize == 0 ? 1 : bufferSize)
{
}

LineStatus LineReader::next(std::string* text)
{
    if (text)
        text->clear();
    bool sawBytes = false;  // a final line without LF is still a line
    bool cut = false;       // byte 26 seen: skip to the line break
    for (;;) {
        if (m_pos == m_len) {
            if (m_failed)
                return LineStatus::Failed;
            if (m_atEnd)
                return sawBytes ? LineStatus::Line : LineStatus::End;
            const std::ptrdiff_t n = m_source.read(m_buffer.data(), m_buffer.size());
            if (n < 0 || static_cast<std::size_t>(n) > m_buffer.size()) {
                m_failed = true;
                return LineStatus::Failed;
            }
            if (n == 0) {
                m_atEnd = true;
                return sawBytes ? LineStatus::Line : LineStatus::End;
            }
            m_pos = 0;
            m_len = static_cast<std::size_t>(n);
        }
        const unsigned char* start = m_buffer.data() + m_pos;
        const std::size_t avail = m_len - m_pos;
        const auto* lf = static_cast<const unsigned char*>(std::memchr(start, '\n', avail));
        const std::size_t seg = lf ? static_cast<std::size_t>(lf - start) : avail;
        // Set for an empty line too: "a\n\n" gives "a", then an empty line, then End.
        sawBytes = true;
        if (text && !cut) {
            // Keep the bytes before a byte 26, leaving out every CR.
            std::size_t keep = seg;
            // The segment may be just a part of the line, so 'cut' outlasts a refill: the rest of
            // the line is dropped even when it comes with a later read.
            if (const void* eof = std::memchr(start, 26, seg)) {
                keep = static_cast<std::size_t>(static_cast<const unsigned char*>(eof) - start);
                cut = true;
            }
            const char* p = reinterpret_cast<const char*>(start);
            const char* const stop = p + keep;
            while (p < stop) {
                const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
                const char* runEnd = cr ? static_cast<const char*>(cr) : stop;
                text->append(p, static_cast<std::size_t>(runEnd - p));
                p = cr ? runEnd + 1 : stop;
            }
        }
        m_pos += seg;
        if (lf) {
            ++m_pos;
            return LineStatus::Line;
        }
    }
}

} // namespace textfile
