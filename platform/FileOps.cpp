/*
 * Copies files onto a player under a temporary name and turns system errors into TransferFailure
 * reasons. CopyToPlayer writes a locked temporary file through the player root's folder
 * descriptor, then either flushes and renames it itself or leaves it in a StagedCopy. FlushAndName
 * finishes a group of staged copies in a fixed order: volume data, then names, then folders.
 * Reasons are worked out from errno after a failing call, so clean-up that comes in between saves
 * and restores it. The remaining functions flush, measure, compare and watch files.
 */
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "platform/PlayerTemporaries.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// The kernel's value of the flag, for C library headers that do not define it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close()
    {
        // Forgotten before the close, so the destructor cannot close the same number again, even
        // when this close reports an error. Holding nothing counts as success.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    // Hands the descriptor over: this no longer closes it.
    int release() { return std::exchange(m_fd, -1); }
    void reset()
    {
        if (m_fd >= 0) {
            // Destructors run while a function returns a failure whose errno the caller may still
            // read; a close must not overwrite it.
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

// The folder part of a path: "/media/u/a.ogg" gives "/media/u", "/a.ogg" gives "/", and a bare
// "a.ogg" gives "." for the current folder.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

bool writeAll(int fd, const char* data, size_t size)
{
    // A write may take only part of the data: if 40960 of 65536 bytes are taken, the next turn
    // offers the remaining 24576. On false, errno tells why.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

enum class CopyStep { Done, ReadFailed, WriteFailed, Cancelled };

CopyStep copyContents(int in, int out, CopyProgress* progress)
{
    char buffer[1 << 16];
    for (;;) {
        // Looked at before each block of at most 64 KiB, so a cancel takes effect between blocks,
        // not inside a read or write. Without a progress object the copy cannot be cancelled.
        if (progress && progress->cancel.load())
            return CopyStep::Cancelled;
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return CopyStep::ReadFailed;
        }
        if (n == 0)
            return CopyStep::Done;
        if (!writeAll(out, buffer, size_t(n)))
            return CopyStep::WriteFailed;
        if (progress)
            progress->bytesCopied.fetch_add(std::uint64_t(n));
    }
}

// Compares size and modification time down to the nanosecond. The access time is left out, because
// the copy's own reading may change it.
bool sameContentState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

bool SyncFile(const QByteArray& path)
{
    // A symbolic link as the last part of the path is refused, not followed. A descriptor opened
    // for reading is enough for fsync.
    Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

bool SyncFolder(const QByteArray& folder)
{
    Fd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    // A file system that cannot flush a folder on its own (EINVAL) keeps its entries with
    // the files' data; there is nothing more to ask of it.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

bool SyncFolderOf(const QByteArray& path) { return SyncFolder(folderOf(path)); }

// Gives 0 for a missing path and for a folder as well as for an empty file, so 0 does not tell
// these apart.
std::uint64_t FileSizeOf(const QByteArray& nativePath)
{
    struct stat st {};
    if (nativePath.isEmpty() || ::stat(nativePath.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return std::uint64_t(st.st_size);
}

std::uint64_t FileSizeOf(const QString& path) { return FileSizeOf(NativePath(path)); }

bool MoveFileNoReplaceAt(int folderFd, const QByteArray& from, const QByteArray& to)
{
    // Sets errno itself, since callers work out the reason from it and no system call has run yet.
    if (from.isEmpty() || to.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (::renameat2(folderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL / ENOSYS / ENOTSUP: the file system or kernel does not know the flag.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // Without the flag, the target is looked for first. Links are not followed, so even a link
    // that leads nowhere counts as a name already taken.
    struct stat st {};
    if (::fstatat(folderFd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folderFd, from.constData(), folderFd, to.constData()) == 0;
}

bool MoveFileNoReplace(const QByteArray& from, const QByteArray& to)
{
    return MoveFileNoReplaceAt(AT_FDCWD, from, to);
}

bool MoveFileNoReplace(const QString& from, const QString& to)
{
    return MoveFileNoReplace(NativePath(from), NativePath(to));
}

TransferFailure CopyToPlayer(const QByteArray& from, const QByteArray& to, CopyProgress* progress, bool replace,
                             StagedCopy* staged)
{
    if (from.isEmpty())
        return TransferFailure::CouldNotRead;
    if (to.isEmpty())
        return TransferFailure::NameNotAllowed;
    const QByteArray toFolder = folderOf(to);
    const std::shared_ptr<const PlayerRoot> root = PlayerRoot::open(toFolder);
    if (!root)
        return WriteFailureIn(toFolder, errno);
    return CopyToPlayer(root, from, root->nameOf(to), progress, replace, staged);
}

TransferFailure CopyToPlayer(const std::shared_ptr<const PlayerRoot>& root, const QByteArray& from,
                             const QByteArray& to, CopyProgress* progress, bool replace, StagedCopy* staged)
{
    if (from.isEmpty())
        return TransferFailure::CouldNotRead;
    if (!root)
        return TransferFailure::PlayerRemoved;
    if (to.isEmpty())
        return TransferFailure::NameNotAllowed;
    // Non-blocking, so a named pipe or a device cannot hold the open; only a regular file
    // goes on, and for one of those the flag changes nothing.
    Fd in(::open(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The checks below use the open descriptor, not the path, so they apply to the very file that
    // is read.
    if (!in.valid())
        return TransferFailure::CouldNotRead;
    struct stat source {};
    if (::fstat(in.get(), &source) != 0)
        return TransferFailure::CouldNotRead;
    if (!S_ISREG(source.st_mode)) {
        errno = S_ISDIR(source.st_mode) ? EISDIR : EINVAL;
        return S_ISDIR(source.st_mode) ? TransferFailure::NotAudio : TransferFailure::NotRegularFile;
    }
    const int folder = root->fd();
    // Links are followed here, so a target that is a link to the source also counts as the source
    // itself. Device and inode together identify a file.
    struct stat target {};
    if (::fstatat(folder, to.constData(), &target, 0) == 0 && target.st_dev == source.st_dev
        && target.st_ino == source.st_ino)
        return TransferFailure::None;  // onto itself: nothing to do, and nothing may be truncated
    // Nothing is made where the player's path leads once another volume (or none) is there.
    if (!root->stillMounted())
        return TransferFailure::PlayerRemoved;

    // The copy's own file is locked from its creation until it has its final name or is
    // gone, so a clean-up of leftovers (PlayerTemporaries) leaves it alone; the lock is a
    // second descriptor, which outlives the close that reports late write errors.
    QByteArray temporary;
    Fd out(CreateLockedUniqueFile(folder, CopyTemporaryPrefix, QByteArray(), &temporary));
    if (!out.valid())
        return WriteFailureIn(*root, errno, WriteStep::Naming);
    Fd lock(::dup(out.get()));
    // Without the second descriptor the file would lose its lock when 'out' is closed, so the copy
    // is given up and its temporary file removed at once.
    if (!lock.valid()) {
        const int saved = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        return WriteFailureIn(*root, saved);
    }
    TransferFailure failure = TransferFailure::None;
    // For a failed write, errno is still that of the write when WriteFailureIn gets it.
    switch (copyContents(in.get(), out.get(), progress)) {
    case CopyStep::Done: break;
    case CopyStep::ReadFailed: failure = TransferFailure::CouldNotRead; break;
    case CopyStep::WriteFailed: failure = WriteFailureIn(*root, errno); break;
    case CopyStep::Cancelled: failure = TransferFailure::Stopped; break;
    }
    if (failure == TransferFailure::None) {
        // A file another program was still writing (a recording) would arrive cut short.
        struct stat after {};
        if (::fstat(in.get(), &after) != 0 || !sameContentState(source, after))
            failure = TransferFailure::SourceChanged;
    }
    if (failure == TransferFailure::None) {
        (void)::fchmod(out.get(), source.st_mode & 0666);  // refused on FAT; harmless
        if (!staged && ::fsync(out.get()) != 0)
            failure = WriteFailureIn(*root, errno);
    }
    // The close comes first in the condition so that it runs after a failure too; its own error
    // counts only when nothing failed earlier. The flush above is skipped for a staged copy, as
    // FlushAndName flushes the whole volume later.
    if (!out.close() && failure == TransferFailure::None)
        failure = WriteFailureIn(*root, errno);
    if (failure == TransferFailure::None && staged) {
        // The caller flushes and names it, with others; the lock goes along.
        staged->release();
        // The release above removed any earlier staged file while these fields still described it;
        // only now may they be overwritten.
        staged->m_root = root;
        staged->m_temporary = temporary;
        staged->m_to = to;
        staged->m_replace = replace;
        // From here the StagedCopy owns the temporary file: a descriptor of 0 or more in m_lock is
        // its sign that there is something to name or remove.
        staged->m_lock = lock.release();
        return TransferFailure::None;
    }
    // Named only while the player is still the volume mounted at its path.
    if (failure == TransferFailure::None && !root->stillMounted())
        failure = TransferFailure::PlayerRemoved;
    // With 'replace' an existing file of that name gives way in one step; without it the rename
    // fails with EEXIST and the copy is reported as already on the player.
    if (failure == TransferFailure::None
        && !(replace ? ::renameat(folder, temporary.constData(), folder, to.constData()) == 0
                     : MoveFileNoReplaceAt(folder, temporary, to)))
        failure = RenameFailureIn(*root, errno);
    // The new name is on the device only once its folder is flushed too.
    if (failure == TransferFailure::None && ::fsync(folder) != 0 && errno != EINVAL)
        return WriteFailureIn(*root, errno);
    // Only failures from before the rename get here, so the temporary name is still the one to
    // remove. A failed folder flush has returned above, when the file already had its final name.
    if (failure != TransferFailure::None) {
        const int saved = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        errno = saved;
    }
    return failure;
}

// True only when both are readable regular files with equal bytes. A file that cannot be opened or
// read counts as different, and unequal sizes are settled without reading.
bool SameFileContents(const QByteArray& a, const QByteArray& b)
{
    Fd first(::open(a.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    Fd second(::open(b.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat sa {}, sb {};
    if (!first.valid() || !second.valid() || ::fstat(first.get(), &sa) != 0 || ::fstat(second.get(), &sb) != 0
        || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    // Two names of one file, through a link for instance, need no reading.
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    std::vector<char> bufferA(256 * 1024), bufferB(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(first.get(), bufferA.data(), bufferA.size());
        if (n < 0)
            return false;
        // The first file has ended; the second must end here too, as it may have grown since the
        // sizes were compared.
        if (n == 0)
            return ::read(second.get(), bufferB.data(), 1) == 0;
        // The two reads may return different amounts. If the first gave 10 bytes and the second
        // gives 6, the second is read again for the other 4 before comparing.
        ssize_t got = 0;
        while (got < n) {
            const ssize_t m = ::read(second.get(), bufferB.data() + got, std::size_t(n - got));
            if (m <= 0)
                return false;
            got += m;
        }
        if (std::memcmp(bufferA.data(), bufferB.data(), std::size_t(n)) != 0)
            return false;
    }
}

// Space open to ordinary users, without the reserve for root: 1000 available blocks of 4096 bytes
// give 4096000. No value means the query failed, which is not the same as a full volume.
std::optional<std::uint64_t> FreeSpaceOf(const QByteArray& path)
{
    struct statvfs fs {};
    if (path.isEmpty() || ::statvfs(path.constData(), &fs) != 0)
        return std::nullopt;
    return std::uint64_t(fs.f_bavail) * std::uint64_t(fs.f_frsize);
}

bool CopyFileAtomic(const QByteArray& from, const QByteArray& to)
{
    if (from.isEmpty() || to.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return CopyToPlayer(from, to) == TransferFailure::None;
}

bool CopyFileAtomic(const QString& from, const QString& to)
{
    return CopyFileAtomic(NativePath(from), NativePath(to));
}

StagedCopy::~StagedCopy() { release(); }

// Drops a staged copy that was not named. The file is removed before its lock is closed, so it
// does not lie there unlocked for a clean-up to find. Calling it again does nothing, and m_root
// stays set, which FlushAndName relies on when it looks up the root afterwards.
void StagedCopy::release()
{
    if (m_lock < 0)
        return;
    const int saved = errno;
    ::unlinkat(m_root->fd(), m_temporary.constData(), 0);
    ::close(m_lock);
    m_lock = -1;
    errno = saved;
}

// Gives the staged file its final name, once only: a second call, or one with nothing staged,
// returns Other. It flushes nothing, so the data must be on the device before and the folder must
// be flushed after, as FlushAndName does.
TransferFailure StagedCopy::commit()
{
    if (m_lock < 0)
        return TransferFailure::Other;
    const int folder = m_root->fd();
    if (m_replace ? ::renameat(folder, m_temporary.constData(), folder, m_to.constData()) != 0
                  : !MoveFileNoReplaceAt(folder, m_temporary, m_to)) {
        // Worked out before release() removes the temporary file, while errno is still that of the
        // rename.
        const TransferFailure failure = RenameFailureIn(*m_root, errno);
        release();
        return failure;
    }
    ::close(m_lock);  // it has its name: the lock may go
    // Marks the copy as finished, so the destructor's release() does not try to remove anything.
    m_lock = -1;
    return TransferFailure::None;
}

// Flushes everything waiting on the file system that holds the folder, not only the folder's own
// files.
bool FlushVolumeOf(const QByteArray& folder)
{
    Fd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::syncfs(fd.get()) == 0;
}

// Returns one outcome per copy, in the order of 'group'. Data goes out before any rename, so that
// after a power loss a final name does not stand for content that was never written.
std::vector<TransferFailure> FlushAndName(const std::vector<StagedCopy*>& group)
{
    const auto problem = [](const PlayerRoot& root, int err) { return WriteFailureIn(root, err); };
    // The data first, once per volume.
    std::map<const PlayerRoot*, TransferFailure> volumes;
    // Three copies staged through one PlayerRoot cause a single syncfs, and all three share its
    // result.
    for (StagedCopy* copy : group)
        if (const PlayerRoot* root = copy->root().get(); root && !volumes.count(root))
            volumes.emplace(root, ::syncfs(root->fd()) == 0 ? TransferFailure::None : problem(*root, errno));
    // Then the names, only where the player is still the volume mounted at its path.
    for (auto& [root, state] : volumes)
        if (state == TransferFailure::None && !root->stillMounted())
            state = TransferFailure::PlayerRemoved;
    std::vector<TransferFailure> outcome;
    outcome.reserve(group.size());
    for (StagedCopy* copy : group) {
        // A copy without a root is not in the map and gets Other. One whose volume failed is
        // released, not named, so its temporary file goes.
        const auto volume = volumes.find(copy->root().get());
        const TransferFailure flushed = volume == volumes.end() ? TransferFailure::Other : volume->second;
        if (flushed != TransferFailure::None)
            copy->release();
        outcome.push_back(flushed != TransferFailure::None ? flushed : copy->commit());
    }
    // Then the folders.
    std::map<const PlayerRoot*, TransferFailure> folders;
    // Only folders that took at least one new name are flushed, each once. EINVAL is accepted, as
    // in SyncFolder.
    for (std::size_t i = 0; i < group.size(); ++i) {
        const PlayerRoot* root = group[i]->root().get();
        if (outcome[i] == TransferFailure::None && !folders.count(root))
            folders.emplace(root, ::fsync(root->fd()) == 0 || errno == EINVAL ? TransferFailure::None
                                                                               : problem(*root, errno));
    }
    // Every copy still marked None had its root entered by the loop above, so at() finds it. A
    // failed folder flush turns the outcome into a failure although the file already has its final
    // name.
    for (std::size_t i = 0; i < group.size(); ++i)
        if (outcome[i] == TransferFailure::None)
            outcome[i] = folders.at(group[i]->root().get());
    return outcome;
}

namespace {
// Takes from statvfs what both forms of WriteFailureIn need; the caller fills in whether the
// folder is writable, which statvfs does not tell.
VolumeAfterFailure volumeFromStatvfs(const struct statvfs& fs, WriteStep step)
{
    VolumeAfterFailure volume;
    volume.readOnly = (fs.f_flag & ST_RDONLY) != 0;
    volume.freeBytes = std::uint64_t(fs.f_bavail) * std::uint64_t(fs.f_frsize);
    volume.makingName = step == WriteStep::Naming;
    return volume;
}
}  // namespace

TransferFailure WriteFailureIn(const QByteArray& folder, int err, WriteStep step)
{
    VolumeAfterFailure volume;
    struct stat st {};
    struct statvfs fs {};
    // A folder that is gone, or is no folder any more, is taken to mean that the volume is not
    // present.
    if (folder.isEmpty() || ::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || ::statvfs(folder.constData(), &fs) != 0) {
        volume.present = false;
    } else {
        volume = volumeFromStatvfs(fs, step);
        // A read-only file system also makes access() fail, with EROFS. That is already told by
        // readOnly, so it is not counted as missing permission too. 'err' was passed by value and
        // is not touched by this call.
        volume.folderWritable = ::access(folder.constData(), W_OK) == 0 || errno == EROFS;
    }
    return FailureFromWriteError(err, volume);
}

TransferFailure WriteFailureIn(const QString& folder, int err, WriteStep step)
{
    return WriteFailureIn(NativePath(folder), err, step);
}

// Asks through the root's open descriptor, not a path, so the answer cannot come from another
// volume mounted at the same place since.
TransferFailure WriteFailureIn(const PlayerRoot& root, int err, WriteStep step)
{
    VolumeAfterFailure volume;
    struct statvfs fs {};
    if (!root.stillMounted() || ::fstatvfs(root.fd(), &fs) != 0) {
        volume.present = false;
    } else {
        volume = volumeFromStatvfs(fs, step);
        volume.folderWritable = ::faccessat(root.fd(), ".", W_OK, AT_EACCESS) == 0 || errno == EROFS;
    }
    return FailureFromWriteError(err, volume);
}

SourceWatch::~SourceWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Starts watching the file, in place of one watched before. The descriptor stays open, so
// changed() follows this very file even if its path is later given to another one. False, with
// nothing watched, when the path is empty, cannot be opened or is not a regular file.
bool SourceWatch::watch(const QByteArray& path)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = path.isEmpty() ? -1 : ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0)
        return false;
    m_size = st.st_size;
    m_sec = st.st_mtim.tv_sec;
    m_nsec = st.st_mtim.tv_nsec;
    return true;
}

// False when nothing is watched; true when the status can no longer be read. Each call compares
// with the state at watch(), so a change goes on being reported.
bool SourceWatch::changed() const
{
    if (m_fd < 0)
        return false;
    struct stat st {};
    return ::fstat(m_fd, &st) != 0 || st.st_size != m_size || st.st_mtim.tv_sec != m_sec || st.st_mtim.tv_nsec != m_nsec;
}

// Looks for a lasting reason why writing would fail, without writing anything: ENOENT for no
// folder, then EROFS, then ENOSPC, else 0. The first that applies wins, so a full read-only volume
// gives EROFS.
int FolderWriteProblem(const QString& folder)
{
    const QByteArray native = NativePath(folder);
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ENOENT;
    struct statvfs fs {};
    if (::statvfs(native.constData(), &fs) != 0)
        return ENOENT;
    if (fs.f_flag & ST_RDONLY)
        return EROFS;
    if (fs.f_bavail == 0)
        return ENOSPC;
    return 0;
}

// The folder's own state goes before the caller's guess: 'otherwise' is returned only when the
// folder shows no problem.
TransferFailure FailureInFolder(const QString& folder, TransferFailure otherwise)
{
    const int problem = FolderWriteProblem(folder);
    return problem ? FailureFromWriteError(problem) : otherwise;
}

TransferFailure RenameFailureInFolder(const QString& folder, int err)
{
    switch (err) {
    case EEXIST:
    case ENOTEMPTY:
        return TransferFailure::AlreadyOnPlayer;
    case ENOENT:
        return FailureInFolder(folder, TransferFailure::PlayerRemoved);
    case EPERM:
    case EACCES:
    case EINVAL:
    case EILSEQ:
    case ENAMETOOLONG: {
        const TransferFailure now = FailureInFolder(folder, TransferFailure::NameNotAllowed);
        // These errors concern the name or permission, not space, so a volume that also happens to
        // be full must not hide the refused name.
        return now == TransferFailure::PlayerFull ? TransferFailure::NameNotAllowed : now;
    }
    default:
        return FailureFromWriteError(err);
    }
}

// Checks the mount first, since any error means little once the player is gone. Permission errors
// need a closer look below, and the remaining ones are judged by folder path.
TransferFailure RenameFailureIn(const PlayerRoot& root, int err)
{
    if (!root.stillMounted())
        return TransferFailure::PlayerRemoved;
    switch (err) {
    case EEXIST:
    case ENOTEMPTY:
        return TransferFailure::AlreadyOnPlayer;
    case ENOSPC:
        return WriteFailureIn(root, err, WriteStep::Naming);
    case EPERM:
    case EACCES: {
        // A folder that takes no new file at all is full; one that does refused the name.
        const TransferFailure asNewName = WriteFailureIn(root, err, WriteStep::Naming);
        if (asNewName == TransferFailure::PlayerReadOnly || asNewName == TransferFailure::PlayerRemoved)
            return asNewName;
        if (asNewName != TransferFailure::RootFolderFull)
            return TransferFailure::NameNotAllowed;
        QByteArray probe;
        // Tries to make a file under a plain temporary name in the same folder. If that works, the
        // folder has room and the wanted name was the trouble; if not, the folder is reported as
        // full. The trial file is removed at once.
        const int fd = CreateLockedUniqueFile(root.fd(), CopyTemporaryPrefix, QByteArray(), &probe);
        if (fd < 0)
            return asNewName;
        ::unlinkat(root.fd(), probe.constData(), 0);
        ::close(fd);
        return TransferFailure::NameNotAllowed;
    }
    default:
        return RenameFailureInFolder(PathFromNative(root.folder()), err);
    }
}

// True for pipes, sockets and devices.
bool IsSpecialMode(unsigned mode) { return !S_ISREG(mode) && !S_ISDIR(mode); }

// Links are followed, so a link is judged by its target; a path that cannot be queried gives
// false.
bool IsSpecialFile(const QByteArray& nativePath)
{
    struct stat st {};
    return ::stat(nativePath.constData(), &st) == 0 && IsSpecialMode(st.st_mode);
}
