// What a transfer run gathers for an entry before EntryLanding decides where it goes, in
// queue order when the entry may start: what its source holds, its lyrics' song, and the
// player's index, each read without holding up the window.
#include "transfer/TransferRun.h"
#include "core/QueuedCall.h"
#include "transfer/TransferEntry.h"
#include "transfer/EntryLanding.h"

#include "core/DebugLog.h"
#include "media/DecodableTypes.h"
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
#include "player/PlayerSession.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"
#include "transfer/TransferJobs.h"
#include "transfer/PlayerSongs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

// The first other entry of the pass with the same folder and stem that is a song: the
// one a lyrics file belongs to. -1 when the lyrics came alone. The songs of the queue are
// indexed by folder and stem as the queue grows, so thousands of lyrics files cost no
// search of the whole queue each.
int TransferRun::lyricsPartner(int index)
{
    const auto keyOf = [](const QString& path) {
        return EntryLanding::folderPart(path) + QLatin1Char('/') + NameStem(FileNamePart(path));
    };
    for (; m_songsIndexed < m_queue.size(); ++m_songsIndexed) {
        const QString& path = m_queue.at(m_songsIndexed);
        if (!EntryLanding::isLyrics(path) && !m_songsByStem.contains(keyOf(path)))
            m_songsByStem.insert(keyOf(path), int(m_songsIndexed));  // the first one counts
    }
    const auto found = m_songsByStem.constFind(keyOf(m_queue.value(index)));
    return found == m_songsByStem.constEnd() || *found == index ? -1 : *found;
}

// Whether entry 'index' is lyrics whose song is in the pass and has not ended yet: they
// follow that song's outcome, so they wait for it, aside from the queue's order.
bool TransferRun::awaitsItsSong(int index)
{
    if (!EntryLanding::isLyrics(m_queue.value(index)))
        return false;
    const int song = lyricsPartner(index);
    return song >= 0 && entryAt(song).state != EntryState::Done;
}

// Whether entry 'index' is lyrics whose song in the pass has ended without reaching the
// player (it failed, or was stopped): then they are not copied either.
bool TransferRun::songDidNotArrive(int index)
{
    if (!EntryLanding::isLyrics(m_queue.value(index)))
        return false;
    const int song = lyricsPartner(index);
    return song >= 0 && entryAt(song).state == EntryState::Done && entryAt(song).failed();
}

// The sources of songs beside lyrics: the files of their folder with their stem that are
// music (an extension the media runtime decodes), in name order. Each folder is listed
// once a pass.
QStringList TransferRun::songsBeside(const QString& lyrics)
{
    const QString folder = EntryLanding::folderPart(lyrics);
    auto listed = m_songsInFolder.find(folder);
    if (listed == m_songsInFolder.end()) {
        QHash<QString, QStringList> byStem;
        const QSet<QString>& audio = DecodableAudioExtensions();
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot > 0 && audio.contains(name.mid(dot + 1).toLower()))
                byStem[NameStem(name)].append(folder + QLatin1Char('/') + name);
        }
        listed = m_songsInFolder.insert(folder, byStem);
    }
    return listed->value(NameStem(FileNamePart(lyrics)));
}

