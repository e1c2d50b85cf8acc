// Where an entry of a transfer pass lands on the player: a new name, a numbered one, an
// update of its own older copy, a skip when the player already holds its song, or "Player
// is full" when it would not fit. Decided in queue order when the entry starts.
#include "transfer/TransferRun.h"
#include "transfer/TransferEntry.h"

#include "view/PlayerView.h"
#include "media/DurationProbe.h"
#include "media/MediaRun.h"
#include "media/NominalBitrate.h"
#include "media/PlayableFormat.h"
#include "media/SongInfo.h"
#include "media/SourceRecord.h"
#include "platform/DriveTable.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"
#include "transfer/PlayerSongs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

bool isLyrics(const QString& source) { return IsCopiedUnchanged(source) && source.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive); }

QString folderPart(const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0)); }

// FAT compares names without regard to case: so does the run, on any file system.
QString nameKey(const QString& name) { return PlayerSongs::key(name); }

constexpr int MostVariants = 9999;

// Whether lyrics dropped without their song belong to the song on the player under their
// own stem: a file beside them in their folder, of their stem, is that song's source (by
// its identity record) or its very bytes (an Ogg copy).
bool lyricsOfPlayerSong(const QString& lyrics, const QString& root, const PlayerSongs& songs, const QString& name)
{
    const QString stem = NameStem(name);
    const PlayerSongs::File* song = songs.find(PlayerSongs::key(stem + QStringLiteral(".ogg")));
    if (!song || !song->song)
        return false;
    const QString folder = folderPart(lyrics);
    const QString ownStem = NameStem(FileNamePart(lyrics));
    const QStringList siblings = QDir(folder).entryList(QDir::Files);
    for (const QString& sibling : siblings) {
        const QString path = folder + QLatin1Char('/') + sibling;
        if (NameStem(sibling) != ownStem || isLyrics(path))
            continue;
        if (IsCopiedUnchanged(path) ? SameFileContents(NativePath(path), NativePath(root + song->name))
                                    : !song->song->record.isEmpty() && media::SourceRecord(NativePath(path)) == song->song->record)
            return true;
    }
    return false;
}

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

// The entry of this pass, other than 'index', that will write the name with key 'key' on
// drive 'letter'; -1 when none.
int TransferRun::reservedBy(int index, char letter, const QString& key) const
{
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        const Entry& other = m_entries[j];
        if (int(j) != index && other.reserves() && other.planLetter == letter
            && nameKey(FileNamePart(other.target)) == key)
            return int(j);
    }
    return -1;
}

// Whether an entry of this pass, other than 'index', will write a file whose stem has the
// key 'stemKey' on drive 'letter'.
bool TransferRun::stemReserved(int index, char letter, const QString& stemKey) const
{
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        const Entry& other = m_entries[j];
        if (int(j) != index && other.reserves() && other.planLetter == letter
            && nameKey(NameStem(FileNamePart(other.target))) == stemKey)
            return true;
    }
    return false;
}

// The first other entry of the pass with the same folder and stem that is a song: the
// one a lyrics file belongs to. -1 when the lyrics came alone. The songs of the queue are
// indexed by folder and stem as the queue grows, so thousands of lyrics files cost no
// search of the whole queue each.
int TransferRun::lyricsPartner(int index)
{
    const auto keyOf = [](const QString& path) { return folderPart(path) + QLatin1Char('/') + NameStem(FileNamePart(path)); };
    for (; m_songsIndexed < m_queue.size(); ++m_songsIndexed) {
        const QString& path = m_queue.at(m_songsIndexed);
        if (!isLyrics(path) && !m_songsByStem.contains(keyOf(path)))
            m_songsByStem.insert(keyOf(path), int(m_songsIndexed));  // the first one counts
    }
    const auto found = m_songsByStem.constFind(keyOf(m_queue.value(index)));
    return found == m_songsByStem.constEnd() || *found == index ? -1 : *found;
}

// Whether entries 'index' and 'other' of this pass carry the same song (or, for lyrics,
// the same bytes).
bool TransferRun::sameAsEntry(int index, int other)
{
    const Entry& a = entryAt(index);
    const Entry& b = entryAt(other);
    const QString sa = m_queue.value(index), sb = m_queue.value(other);
    if (isLyrics(sa) || isLyrics(sb))
        return isLyrics(sa) && isLyrics(sb) && SameFileContents(NativePath(sa), NativePath(sb));
    if (copiedAsItIs(sa) && copiedAsItIs(sb) && SameFileContents(NativePath(sa), NativePath(sb)))
        return true;
    return a.song && b.song && media::SameSong(*a.song, *b.song);
}

