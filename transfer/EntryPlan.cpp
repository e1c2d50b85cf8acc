// Where an entry of a transfer pass lands on the player: a new name, a numbered one, an
// update of its own older copy, a skip when the player already holds its song, or "Player
// is full" when it would not fit. Decided in queue order before the entry starts.
#include "transfer/TransferRun.h"
#include "transfer/TransferEntry.h"

#include "core/SharedState.h"
#include "media/DurationProbe.h"
#include "media/MediaRun.h"
#include "media/NominalBitrate.h"
#include "media/PlayableFormat.h"
#include "media/SongInfo.h"
#include "platform/DriveTable.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "player/FileHelpers.h"
#include "transfer/NumberedName.h"
#include "transfer/PlayerFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

bool isLyrics(const QString& source) { return IsCopiedUnchanged(source) && source.endsWith(QStringLiteral(".lrc"), Qt::CaseInsensitive); }

QString folderPart(const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0)); }

// FAT compares names without regard to case: so does the run, on any file system.
QString nameKey(const QString& name) { return name.toCaseFolded(); }

// How a file already at a name compares with the entry that wants it.
enum class Verdict { Different, Same, Replace };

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

// The player's names by key, as FAT sees them. Read again at most once a second while a
// pass decides (names this pass wrote meanwhile are added as they arrive: rememberName),
// so many small files do not list a growing folder each.
const QHash<QString, QString>& TransferRun::playerNames(const QString& root)
{
    constexpr qint64 FreshForMs = 1000;
    if (root != m_namesRoot || !m_namesRead.isValid() || m_namesRead.elapsed() > FreshForMs) {
        m_names.clear();
        const QStringList names = QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            m_names.insert(nameKey(name), name);
        m_namesRoot = root;
        m_namesRead.start();
    }
    return m_names;
}

// A file this pass wrote at 'target': its name is taken from now on.
void TransferRun::rememberName(const QString& target)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    if (m_namesRead.isValid() && target.left(slash + 1) == m_namesRoot)
        m_names.insert(nameKey(target.mid(slash + 1)), target.mid(slash + 1));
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

// Decides where entry 'index' goes, before anything of it is written: the name it would
// get or the first of its numbered variants that is free, unless one of them already
// holds its song (then it is skipped, or an older copy of it is replaced), and whether it
// fits on the player. False while what its source holds is still being read; the probe's
// answer brings the pass back here.
bool TransferRun::decide(int index)
{
    Entry& e = entryAt(index);
    if (e.plan != Plan::Undecided)
        return true;
    const QString source = m_queue.value(index);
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
    // Lyrics take the name their song gets, so the song is decided first.
    int partner = lyrics ? lyricsPartner(index) : -1;
    if (partner >= 0) {
        if (!decide(partner))
            return false;
        const Plan p = entryAt(partner).plan;
        if (p != Plan::Write && p != Plan::Replace && p != Plan::Skip)
            partner = -1;
    }
    const char letter = PlayerDrive;
    const QString root = DriveRoot(letter);
    e.planLetter = letter;
    if (letter == 'Z' || root.isEmpty()) {
        e.plan = Plan::NoPlayer;
        return true;
    }
    QString base;
    if (partner >= 0)
        base = PlayerSafeName(NameStem(FileNamePart(entryAt(partner).target)) + source.mid(source.lastIndexOf(QLatin1Char('.'))));
    else
        // An ".ogg" that is converted (not Vorbis inside) keeps its name too.
        base = IsCopiedUnchanged(source) ? PlayerSafeName(FileNamePart(source)) : FileNamePart(TranscodeName(root, source));

    const QHash<QString, QString>& onPlayer = playerNames(root);

    const QFileInfo sourceInfo(source);
    auto verdict = [&](const QString& path, int n) {
        const QByteArray native = NativePath(path);
        if (lyrics) {
            if (SameFileContents(NativePath(source), native))
                return Verdict::Same;
            // Lyrics at their own name are the same song's: they are brought up to date.
            return n == 1 ? Verdict::Replace : Verdict::Different;
        }
        if (copy && SameFileContents(NativePath(source), native))
            return Verdict::Same;
        const std::optional<media::SongInfo> there = media::ReadOggSongInfo(path);
        if (!e.song || !there || !media::SameSong(*e.song, *there))
            return Verdict::Different;
        // The same song: a newer copy replaces the older one; a transcode is not repeated.
        if (copy && sourceInfo.lastModified() > QFileInfo(path).lastModified())
            return Verdict::Replace;
        return Verdict::Same;
    };

    constexpr int MostVariants = 9999;
    for (int n = 1; n <= MostVariants && e.plan == Plan::Undecided; ++n) {
        const QString name = NumberedName(base, n);
        const QString key = nameKey(name);
        if (const int other = reservedBy(index, letter, key); other >= 0) {
            if (sameAsEntry(index, other)) {
                e.plan = Plan::Skip;
                e.target = root + name;
            }
            continue;
        }
        const auto there = onPlayer.constFind(key);
        if (there == onPlayer.constEnd()) {
            e.plan = Plan::Write;
            e.target = root + name;
            break;
        }
        switch (verdict(root + *there, n)) {
        case Verdict::Same:
            e.plan = Plan::Skip;
            e.target = root + *there;
            break;
        case Verdict::Replace:
            e.plan = Plan::Replace;
            e.target = root + *there;
            break;
        case Verdict::Different:
            break;
        }
    }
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
