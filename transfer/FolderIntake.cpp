#include "transfer/FolderIntake.h"

#include "platform/NativePath.h"
#include "transfer/PlaylistReader.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Compares the runs of digits starting at a[i] and b[j] by value; advances both indexes.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    const auto run = [](const QString& s, qsizetype& k) {
        const qsizetype start = k;
        while (k < s.size() && s.at(k).isDigit())
            ++k;
        qsizetype first = start;
        while (first + 1 < k && s.at(first) == QLatin1Char('0'))
            ++first;  // leading zeros do not change the value
        return QStringView(s).mid(first, k - first);
    };
    const QStringView x = run(a, i), y = run(b, j);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

bool usable(const QString& name, const QSet<QString>& audio)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("lrc") || extension == QLatin1String("ogg") || audio.contains(extension);
}

using FolderId = std::pair<dev_t, ino_t>;

// "folder/name", without a doubled slash when the folder is the root "/".
QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

struct Entry {
    QString name;
    bool folder = false;
    FolderId id{};  // a folder's, links followed
};

// The folder's entries, hidden ones left out and the rest in natural order. Links count
// as what they lead to; a dangling link or anything that is neither a file nor a folder
// goes to leftOut. False, with errno set, when the folder cannot be read.
bool entriesOf(const QString& folder, QList<Entry>& entries, FolderIntake& out)
{
    const QByteArray native = NativePath(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name.startsWith('.'))
            continue;  // hidden, and "." and ".."
        struct stat st {};
        const QByteArray path = native.endsWith('/') ? native + name : native + '/' + name;
        if (::stat(path.constData(), &st) != 0) {
            out.leftOut.append({joined(folder, PathFromNative(name)),
                                QStringLiteral("a link that leads nowhere")});
            continue;
        }
        if (S_ISDIR(st.st_mode))
            entries.append({PathFromNative(name), true, {st.st_dev, st.st_ino}});
        else if (S_ISREG(st.st_mode))
            entries.append({PathFromNative(name), false, {}});
        else
            out.leftOut.append({joined(folder, PathFromNative(name)),
                                QStringLiteral("neither a file nor a folder")});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
    return true;
}

// Walks one dropped folder depth first with a stack of its own, so no depth can exhaust
// the thread's stack. Every folder is gone into once at most: one that is on the way
// down already is a cycle, one seen earlier is the same music reached a second way.
void walk(const QString& root, FolderId rootId, const QSet<QString>& audio, FolderIntake& out,
          const FolderWalkHooks& hooks, QStringList& playlists)
{
    const auto cancelled = [&] { return hooks.cancel && hooks.cancel->load(); };
    int sinceHandOn = 0;
    const auto handOn = [&](bool now) {
        if (hooks.handOn && (now || ++sinceHandOn >= 256)) {
            sinceHandOn = 0;
            hooks.handOn(out, now);
        }
    };
    struct Frame {
        QString path;
        FolderId id;
        QList<Entry> entries;
        qsizetype next = 0;
    };
    std::vector<Frame> stack;
    std::map<FolderId, QString> seen;  // every folder gone into, and the path it was first reached by
    std::set<FolderId> onPath;         // the folders from the root down to the current one

    const auto enter = [&](const QString& path, FolderId id) {
        seen.emplace(id, path);
        QList<Entry> entries;
        if (!entriesOf(path, entries, out)) {
            out.leftOut.append({path, QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno))});
            return;
        }
        onPath.insert(id);
        stack.push_back({path, id, std::move(entries)});
    };
    enter(root, rootId);
    while (!stack.empty() && !cancelled()) {
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            onPath.erase(top.id);
            stack.pop_back();
            handOn(true);
            continue;
        }
        handOn(false);
        const Entry entry = top.entries.at(top.next++);
        const QString path = joined(top.path, entry.name);
        if (!entry.folder) {
            if (IsPlaylistName(entry.name)) {
                playlists.append(path);  // read once the walk has ended
            } else if (usable(entry.name, audio)) {
                out.files.append(path);
                out.taken.insert(qHash(path));
                ++out.filesFound;
            } else {
                out.skipped.append(path);
            }
        } else if (onPath.count(entry.id)) {
            out.leftOut.append({path, QStringLiteral("leads back to ") + seen.at(entry.id)});
        } else if (const auto earlier = seen.find(entry.id); earlier != seen.end()) {
            out.leftOut.append({path, QStringLiteral("the same folder as ") + earlier->second + QStringLiteral(", taken once")});
        } else {
            enter(path, entry.id);  // 'top' may dangle from here on
        }
    }
}

// Reads a playlist; its songs join the files, but for those the drop has taken already.
void expandPlaylist(const QString& path, const QSet<QString>& audio, FolderIntake& out)
{
    DroppedPlaylist playlist = ReadDroppedPlaylist(path, audio);
    for (const QString& song : playlist.songs) {
        if (!out.taken.insert(qHash(song)).second)
            continue;
        out.files.append(song);
        ++out.filesFound;
    }
    out.playlists.append(std::move(playlist));
}

}  // namespace

bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const int order = compareNumbers(a, i, b, j);
            if (order != 0)
                return order < 0;
            continue;
        }
        const QChar x = a.at(i).toCaseFolded(), y = b.at(j).toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;  // equal but for case or zeros: still one fixed order
}

FolderIntake ExpandDroppedFolders(const QStringList& paths, const QSet<QString>& audioExtensions,
                                  const FolderWalkHooks& hooks)
{
    FolderIntake out;
    for (const QString& path : paths) {
        if (hooks.cancel && hooks.cancel->load())
            break;
        if (path.contains(QChar(u'\0'))) {
            // The system would see the path only up to the NUL: another file or folder.
            out.leftOut.append({path, QStringLiteral("the path holds a NUL character")});
            continue;
        }
        struct stat st {};
        const bool folder = ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!folder && IsPlaylistName(path)) {
            expandPlaylist(path, audioExtensions, out);
            continue;
        }
        if (!folder) {
            out.files.append(path);
            out.taken.insert(qHash(path));
            ++out.filesFound;
            continue;
        }
        const qsizetype before = out.filesFound;
        QStringList playlists;
        walk(path, {st.st_dev, st.st_ino}, audioExtensions, out, hooks, playlists);
        for (const QString& playlist : playlists)
            if (!(hooks.cancel && hooks.cancel->load()))
                expandPlaylist(playlist, audioExtensions, out);
        if (out.filesFound == before && !(hooks.cancel && hooks.cancel->load()))
            out.emptyFolders.append(path);
    }
    if (hooks.handOn)
        hooks.handOn(out, true);
    return out;
}