// The player's files under 'root', listed again once in each pass: null while that is
// being done, on a thread of its own; its end brings the pass back here.
PlayerSongs* TransferRun::playerSongs(const QString& root)
{
    const auto it = std::find_if(m_players.begin(), m_players.end(), [&](const auto& p) { return p->root() == root; });
    if (it != m_players.end() && m_playersListed.contains(root))
        return it->get();
    if (m_indexing.joinable())
        return nullptr;  // another root's or this one's reading has not ended yet
    // The index leaves the window's thread while it is read: nothing here touches it.
    std::shared_ptr<PlayerSongs> songs = it != m_players.end() ? *it : std::make_shared<PlayerSongs>(root);
    if (it != m_players.end())
        m_players.erase(it);
    m_indexing = std::thread([this, songs] {
        songs->refresh();
        // Dropped with the run if it is gone by then.
        QMetaObject::invokeMethod(this, [this, songs] { indexRead(songs); }, Qt::QueuedConnection);
    });
    return nullptr;
}

void TransferRun::indexRead(const std::shared_ptr<PlayerSongs>& songs)
{
    if (m_indexing.joinable())
        m_indexing.join();
    m_players.push_back(songs);
    m_playersListed.insert(songs->root());
    schedule();
}

// Decides where entry 'index' goes, before anything of it is written: nowhere when the
// player or the pass already holds its song, else the name it would get or the first of
// its numbered variants that is free; and whether it fits on the player. False while what
// its source holds is still being read; the probe's answer brings the pass back here.
bool TransferRun::decide(int index)
{
    Entry& e = entryAt(index);
    if (e.plan != Plan::Undecided)
        return true;
    const QString source = m_queue.value(index);
    // A pipe or a device could hold any open of it for ever: told by its status alone.
    if (IsSpecialFile(NativePath(source))) {
        e.planLetter = m_view.session().letter();
        e.plan = Plan::Refused;
        return true;
    }
    const bool copy = copiedAsItIs(source);
    const bool lyrics = isLyrics(source);
    if (!copy) {
        probe().request(source);
        const std::optional<media::SongInfo> song = probe().song(source);
        if (!song)
            return false;
        e.song = song;
    } else if (!lyrics && !e.song) {
        e.song = media::ReadOggSongInfo(source);
    }
    // Lyrics go where their song goes, so the song is decided first.
    int partner = lyrics ? lyricsPartner(index) : -1;
    if (partner >= 0) {
        if (!decide(partner))
            return false;
        const Plan p = entryAt(partner).plan;
        if (p != Plan::Write && p != Plan::Replace && p != Plan::Skip)
            partner = -1;
    }
    const char letter = m_view.session().letter();
    const QString root = DriveRoot(letter);
    e.planLetter = letter;
    if (letter == 'Z' || root.isEmpty()) {
        e.plan = Plan::NoPlayer;
        return true;
    }
    PlayerSongs* songs = playerSongs(root);
    if (!songs)
        return false;  // the player's index is still being read
    if (lyrics)
        decideLyrics(index, partner, root, *songs);
    else
        decideSong(index, root, *songs);
    if (e.plan == Plan::Undecided) {
        e.plan = Plan::Full;  // ten thousand songs of one name: no name is left
        return true;
    }
    if (e.plan == Plan::Skip)
        return true;

    // Whether it fits: what is free now, less what the entries under way or decided are
    // still to write.
    e.predicted = copy ? FileSizeOf(source) : predictedTranscodeBytes(e.song, media::EncodeQualityPosition());
    if (e.predicted > 0) {
        if (const std::optional<std::uint64_t> free = FreeSpaceOf(NativePath(root))) {
            if (e.predicted + reservedSpace(index, letter) > *free)
                e.plan = Plan::Full;
        }
    }
    return true;
}

