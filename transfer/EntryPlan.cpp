// What a transfer run gathers for an entry before EntryLanding decides where it goes, in
// queue order when the entry may start: what its source holds, its lyrics' song, and the
// player's index, each read without holding up the window.
#include "transfer/TransferRun.h"
#include "transfer/TransferEntry.h"
#include "transfer/EntryLanding.h"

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
#include "transfer/TransferJobs.h"
#include "transfer/PlayerSongs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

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

// Whether the probe has read the sources beside lyrics dropped alone, of their stem, when
// the player holds a song under that stem: whether the lyrics are that song's is told by
// those sources' identity records, worked out on the probe's threads, never here.
bool TransferRun::sourcesBesideRead(const QString& lyrics, const PlayerSongs& songs)
{
    const QString stem = NameStem(PlayerSafeName(FileNamePart(lyrics)));
    const PlayerSongs::File* song = songs.find(PlayerSongs::key(stem + QStringLiteral(".ogg")));
    if (!song || !song->song)
        return true;
    const QString folder = EntryLanding::folderPart(lyrics);
    const QString ownStem = NameStem(FileNamePart(lyrics));
    bool read = true;
    for (const QString& sibling : QDir(folder).entryList(QDir::Files)) {
        const QString path = folder + QLatin1Char('/') + sibling;
        if (NameStem(sibling) != ownStem || IsCopiedUnchanged(path))
            continue;
        probe().request(path);
        read = probe().song(path).has_value() && read;
    }
    return read;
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
        e.planLetter = m_view.session().letter();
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
    if (lyrics && partner < 0 && !sourcesBesideRead(source, *songs))
        return false;  // the probe answers and brings the pass back here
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
    if (!landing.decide({source, copy, size}, e, partner >= 0 ? &entryAt(partner) : nullptr))
        return false;
    if (e.reserves())
        m_reserving.insert(index);
    return true;
}
