#include "media/OggHeaderPatch.h"

#include <QByteArray>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace media {

namespace {

constexpr std::array<quint32, 256> ChecksumTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
        table[i] = r;
    }
    return table;
}

constexpr std::array<quint32, 256> Table = ChecksumTable();

// One page as read: where it starts in the file, its bytes, and where its body starts.
struct Page {
    off_t offset = 0;
    QByteArray bytes;
    int bodyStart = 0;
    qsizetype runStart = 0;  // where its body starts in the header pages' bodies together
    bool touched = false;
};

bool readExactly(int fd, off_t offset, char* into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EINVAL;  // cut short: not a whole page
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool writeExactly(int fd, off_t offset, const char* from, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, from + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The page at 'offset'; false at the end of the file or where no page starts.
bool readPage(int fd, off_t offset, Page& page)
{
    char header[27];
    if (!readExactly(fd, offset, header, sizeof header))
        return false;
    if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0) {
        errno = EINVAL;
        return false;
    }
    const int segments = static_cast<unsigned char>(header[26]);
    QByteArray lacing(segments, Qt::Uninitialized);
    if (!readExactly(fd, offset + 27, lacing.data(), std::size_t(segments)))
        return false;
    int body = 0;
    for (const char l : lacing)
        body += static_cast<unsigned char>(l);
    page.offset = offset;
    page.bodyStart = 27 + segments;
    page.bytes.resize(page.bodyStart + body);
    std::memcpy(page.bytes.data(), header, 27);
    std::memcpy(page.bytes.data() + 27, lacing.constData(), std::size_t(segments));
    return readExactly(fd, offset + page.bodyStart, page.bytes.data() + page.bodyStart, std::size_t(body));
}

// The granule position of a page: -1 on pages that end no packet, 0 on header pages.
qint64 granuleOf(const Page& page)
{
    qint64 g = 0;
    for (int i = 7; i >= 0; --i)
        g = (g << 8) | static_cast<unsigned char>(page.bytes.at(6 + i));
    return g;
}

}  // namespace

quint32 OggPageChecksum(QByteArrayView page)
{
    quint32 crc = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const auto byte = (i >= 22 && i < 26) ? 0u : quint32(static_cast<unsigned char>(page[i]));
        crc = (crc << 8) ^ Table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

bool ReplaceInOggHeaders(int fd, QByteArrayView from, QByteArrayView to)
{
    if (from.isEmpty() || from.size() != to.size()) {
        errno = EINVAL;
        return false;
    }
    // The header pages' bodies one after the other, and for each byte of that run the page
    // it lies in. Header packets (identification, comment, setup) fill the pages before
    // the first one with a positive granule position; a comment carrying a picture may
    // take several pages.
    std::vector<Page> pages;
    QByteArray run;
    off_t offset = 0;
    constexpr qsizetype MostHeaderBytes = 64 << 20;
    for (;;) {
        Page page;
        if (!readPage(fd, offset, page))
            return false;
        if (granuleOf(page) > 0 || run.size() > MostHeaderBytes)
            break;
        page.runStart = run.size();
        run.append(page.bytes.constData() + page.bodyStart, page.bytes.size() - page.bodyStart);
        offset += off_t(page.bytes.size());
        pages.push_back(std::move(page));
        const qsizetype at = run.indexOf(from);
        if (at < 0)
            continue;
        // The text may run across pages: each byte goes into the page that holds it.
        for (qsizetype i = 0; i < from.size(); ++i) {
            const qsizetype pos = at + i;
            auto p = pages.rbegin();
            while (p->runStart > pos)
                ++p;
            p->bytes[p->bodyStart + (pos - p->runStart)] = to[i];
            p->touched = true;
        }
        for (Page& p : pages) {
            if (!p.touched)
                continue;
            const quint32 crc = OggPageChecksum(p.bytes);
            for (int b = 0; b < 4; ++b)
                p.bytes[22 + b] = char((crc >> (8 * b)) & 0xff);
            if (!writeExactly(fd, p.offset, p.bytes.constData(), std::size_t(p.bytes.size())))
                return false;
        }
        return true;
    }
    errno = ENOENT;
    return false;
}

}  // namespace media
