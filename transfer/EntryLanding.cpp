#include "transfer/EntryLanding.h"

#include "media/MediaRun.h"
#include "media/NominalBitrate.h"
#include "media/PlayableFormat.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"
#include "transfer/PlayerSongs.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// FAT compares names without regard to case: so does the run, on any file system.
QString nameKey(const QString& name) { return PlayerSongs::key(name); }

constexpr int MostVariants = 9999;

// What a transcode of 'song' at quality 'position' may take on the player: for the
// channels and the rate the encoder will get (mixed down and resampled as the graph does).
std::uint64_t predictedTranscodeBytes(const std::optional<media::SongInfo>& song, int position)
{
    if (!song)
        return 0;
    const int channels = song->channels > 0 ? media::PlayableChannels(song->channels) : 0;
    const int rate = song->rate > 0 ? media::PlayableRate(song->rate) : 0;
    return media::PredictedTranscodeBytes(song->seconds, channels, rate, position);
}

}  // namespace

QString EntryLanding::folderPart(const QString& path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
}

bool EntryLanding::isLyrics(const QString& source)
{
    return IsCopiedUnchanged(source) && source.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive);
}

EntryLanding::EntryLanding(QString root, char letter, const PlayerSongs& songs, std::optional<std::uint64_t> freeBytes,
                           std::vector<Reservation> reserved, int qualityPosition)
    : m_root(std::move(root)), m_letter(letter), m_songs(songs), m_free(freeBytes), m_reserved(std::move(reserved)),
      m_quality(qualityPosition)
{
}

bool EntryLanding::decide(const LandingSource& source, Landing& e, const Landing* partner) const
{
    if (!decidePlan(source, e, partner))
        return false;
    const QString name = FileNamePart(e.target);
    e.targetKey = nameKey(name);
    e.targetStemKey = nameKey(NameStem(name));
    return true;
}

bool EntryLanding::decidePlan(const LandingSource& source, Landing& e, const Landing* partner) const
{
    e.planLetter = m_letter;
    if (isLyrics(source.path))
        decideLyrics(source, e, partner);
    else if (!decideSong(source, e))
        return false;
    if (e.plan == Plan::Undecided) {
        e.plan = Plan::Full;  // ten thousand songs of one name: no name is left
        return true;
    }
    if (e.plan == Plan::Skip)
        return true;
    // Whether it fits: what is free now, less what the entries under way or decided are
    // still to write.
    e.predicted = source.copiedAsItIs ? source.size
                                      : predictedTranscodeBytes(e.song, m_quality);
    if (e.predicted > 0 && m_free && e.predicted + reservedSpace() > *m_free)
        e.plan = Plan::Full;
    return true;
}

// The other entry that will write the name with key 'key'; null when none.
const Reservation* EntryLanding::reservedBy(const QString& key) const
{
    for (const Reservation& other : m_reserved)
        if (other.landing->targetKey == key)
            return &other;
    return nullptr;
}

// Whether another entry will write a file whose stem has the key 'stemKey'.
bool EntryLanding::stemReserved(const QString& stemKey) const
{
    return std::any_of(m_reserved.begin(), m_reserved.end(), [&](const Reservation& other) {
        return other.landing->targetStemKey == stemKey;
    });
}

// What the other entries still have to write: each its own prediction less what it has
// written so far (what is written already counts in the free space).
std::uint64_t EntryLanding::reservedSpace() const
{
    std::uint64_t reserved = 0;
    for (const Reservation& other : m_reserved)
        reserved += other.landing->predicted > other.written ? other.landing->predicted - other.written : 0;
    return reserved;
}

// Whether this entry and another carry the same song (or, for lyrics, the same bytes).
bool EntryLanding::sameAs(const LandingSource& source, const Landing& e, const Reservation& other) const
{
    const QString &sa = source.path, &sb = *other.path;
    if (isLyrics(sa) || isLyrics(sb))
        return isLyrics(sa) && isLyrics(sb) && SameFileContents(NativePath(sa), NativePath(sb));
    if (source.copiedAsItIs && other.copiedAsItIs && SameFileContents(NativePath(sa), NativePath(sb)))
        return true;
    if (!e.song || !other.landing->song)
        return false;
    // A record not yet worked out (a large source's, worked out beside its transcode) may
    // still make the two the same recording: that is waited for, never guessed.
    const media::SongInfo &a = *e.song, &b = *other.landing->song;
    if ((a.recordLater || b.recordLater) && media::SameRecordingIfSameSource(a, b))
        return true;
    return media::SameSong(a, b);
}