// A song (a transcode or an Ogg copy): skipped when the pass or the player already holds
// it, by the same source or the same bytes, or by its tags and length; an Ogg copy that is
// a newer file of the same source replaces its older one. Otherwise it takes the first
// free name of its own: a different song at a name is never touched.
void TransferRun::decideSong(int index, const QString& root, PlayerSongs& songs)
{
    Entry& e = entryAt(index);
    const QString source = m_queue.value(index);
    // An ".ogg" keeps its own name, also when it is converted (not Vorbis inside); only
    // one copied as it is can bring its older file up to date.
    const bool ogg = IsCopiedUnchanged(source);
    const bool copy = copiedAsItIs(source);
    const char letter = e.planLetter;
    auto skipAs = [&](const QString& target, media::SongMatch how) {
        e.plan = Plan::Skip;
        e.target = target;
        e.match = how;
    };
    // Another entry of this pass that brings the same song.
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        if (int(j) != index && m_entries[j].reserves() && m_entries[j].planLetter == letter && !isLyrics(m_queue.value(int(j)))
            && sameAsEntry(index, int(j)))
            return skipAs(m_entries[j].target, media::SongMatch::Known);
    }
    // A copy whose bytes are on the player already, under whatever name.
    if (copy) {
        const QByteArray native = NativePath(source);
        for (const PlayerSongs::File* file : songs.withSize(qint64(FileSizeOf(native))))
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
            return;
        }
        return skipAs(root + same->name, how);
    }
    const QString base = ogg ? PlayerSafeName(FileNamePart(source)) : FileNamePart(TranscodeName(root, source));
    for (int n = 1; n <= MostVariants; ++n) {
        const QString name = NumberedName(base, n);
        const QString key = nameKey(name);
        if (reservedBy(index, letter, key) >= 0 || songs.find(key))
            continue;
        e.plan = Plan::Write;
        e.target = root + name;
        return;
    }
}

// Lyrics: beside their song when it is in the pass (under the name the song gets or was
// found under), else under their own name. The same bytes there are a skip; other lyrics
// there are replaced only when the song is known to be this one's by its source or its
// bytes. Otherwise they take a numbered name that no song has, so they never sit beside a
// song that is not their own.
void TransferRun::decideLyrics(int index, int partner, const QString& root, PlayerSongs& songs)
{
    Entry& e = entryAt(index);
    const QString source = m_queue.value(index);
    const char letter = e.planLetter;
    const QString extension = source.mid(source.lastIndexOf(QLatin1Char('.')));
    const Entry* song = partner >= 0 ? &entryAt(partner) : nullptr;
    const QString base = song ? PlayerSafeName(NameStem(FileNamePart(song->target)) + extension) : PlayerSafeName(FileNamePart(source));
    const bool ownSong = song ? song->plan != Plan::Write && song->match == media::SongMatch::Known
                              : lyricsOfPlayerSong(source, root, songs, base);
    const QByteArray native = NativePath(source);
    for (int n = 1; n <= MostVariants; ++n) {
        const QString name = NumberedName(base, n);
        const QString key = nameKey(name);
        if (const int other = reservedBy(index, letter, key); other >= 0) {
            if (sameAsEntry(index, other)) {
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
            return;
        }
        if (n == 1) {
            // At the song's name: other lyrics there are its older ones when the song was
            // found on the player by its source or bytes; else they are not this song's.
            if (!there) {
                e.plan = Plan::Write;
                e.target = root + name;
                return;
            }
            if (ownSong) {
                e.plan = Plan::Replace;
                e.target = root + there->name;
                return;
            }
            continue;
        }
        // A numbered name: free, and no song of its stem on the player or in the pass.
        const QString stemKey = nameKey(NameStem(name));
        if (there || songs.holdsStem(stemKey) || stemReserved(index, letter, stemKey))
            continue;
        e.plan = Plan::Write;
        e.target = root + name;
        return;
    }
}

// What the other entries decided for drive 'letter' and not yet ended still have to write:
// each its own prediction less what it has written so far, read now from its output (what
// is written already counts in the free space).
std::uint64_t TransferRun::reservedSpace(int index, char letter) const
{
    std::uint64_t reserved = 0;
    for (std::size_t j = 0; j < m_entries.size(); ++j) {
        const Entry& other = m_entries[j];
        if (int(j) == index || !other.reserves() || other.planLetter != letter)
            continue;
        const std::uint64_t written = other.job ? other.job->bytesWritten() : other.copy ? other.copy->bytesCopied() : 0;
        reserved += other.predicted > written ? other.predicted - written : 0;
    }
    return reserved;
}
