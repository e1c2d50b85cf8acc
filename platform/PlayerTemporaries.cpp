#include "platform/PlayerTemporaries.h"

#include "platform/NativePath.h"

#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char TranscodeTemporarySuffix[] = ".part";
const char CopyTemporaryPrefix[] = ".tunewell-copy-";

namespace {

constexpr int RandomLength = 6;
const QByteArray TranscodeStem = QByteArrayLiteral("new_song");

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// prefix + six letters or digits + suffix, exactly.
bool matches(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix)
{
    if (name.size() != prefix.size() + RandomLength + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + RandomLength; ++i) {
        if (!isLetterOrDigit(name.at(i)))
            return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether 'name' in the folder still is the file open as 'fd' (not removed, not replaced).
bool stillNamed(int folderFd, const QByteArray& name, int fd)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0
        && ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(open, named);
}

void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

QByteArray TranscodeTemporaryPrefix(const QByteArray& stem) { return '.' + stem + '-'; }

bool IsOwnTemporaryName(const QByteArray& name)
{
    return matches(name, TranscodeTemporaryPrefix(TranscodeStem), TranscodeTemporarySuffix)
        || matches(name, CopyTemporaryPrefix, QByteArray());
}

int CreateLockedUniqueFile(int folderFd, const QByteArray& prefix, const QByteArray& suffix, QByteArray* name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A name that is taken is tried again with other letters; 62^6 names make a run of a
    // hundred clashes a sign that something else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = prefix;
        for (int i = 0; i < RandomLength; ++i)
            candidate += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        candidate += suffix;
        const int fd = ::openat(folderFd, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // Between the creation and the lock, a clean-up of another instance may have
        // taken the lock first and removed the file (it looked abandoned): then the name
        // no longer leads to this file, and another name is tried. A lock held by someone
        // else right now means the same clean-up is about to remove it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK || err == EINTR)
                continue;
            errno = err;
            return -1;
        }
        if (!stillNamed(folderFd, candidate, fd)) {
            ::close(fd);
            continue;
        }
        *name = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

QList<QByteArray> RemoveLeftoverTemporaries(const QString& folder)
{
    QList<QByteArray> removed;
    if (folder.isEmpty())
        return removed;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(NativePath(folder).constData()));
    if (!dir)
        return removed;
    const int folderFd = ::dirfd(dir.get());
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (IsOwnTemporaryName(name))
            candidates.append(name);
    }
    for (const QByteArray& name : std::as_const(candidates)) {
        // Non-blocking and without following links: only a regular file is looked at.
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        // The lock is held while the file is removed, so no writer can take it between.
        if (regular && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folderFd, name, fd)
            && ::unlinkat(folderFd, name.constData(), 0) == 0)
            removed.append(name);
        closeKeepingErrno(fd);
    }
    return removed;
}
