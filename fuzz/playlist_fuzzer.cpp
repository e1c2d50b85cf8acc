// libFuzzer target: any bytes as a playlist, read as an M3U, an M3U8 and a PLS. Whatever
// the bytes, every path that comes out is absolute and clean (no "//", no "." or ".."
// step, no NUL), names no file twice, and there are never more than the entries allowed.
#include "transfer/PlaylistReader.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkPaths(const PlaylistEntries& entries)
{
    check(entries.paths.size() <= MaxPlaylistEntries);
    check(entries.webAddresses >= 0 && entries.unreadable >= 0 && entries.beyondLimit >= 0);
    QSet<QString> seen;
    for (const QString& path : entries.paths) {
        check(path.startsWith(QLatin1Char('/')));
        check(!path.contains(QChar(u'\0')));
        check(path == QLatin1String("/") || !path.endsWith(QLatin1Char('/')));
        check(!path.contains(QLatin1String("//")) && !path.contains(QLatin1String("/./"))
              && !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/.."))
              && !path.endsWith(QLatin1String("/.")));
        check(!seen.contains(path));
        seen.insert(path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"/music/Mix/list.m3u", "/music/Mix/list.m3u8", "/list.pls"})
        checkPaths(ParsePlaylist(bytes, QString::fromLatin1(name)));
    return 0;
}