// Lyrics dropped alone: the song on the player made from a source beside them, by what it
// is, whatever its name there: an Ogg copied as it is by its bytes, any other source as
// the same recording by its identity record (read on the probe's threads). False while
// that is still being read.
bool TransferRun::findLyricsSong(const QString& lyrics, const PlayerSongs& songs, LandingSource& from)
{
    from.songBeside = false;
    from.songOnPlayer.clear();
    for (const QString& beside : songsBeside(lyrics)) {
        const QByteArray native = NativePath(beside);
        struct stat status {};
        if (::stat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;  // nothing that could be read
        from.songBeside = true;
        if (copiedAsItIs(beside)) {
            for (const PlayerSongs::File* file : songs.withSize(qint64(status.st_size)))
                if (SameFileContents(native, NativePath(songs.root() + file->name))) {
                    from.songOnPlayer = file->name;
                    return true;
                }
            continue;
        }
        probe().request(beside);
        const std::optional<media::SongInfo> song = probe().song(beside);
        if (!song)
            return false;
        if (song->recordLater) {
            // Found by its record alone: that is worked out now.
            probe().requestRecord(beside);
            return false;
        }
        media::SongMatch how = media::SongMatch::Different;
        const PlayerSongs::File* file = songs.sameSong(*song, &how);
        if (file && how == media::SongMatch::Known) {
            from.songOnPlayer = file->name;
            return true;
        }
    }
    return true;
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
        QueueCall(this, [this, songs] { indexRead(songs); });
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
    struct stat status {};
    const bool found = ::stat(NativePath(source).constData(), &status) == 0;
    if (found && IsSpecialMode(status.st_mode)) {
        e.planLetter = m_session.letter();
        e.plan = Plan::Refused;
        return true;
    }
    const bool copy = entryCopiedAsItIs(index);
    const bool lyrics = EntryLanding::isLyrics(source);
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
    const char letter = m_session.letter();
    const QString root = DriveRoot(m_session.drives(), letter);
    e.planLetter = letter;
    if (letter == 'Z' || root.isEmpty()) {
        e.plan = Plan::NoPlayer;
        return true;
    }
    PlayerSongs* songs = playerSongs(root);
    if (!songs)
        return false;  // the player's index is still being read
    // A large source's record is worked out beside its transcode, unless a song on the
    // player could be its very recording: only the record tells that, so it is waited for.
    if (e.song && e.song->recordLater && songs->mightBeKnown(*e.song)) {
        probe().requestRecord(source);
        return false;
    }
    // What the other entries not ended yet will write on this player.
    std::vector<Reservation> reserved;
    reserved.reserve(m_reserving.size());
    for (const int j : m_reserving) {
        const Entry& other = m_entries[std::size_t(j)];
        if (j == index || !other.reserves() || other.planLetter != letter)
            continue;
        reserved.push_back({&m_queue.at(j), entryCopiedAsItIs(j), &other,
                            other.job ? other.job->bytesWritten() : other.copy ? other.copy->bytesCopied() : 0});
    }
    const EntryLanding landing(root, letter, *songs, FreeSpaceOf(NativePath(root)), std::move(reserved),
                               m_jobs->mediaOptions().qualityPosition);
    const std::uint64_t size = found && !S_ISDIR(status.st_mode) ? std::uint64_t(status.st_size) : 0;
    LandingSource from;
    from.path = source;
    from.copiedAsItIs = copy;
    from.size = size;
    // A skip or a replacement rests on files as the index read them, maybe long ago in a
    // long pass: each is checked again now (a stat). One changed or removed meanwhile is
    // read again (or forgotten), and the entry is decided afresh on what is there now.
    constexpr int MostRounds = 4;
    for (int round = 1;; ++round) {
        if (lyrics && partner < 0 && !findLyricsSong(source, *songs, from))
            return false;  // what the song beside them holds is still being read
        if (!landing.decide(from, e, partner >= 0 ? &entryAt(partner) : nullptr))
            return false;
        const QStringList restsOn = e.restsOn;
        const auto changed = std::find_if(restsOn.begin(), restsOn.end(), [&](const QString& name) { return !songs->checkAgain(name); });
        if (changed == restsOn.end() || round == MostRounds)
            break;
        m_log.write(QStringLiteral("Changed on the player since it was listed: ") + DisplayPath(root + *changed));
        e.plan = Plan::Undecided;
        e.target.clear();
        e.predicted = 0;
        e.match = media::SongMatch::Different;
        e.restsOn.clear();
    }
    if (e.reserves())
        m_reserving.insert(index);
    return true;
}
