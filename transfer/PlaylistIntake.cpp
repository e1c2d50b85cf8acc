/*
 * Turns a playlist file into the songs that can be queued and counts of what was left out.
 * ReadDroppedPlaylist reads the file within a size limit, has it parsed, then sorts each path by
 * one stat; notice and logText later word the same counts through Parts, so the two texts cannot
 * drift apart.
 */
#include "transfer/PlaylistIntake.h"

#include "core/CountedText.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "transfer/PlaylistReader.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

bool IsSong(const QString& path, const QSet<QString>& audio)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last slash: in "/music/vol.1/track" it belongs to the folder,
    // and the file has no extension.
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/')))
        return false;
    const QString extension = path.mid(dot + 1).toLower();
    // "ogg" passes even when the caller's set lacks it, and a playlist name is refused even when
    // the set holds its extension.
    return extension == QLatin1String("ogg") || (audio.contains(extension) && !IsPlaylistName(path));
}

// The parts of a notice, each a counted sentence, in the language shown or in English.
QStringList Parts(const DroppedPlaylist& p, bool english)
{
    const QString name = english ? DisplayPath(FileNamePart(p.path)) : IsolatedPath(FileNamePart(p.path));
    QStringList parts;
    const auto add = [&](qsizetype n, const char* text) {
        if (n > 0)
            parts << (english ? EnglishCountedText(text, n) : CountedText("Playlists", text, n)).arg(name);
    };
    if (p.read != BoundedReadResult::Ok) {
        const char* const text = QT_TRANSLATE_NOOP("Playlists", "The playlist %1 could not be read.");
        parts << (english ? QString::fromUtf8(text) : QCoreApplication::translate("Playlists", text)).arg(name);
        return parts;
    }
    add(p.notFound, QT_TRANSLATE_N_NOOP("Playlists", "Not found: %n file(s) named in %1."));
    add(p.notMusic, QT_TRANSLATE_N_NOOP("Playlists", "Left out, not music: %n file(s) named in %1."));
    add(p.webAddresses, QT_TRANSLATE_N_NOOP("Playlists", "Left out, not files: %n web address line(s) in %1."));
    add(p.unreadable, QT_TRANSLATE_N_NOOP("Playlists", "Left out, unreadable: %n line(s) of %1."));
    if (p.beyondLimit > 0) {
        const char* const text = QT_TRANSLATE_N_NOOP("Playlists", "Left out, beyond the first %2: %n file(s) named in %1.");
        // Both values go in through one arg call: with two calls in a row, a file name holding
        // "%2" would have the limit written into it.
        parts << (english ? EnglishCountedText(text, p.beyondLimit) : CountedText("Playlists", text, p.beyondLimit))
                     .arg(name, QString::number(MaxPlaylistEntries));
    }
    return parts;
}

}  // namespace

QString DroppedPlaylist::notice() const { return Parts(*this, false).join(QLatin1Char('\n')); }

QString DroppedPlaylist::logText() const
{
    const QStringList parts = Parts(*this, true);
    QString line = QStringLiteral("Playlist ") + DisplayPath(path) + QStringLiteral(": ")
                   + EnglishCountedText("%n song(s)", songs.size());
    if (read != BoundedReadResult::Ok)
        line += QStringLiteral(", ") + QString::fromLatin1(BoundedReadText(read));
    return parts.isEmpty() ? line : line + QStringLiteral(". ") + parts.join(QLatin1Char(' '));
}

DroppedPlaylist ReadDroppedPlaylist(const QString& path, const QSet<QString>& audioExtensions)
{
    DroppedPlaylist out;
    out.path = path;
    QByteArray data;
    out.read = ReadBoundedFile(NativePath(path), MaxPlaylistBytes, data);
    // After a failed read the counts stay 0 and no songs are listed; 'read' alone tells why.
    if (out.read != BoundedReadResult::Ok)
        return out;
    PlaylistEntries entries = ParsePlaylist(data, path);
    data.clear();
    out.webAddresses = entries.webAddresses;
    out.unreadable = entries.unreadable;
    out.beyondLimit = entries.beyondLimit;
    for (QString& entry : entries.paths) {
        struct stat st {};
        // Each path lands in one place: of 12 paths with 2 missing and 1 folder, 9 become songs. A
        // failed stat counts as not found whatever its cause, and links are followed to their
        // target.
        if (::stat(NativePath(entry).constData(), &st) != 0)
            ++out.notFound;
        else if (!S_ISREG(st.st_mode) || !IsSong(entry, audioExtensions))
            ++out.notMusic;
        else
            out.songs.append(std::move(entry));
    }
    return out;
}
