/*
 * Turns a playlist's songs into extended M3U text and writes it to the player under a name that is
 * free or already its own. The text carries a marker line made from the source path, and the
 * writing step looks for that same line in files it finds there, so both steps must be given the
 * same path. A later write for that source then leaves or replaces its file, while a different
 * source of the same name gets a numbered one.
 */
#include "transfer/PlayerPlaylist.h"

#include "platform/BoundedRead.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"
#include "transfer/PlaylistReader.h"

#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace {

// Tag text on one line: control characters (line breaks among them) become blanks.
QString OneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return line.trimmed();
}

QByteArray MarkerLine(const QString& sourcePath)
{
    // URL encoding turns a line break in the path into "%0A", so the marker stays one line and
    // HoldsLine can find it.
    return PlaylistSourceMarker + QUrl::fromLocalFile(DisplayPath(sourcePath)).toEncoded();
}

bool HoldsLine(const QByteArray& text, const QByteArray& line)
{
    // Whole lines are compared, so a longer path that begins with this one does not match; a CR
    // before the line break is ignored.
    for (const QByteArray& l : text.split('\n'))
        if (l == line || (l.endsWith('\r') && l.chopped(1) == line))
            return true;
    return false;
}

}  // namespace

QByteArray PlayerPlaylistText(const QString& sourcePath, const QList<PlaylistSong>& songs)
{
    QByteArray text = "#EXTM3U\n";
    text += "#PLAYLIST:" + OneLine(DisplayPath(NameStem(FileNamePart(sourcePath)))).toUtf8() + '\n';
    text += MarkerLine(sourcePath) + '\n';
    for (const PlaylistSong& song : songs) {
        // A line break inside a name would split it into two entries.
        if (song.name.isEmpty() || song.name.contains(QLatin1Char('\n')) || song.name.contains(QLatin1Char('\r')))
            continue;
        const QString title = OneLine(song.title).isEmpty() ? OneLine(NameStem(DisplayPath(song.name))) : OneLine(song.title);
        const QString artist = OneLine(song.artist);
        // A length of zero or less is written as -1; 215.6 becomes 216.
        const long seconds = song.seconds > 0 ? std::lround(song.seconds) : -1;
        text += "#EXTINF:" + QByteArray::number(qlonglong(seconds)) + ','
                + (artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title).toUtf8() + '\n';
        // The name's own bytes, as the player's file system holds them.
        const QByteArray name = NativePath(song.name);
        // Players take a line starting with "#" as a comment; "./#1.ogg" names the same file
        // without that.
        text += (name.startsWith('#') ? "./" + name : name) + '\n';
    }
    return text;
}

PlaylistWriteOutcome WritePlayerPlaylist(const QString& root, const QString& sourcePath, const QByteArray& text)
{
    PlaylistWriteOutcome out;
    const QString name = PlayerSafeName(NameStem(FileNamePart(sourcePath)) + QStringLiteral(".m3u8"));
    const QByteArray marker = MarkerLine(sourcePath);
    // The contents go to a temporary file of this machine first, so the write to the
    // player is the same safe copy every song file gets.
    QTemporaryFile local;
    // The copy opens this file by name, so bytes still buffered here would be missing from it.
    if (!local.open() || local.write(text) != text.size() || !local.flush()) {
        out.path = root + name;
        out.failure = TransferFailure::Other;
        return out;
    }
    constexpr int MostNumbers = 1000;
    for (int n = 1; n <= MostNumbers; ++n) {
        out.path = root + NumberedName(name, n);
        const QByteArray target = NativePath(out.path);
        struct stat st {};
        bool replace = false;
        // lstat does not follow links, so even a dangling link counts as a taken name and the next
        // number is tried.
        if (::lstat(target.constData(), &st) == 0) {
            QByteArray held;
            if (!S_ISREG(st.st_mode) || ReadBoundedFile(target, MaxPlaylistBytes, held) != BoundedReadResult::Ok
                || !HoldsLine(held, marker))
                continue;  // not its own: left alone
            if (held == text) {
                out.result = PlaylistWriteOutcome::Result::Unchanged;
                return out;
            }
            replace = true;
        } else if (errno != ENOENT) {
            out.failure = FailureInFolder(root);
            return out;
        }
        out.failure = CopyToPlayer(QFile::encodeName(local.fileName()), target, nullptr, replace);
        // Only a new file moves on to the next number; other failures end the search.
        if (out.failure == TransferFailure::AlreadyOnPlayer && !replace)
            continue;  // a file took the name meanwhile
        out.result = out.failure != TransferFailure::None ? PlaylistWriteOutcome::Result::Failed
                     : replace                           ? PlaylistWriteOutcome::Result::Updated
                                                         : PlaylistWriteOutcome::Result::Written;
        return out;
    }
    // Reached when all 1000 names were taken; the path still holds the last one tried.
    out.failure = TransferFailure::NameNotAllowed;
    return out;
}
