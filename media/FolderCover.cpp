#include "media/FolderCover.h"

#include "platform/BoundedRead.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace media {

namespace {

QByteArray AsciiLower(QByteArray s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The preference of a name as a cover (lower is better); -1 for none of the usual names.
int CoverRank(const QByteArray& lower)
{
    static const char* const stems[] = {"cover", "folder", "front", "album"};
    static const char* const extensions[] = {".jpg", ".jpeg", ".png"};
    int rank = 0;
    for (const char* stem : stems)
        for (const char* extension : extensions) {
            if (lower == QByteArray(stem) + extension)
                return rank;
            ++rank;
        }
    return -1;
}

bool IsPictureName(const QByteArray& lower)
{
    for (const char* extension : {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"})
        if (lower.endsWith(extension) && lower.size() > qsizetype(qstrlen(extension)))
            return true;
    return false;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

qsizetype PickFolderCover(const QList<QByteArray>& names)
{
    qsizetype best = -1, onlyPicture = -1;
    int bestRank = 0;
    int pictures = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names.at(i);
        if (name.isEmpty() || name.startsWith('.'))
            continue;  // hidden: a thumbnail cache's or another system's ("._cover.jpg")
        const QByteArray lower = AsciiLower(name);
        const int rank = CoverRank(lower);
        // Two names that differ in case only: the first in byte order, so the pick never
        // depends on the order the folder lists them in.
        if (rank >= 0 && (best < 0 || rank < bestRank || (rank == bestRank && name < names.at(best)))) {
            best = i;
            bestRank = rank;
        }
        if (IsPictureName(lower)) {
            ++pictures;
            onlyPicture = i;
        }
    }
    if (best >= 0)
        return best;
    return pictures == 1 ? onlyPicture : -1;
}

QByteArray FolderCoverPath(const QByteArray& nativeSource)
{
    const qsizetype slash = nativeSource.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : nativeSource.left(slash);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.constData()));
    if (!dir)
        return {};
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || !IsPictureName(AsciiLower(name)))
            continue;
        // Only regular files (links to them included) are pictures; a folder or a pipe
        // named "cover.jpg" is not.
        struct stat st {};
        if (::stat((prefix + name).constData(), &st) == 0 && S_ISREG(st.st_mode))
            names.append(name);
    }
    const qsizetype picked = PickFolderCover(names);
    return picked < 0 ? QByteArray() : prefix + names.at(picked);
}

QByteArray FolderCoverPicture(const QByteArray& nativeSource)
{
    const QByteArray path = FolderCoverPath(nativeSource);
    QByteArray data;
    if (path.isEmpty() || ReadBoundedFile(path, FolderCoverMaxBytes, data) != BoundedReadResult::Ok)
        return {};
    return data;
}

}  // namespace media
