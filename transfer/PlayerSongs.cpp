/*
 * Keeps an index in memory of the regular files in one folder, so that lookups by name, size,
 * record, title or stem need no new listing. m_files holds the entries by folded name, and the
 * other hashes lead back to its keys; add and forget change them all together. refresh, update and
 * checkAgain compare the disk with the index and go through that pair. A pointer from a lookup
 * holds only until the index next changes.
 */
#include "transfer/PlayerSongs.h"

#include "platform/NativePath.h"
#include "transfer/NumberedName.h"

#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOgg(const QString& name)
{
    return name.endsWith(QStringLiteral(".ogg"), Qt::CaseInsensitive) || name.endsWith(QStringLiteral(".opus"), Qt::CaseInsensitive)
        || name.endsWith(QStringLiteral(".oga"), Qt::CaseInsensitive);
}

qint64 modifiedNanoseconds(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

// Closes the folder on each way out of refresh. Copying is barred because two owners would close
// the same handle twice.
class Dir {
public:
    explicit Dir(const QByteArray& path) : m_dir(::opendir(path.constData())) {}
    ~Dir()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

}  // namespace

void PlayerSongs::refresh()
{
    const Dir dir(NativePath(m_root));
    // A root that cannot be opened empties the index, so no stale song is matched. The keys are
    // copied first because forget erases from the hash they come from.
    if (!dir.get()) {
        const QStringList keys = m_files.keys();
        for (const QString& k : keys)
            forget(k);
        return;
    }
    QSet<QString> seen;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString name = PathFromNative(QByteArray(entry->d_name));
        const QString k = key(name);
        seen.insert(k);
        const auto it = m_files.constFind(k);
        // The spelling counts too: "song.ogg" renamed to "Song.ogg" keeps its key, size and time,
        // yet must be stored again under the new name.
        if (it != m_files.constEnd() && it->name == name && it->size == qint64(st.st_size) && it->modifiedNs == modifiedNanoseconds(st))
            continue;
        add(name, qint64(st.st_size), modifiedNanoseconds(st));
    }
    const QStringList keys = m_files.keys();
    for (const QString& k : keys)
        if (!seen.contains(k))
            forget(k);
}

void PlayerSongs::update(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    struct stat st {};
    if (::stat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        forget(key(name));
        return;
    }
    add(name, qint64(st.st_size), modifiedNanoseconds(st));
}

bool PlayerSongs::checkAgain(const QString& name)
{
    const File* indexed = find(key(name));
    struct stat st {};
    const bool there = ::stat(NativePath(m_root + name).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (indexed && there && indexed->size == qint64(st.st_size) && indexed->modifiedNs == modifiedNanoseconds(st))
        return true;
    // The indexed spelling is kept where the caller's differs in case. A file that is there but
    // was not indexed also ends in false, though it is indexed now.
    if (there)
        add(QString(indexed ? indexed->name : name), qint64(st.st_size), modifiedNanoseconds(st));  // a copy: add forgets 'indexed'
    else
        forget(key(name));
    return false;
}

void PlayerSongs::add(const QString& name, qint64 size, qint64 modifiedNs)
{
    // An entry under the same key goes first; otherwise its old size, record and title would still
    // lead here and its stem would count twice.
    forget(key(name));
    File file{name, size, modifiedNs, std::nullopt};
    if (isOgg(name))
        file.song = media::ReadOggSongInfo(m_root + name);
    const QString k = key(name);
    m_bySize.insert(size, k);
    if (file.song) {
        if (!file.song->record.isEmpty())
            m_byRecord.insert(file.song->record, k);
        if (const QString title = file.song->title.trimmed(); !title.isEmpty())
            m_byTitle.insert(title, k);
    }
    m_stems[key(NameStem(name))] += 1;
    m_files.insert(k, std::move(file));
}

// The entry's own values tell which pairs to take out of the other hashes, so it is erased last.
// An unknown key changes nothing, which lets add call this for new files.
void PlayerSongs::forget(const QString& k)
{
    const auto it = m_files.constFind(k);
    if (it == m_files.constEnd())
        return;
    m_bySize.remove(it->size, k);
    if (it->song) {
        m_byRecord.remove(it->song->record, k);
        m_byTitle.remove(it->song->title.trimmed(), k);
    }
    const QString stem = key(NameStem(it->name));
    // "Song.ogg" and "Song.mp3" give their stem a count of 2; forgetting one leaves 1, so
    // holdsStem stays true until the other goes.
    if (--m_stems[stem] <= 0)
        m_stems.remove(stem);
    m_files.erase(it);
}

const PlayerSongs::File* PlayerSongs::find(const QString& k) const
{
    const auto it = m_files.constFind(k);
    return it == m_files.constEnd() ? nullptr : &*it;
}

std::vector<const PlayerSongs::File*> PlayerSongs::withSize(qint64 size) const
{
    std::vector<const File*> found;
    for (auto it = m_bySize.constFind(size); it != m_bySize.constEnd() && it.key() == size; ++it)
        if (const File* file = find(it.value()))
            found.push_back(file);
    return found;
}

// The question is not whether the records are equal, so there is no key to look up: the songs with
// a record are tried in turn until one fits.
bool PlayerSongs::mightBeKnown(const media::SongInfo& song) const
{
    for (auto it = m_byRecord.constBegin(); it != m_byRecord.constEnd(); ++it) {
        const File* file = find(it.value());
        if (file && file->song && media::SameRecordingIfSameSource(song, *file->song))
            return true;
    }
    return false;
}

// 'how' is written only when a file is returned; on null it keeps the caller's value.
const PlayerSongs::File* PlayerSongs::sameSong(const media::SongInfo& song, media::SongMatch* how) const
{
    // The same record first: that is the same source again, whatever its name.
    if (!song.record.isEmpty()) {
        for (auto it = m_byRecord.constFind(song.record); it != m_byRecord.constEnd() && it.key() == song.record; ++it) {
            const File* file = find(it.value());
            if (file && file->song && media::CompareSongs(song, *file->song) == media::SongMatch::Known) {
                *how = media::SongMatch::Known;
                return file;
            }
        }
    }
    // The tag rule asks for a title: only songs of the same title can match.
    const QString title = song.title.trimmed();
    if (title.isEmpty())
        return nullptr;
    const File* best = nullptr;
    for (auto it = m_byTitle.constFind(title); it != m_byTitle.constEnd() && it.key() == title; ++it) {
        const File* file = find(it.value());
        // The lowest name wins, so the answer does not hang on the hash's order.
        if (file && file->song && media::CompareSongs(song, *file->song) != media::SongMatch::Different
            && (!best || file->name < best->name))
            best = file;
    }
    if (best)
        *how = media::SongMatch::Tagged;
    return best;
}
