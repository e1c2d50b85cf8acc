#pragma once
// A stream of bytes that may fail part way (a pulled player, an I/O error). Plain C++,
// so the language-file reader builds without Qt (the fuzzer needs that).
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace textfile {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to 'capacity' bytes: the count read, 0 at the end, or -1 on failure.
    virtual std::ptrdiff_t read(unsigned char* buffer, std::size_t capacity) = 0;
};

// Bytes held in memory, handed out in pieces of at most 'chunk' bytes. With 'failAt'
// set, every read that would pass that offset fails instead (tests, fuzzing).
class MemoryByteSource : public ByteSource {
public:
    static constexpr std::size_t never = std::string_view::npos;

    explicit MemoryByteSource(std::string_view data, std::size_t chunk = never,
                              std::size_t failAt = never)
        : m_data(data), m_chunk(chunk == 0 ? 1 : chunk), m_failAt(failAt) {}

    std::ptrdiff_t read(unsigned char* buffer, std::size_t capacity) override
    {
        if (m_pos >= m_failAt)
            return -1;
        std::size_t n = m_data.size() - m_pos;
        if (n > capacity) n = capacity;
        if (n > m_chunk) n = m_chunk;
        if (m_failAt != never && m_pos + n > m_failAt)
            n = m_failAt - m_pos;  // hand out what precedes the fault, then fail
        if (n > 0)
            std::memcpy(buffer, m_data.data() + m_pos, n);
        m_pos += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view m_data;
    std::size_t m_chunk;
    std::size_t m_failAt;
    std::size_t m_pos = 0;
};

} // namespace textfile
