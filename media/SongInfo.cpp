#include "media/SongInfo.h"

#include "platform/NativePath.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

// Headers bigger than this (a comment header with a huge picture) are not read whole;
// the tags come before the picture in what GStreamer writes, but a file from elsewhere
// may hold them after it, so the limit is generous.
constexpr qint64 MaxHeaderBytes = 16 * 1024 * 1024;
// An Ogg page is at most 65307 bytes: the last one starts within this many of the end.
constexpr qint64 TailBytes = 128 * 1024;
// Most last pages are short: this much is read first.
constexpr qint64 ShortTailBytes = 8 * 1024;

QString normalized(const QString& text) { return text.trimmed(); }

std::uint32_t le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

std::int64_t le64(const char* p)
{
    return std::int64_t(std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32);
}

class File {
public:
    explicit File(const QString& path) : m_fd(::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool regular() const
    {
        struct stat st {};
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    }
    qint64 size() const
    {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
    }
    QByteArray read(qint64 offset, qint64 length) const
    {
        QByteArray data(length, Qt::Uninitialized);
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(m_fd, data.data() + done, std::size_t(length - done), off_t(offset + done));
            if (n <= 0)
                break;
            done += n;
        }
        data.truncate(done);
        return data;
    }

private:
    int m_fd;
};

// Packets of the first logical stream, from the pages at the front of the file.
class PacketReader {
public:
    explicit PacketReader(const File& file) : m_file(file) {}

    // The next whole packet; empty at the end or on damage.
    QByteArray next()
    {
        while (m_ready.empty()) {
            if (!readPage())
                return {};
        }
        QByteArray packet = m_ready.front();
        m_ready.erase(m_ready.begin());
        return packet;
    }

private:
    bool readPage()
    {
        if (m_offset > MaxHeaderBytes)
            return false;
        const QByteArray head = m_file.read(m_offset, 27);
        if (head.size() < 27 || !head.startsWith("OggS") || head.at(4) != 0)
            return false;
        const std::uint32_t serial = le32(head.constData() + 14);
        const int segments = static_cast<unsigned char>(head.at(26));
        const QByteArray table = m_file.read(m_offset + 27, segments);
        if (table.size() < segments)
            return false;
        qint64 bodySize = 0;
        for (char lace : table)
            bodySize += static_cast<unsigned char>(lace);
        const QByteArray body = m_file.read(m_offset + 27 + segments, bodySize);
        if (body.size() < bodySize)
            return false;
        m_offset += 27 + segments + bodySize;
        if (!m_serial)
            m_serial = serial;
        if (serial != *m_serial)
            return true;  // another stream's page: not ours
        qint64 at = 0;
        for (char lace : table) {
            const int n = static_cast<unsigned char>(lace);
            m_partial.append(body.mid(at, n));
            at += n;
            if (m_partial.size() > MaxHeaderBytes)
                return false;
            if (n < 255)
                m_ready.push_back(std::exchange(m_partial, {}));
        }
        return true;
    }

public:
    std::optional<std::uint32_t> serial() const { return m_serial; }

private:
    const File& m_file;
    qint64 m_offset = 0;
    std::optional<std::uint32_t> m_serial;
    QByteArray m_partial;
    std::vector<QByteArray> m_ready;
};

// Reads a comment list (vendor, then count and "NAME=value" entries) starting at 'at'.
bool readComments(const QByteArray& packet, qint64 at, SongInfo& song)
{
    auto need = [&](qint64 n) { return at + n <= packet.size(); };
    if (!need(4))
        return false;
    at += 4 + le32(packet.constData() + at);  // the vendor string
    if (!need(4))
        return false;
    const std::uint32_t count = le32(packet.constData() + at);
    at += 4;
    QStringList titles, artists, albums, records;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!need(4))
            return false;
        const std::uint32_t length = le32(packet.constData() + at);
        at += 4;
        if (!need(length))
            return false;
        const QByteArray entry = packet.mid(at, length);
        at += length;
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = entry.left(eq).toUpper();
        const QString value = QString::fromUtf8(entry.mid(eq + 1));
        if (name == "TITLE")
            titles << value;
        else if (name == "ARTIST")
            artists << value;
        else if (name == "ALBUM")
            albums << value;
        else if (name == SourceRecordTag)
            records << value;
    }
    // Several values read as GStreamer gives a source's: joined by ", ".
    auto joined = [](const QStringList& values) { return values.isEmpty() ? QString() : values.join(QStringLiteral(", ")); };
    song.title = joined(titles);
    song.artist = joined(artists);
    song.album = joined(albums);
    // A file that claims more than one source is not known by any of them.
    song.record = records.size() == 1 ? records.first() : QString();
    return true;
}