// A song (a transcode or an Ogg copy): skipped when the pass or the player already holds
// it, by the same source or the same bytes, or by its tags and length; an Ogg copy that is
// a newer file of the same source replaces its older one. Otherwise it takes the first
// free name of its own: a different song at a name is never touched.
bool EntryLanding::decideSong(const LandingSource& from, Landing& e) const
{
    const QString& source = from.path;
    const QString& root = m_root;
    const PlayerSongs& songs = m_songs;
    // An ".ogg" keeps its own name, also when it is converted (not Vorbis inside); only
    // one copied as it is can bring its older file up to date.
    const bool ogg = IsCopiedUnchanged(source);
    const bool copy = from.copiedAsItIs;
    auto skipAs = [&](const QString& target, media::SongMatch how) {
        e.plan = Plan::Skip;
        e.target = target;
        e.match = how;
        e.restsOn = {FileNamePart(target)};
        return true;
    };
    // Another entry of this pass that brings the same song and has not ended: wait for it.
    for (const Reservation& other : m_reserved) {
        if (!isLyrics(*other.path) && sameAs(from, e, other))
            return false;
    }
    // A copy whose bytes are on the player already, under whatever name.
    if (copy) {
        const QByteArray native = NativePath(source);
        for (const PlayerSongs::File* file : songs.withSize(qint64(from.size)))
            if (SameFileContents(native, NativePath(root + file->name)))
                return skipAs(root + file->name, media::SongMatch::Known);
    }
    media::SongMatch how = media::SongMatch::Different;
    if (const PlayerSongs::File* same = e.song ? songs.sameSong(*e.song, &how) : nullptr) {
        // Only an Ogg copy of the same source, newer than the file, brings it up to date;
        // the tags alone never replace anything.
        const bool newer = copy && how == media::SongMatch::Known
            && QFileInfo(source).lastModified() > QFileInfo(root + same->name).lastModified();
        if (newer) {
            e.plan = Plan::Replace;
            e.target = root + same->name;
            e.match = how;
            e.restsOn = {same->name};
            return true;
        }
        return skipAs(root + same->name, how);
    }
    const QString base = ogg ? PlayerSafeName(FileNamePart(source)) : FileNamePart(TranscodeName(root, source));
    for (int n = 1; n <= MostVariants; ++n) {
        const QString name = NumberedName(base, n);
        const QString key = nameKey(name);
        if (reservedBy(key) || songs.find(key))
            continue;
        e.plan = Plan::Write;
        e.target = root + name;
        return true;
    }
    return true;  // undecided: no name is left
}

// Lyrics: beside their song when it is in the pass (under the name the song gets or was
// found under); dropped alone, beside the song on the player made from the source beside
// them, whatever its name; else under their own name. The same bytes there are a skip;
// other lyrics there are replaced only when the song is known to be this one's. Otherwise
// they take a numbered name that no song has, so they never sit beside a song that is not
// their own.
void EntryLanding::decideLyrics(const LandingSource& from, Landing& e, const Landing* song) const
{
    const QString& source = from.path;
    const QString& root = m_root;
    const PlayerSongs& songs = m_songs;
    const QString extension = source.mid(source.lastIndexOf(QLatin1Char('.')));
    const bool found = !song && !from.songOnPlayer.isEmpty();
    const QString base = song    ? PlayerSafeName(NameStem(FileNamePart(song->target)) + extension)
                         : found ? PlayerSafeName(NameStem(from.songOnPlayer) + extension)
                                 : PlayerSafeName(FileNamePart(source));
    const bool ownSong = song ? song->plan != Plan::Write && song->match == media::SongMatch::Known : found;
    // Their own song's source beside them is not the song on the player at their stem: a
    // song of that stem is another's.
    const bool stemIsAnothers = !song && from.songBeside && !found;
    const QStringList restsOn = found ? QStringList{from.songOnPlayer} : QStringList{};
    const QByteArray native = NativePath(source);
    for (int n = 1; n <= MostVariants; ++n) {
        const QString name = NumberedName(base, n);
        const QString key = nameKey(name);
        if (const Reservation* other = reservedBy(key)) {
            if (sameAs(from, e, *other)) {
                e.plan = Plan::Skip;
                e.target = root + name;
                return;
            }
            continue;
        }
        const PlayerSongs::File* there = songs.find(key);
        if (there && SameFileContents(native, NativePath(root + there->name))) {
            e.plan = Plan::Skip;
            e.target = root + there->name;
            e.restsOn = restsOn + QStringList{there->name};
            return;
        }
        const QString stemKey = nameKey(NameStem(name));
        if (n == 1 && !stemIsAnothers) {
            // At the song's name: other lyrics there are its older ones when the song was
            // found on the player by its source or bytes; else they are not this song's.
            if (!there) {
                e.plan = Plan::Write;
                e.target = root + name;
                e.restsOn = restsOn;
                return;
            }
            if (ownSong) {
                e.plan = Plan::Replace;
                e.target = root + there->name;
                e.restsOn = restsOn + QStringList{there->name};
                return;
            }
            continue;
        }
        // Any other name: free, and no song of its stem on the player or in the pass.
        if (there || songs.holdsStem(stemKey) || stemReserved(stemKey))
            continue;
        e.plan = Plan::Write;
        e.target = root + name;
        return;
    }
}