// The granule position of the stream's last page, from the end of the file.
std::optional<std::int64_t> lastGranule(const File& file, std::uint32_t serial, qint64 tailBytes)
{
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - tailBytes);
    const QByteArray tail = file.read(from, size - from);
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0; at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (at + 27 > tail.size() || tail.at(at + 4) != 0)
            continue;
        if (le32(tail.constData() + at + 14) != serial)
            continue;
        const std::int64_t granule = le64(tail.constData() + at + 6);
        if (granule >= 0)
            return granule;
    }
    return std::nullopt;
}

}  // namespace

SongMatch CompareSongs(const SongInfo& a, const SongInfo& b)
{
    const bool sameTags = normalized(a.title) == normalized(b.title) && normalized(a.artist) == normalized(b.artist)
        && normalized(a.album) == normalized(b.album);
    // Measured lengths differ only by an encoder's delay and padding (a few dozen ms); an
    // estimate (a VBR MP3 without an index of its frames) may be some 2 % off.
    const bool lengthsAgree = a.seconds > 0 && b.seconds > 0
        && std::fabs(a.seconds - b.seconds)
            <= (a.exactLength && b.exactLength ? 0.15 : std::max(1.0, 0.03 * std::max(a.seconds, b.seconds)));
    // A record is copied with the comments that hold it: a cut of the file, or one whose
    // tags were edited, still carries it. So it tells the same recording only together
    // with its length and its tags; otherwise it is another song.
    if (!a.record.isEmpty() && a.record == b.record)
        return lengthsAgree && sameTags ? SongMatch::Known : SongMatch::Different;
    if (!lengthsAgree || normalized(a.title).isEmpty() || normalized(a.artist).isEmpty())
        return SongMatch::Different;
    return sameTags ? SongMatch::Tagged : SongMatch::Different;
}

bool SameRecordingIfSameSource(const SongInfo& a, const SongInfo& b)
{
    SongInfo x = a, y = b;
    x.record = y.record = QStringLiteral("same");
    return CompareSongs(x, y) == SongMatch::Known;
}

std::optional<SongInfo> ReadOggSongInfo(const QString& path)
{
    const File file(path);
    if (!file.regular())
        return std::nullopt;
    PacketReader packets(file);
    const QByteArray id = packets.next();
    SongInfo song;
    double rate = 0;
    std::int64_t preSkip = 0;
    bool opus = false;
    if (id.size() >= 30 && id.at(0) == 1 && id.mid(1, 6) == "vorbis") {
        rate = le32(id.constData() + 12);
    } else if (id.size() >= 19 && id.startsWith("OpusHead")) {
        opus = true;
        rate = 48000;  // Opus granules count at 48 kHz whatever the input was
        preSkip = static_cast<unsigned char>(id.at(10)) | static_cast<unsigned char>(id.at(11)) << 8;
    } else {
        return std::nullopt;
    }
    if (!(rate > 0))
        return std::nullopt;
    const QByteArray comments = packets.next();
    if (!opus && comments.size() >= 7 && comments.at(0) == 3 && comments.mid(1, 6) == "vorbis")
        readComments(comments, 7, song);
    else if (opus && comments.startsWith("OpusTags"))
        readComments(comments, 8, song);
    else
        return std::nullopt;
    std::optional<std::int64_t> granule = lastGranule(file, *packets.serial(), ShortTailBytes);
    if (!granule)
        granule = lastGranule(file, *packets.serial(), TailBytes);
    song.exactLength = true;
    if (granule && *granule > preSkip)
        song.seconds = double(*granule - preSkip) / rate;
    return song;
}

std::optional<bool> OggStartsWithVorbis(const QString& path)
{
    const File file(path);
    if (!file.regular() || file.read(0, 4) != "OggS")
        return std::nullopt;
    PacketReader packets(file);
    const QByteArray id = packets.next();
    return id.size() >= 30 && id.at(0) == 1 && id.mid(1, 6) == "vorbis";
}

}  // namespace media
