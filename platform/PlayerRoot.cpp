/*
 * Holds a folder by descriptor and compares what its path leads to later with the identity
 * recorded at opening. open() fills in the path, descriptor and identity before it hands the
 * object out as const, and the other methods only read them. stillMounted() looks the path up
 * afresh, while pathThroughDescriptor() goes by the descriptor where it can.
 */
#include "platform/PlayerRoot.h"

#include "platform/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FolderIdentity identityOf(const struct stat& st) { return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}; }

QByteArray withoutTrailingSlash(QByteArray folder)
{
    // Stops at one character, so "/" stays "/" while "/media/p//" becomes "/media/p".
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}
}  // namespace

std::optional<FolderIdentity> FolderIdentity::of(const QByteArray& folder)
{
    struct stat st {};
    if (folder.isEmpty() || ::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return identityOf(st);
}

std::shared_ptr<const PlayerRoot> PlayerRoot::open(const QByteArray& folder)
{
    if (folder.isEmpty()) {
        errno = ENOENT;
        return nullptr;
    }
    auto root = std::make_shared<PlayerRoot>(Opening{});
    root->m_folder = withoutTrailingSlash(folder);
    root->m_fd = ::open(root->m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    // Returning here destroys the half-built root, whose destructor closes any open descriptor and
    // leaves errno as the failed call set it.
    if (root->m_fd < 0 || ::fstat(root->m_fd, &st) != 0)
        return nullptr;
    root->m_identity = identityOf(st);
    return root;
}

std::shared_ptr<const PlayerRoot> PlayerRoot::open(const QString& folder) { return open(NativePath(folder)); }

PlayerRoot::~PlayerRoot()
{
    if (m_fd >= 0) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
    }
}

bool PlayerRoot::stillMounted() const
{
    const int saved = errno;  // asked between a failed call and the reading of its errno
    const std::optional<FolderIdentity> now = FolderIdentity::of(m_folder);
    errno = saved;
    // Only the device is compared, so a different inode on the same volume still passes.
    return now && now->device == m_identity.device;
}

QByteArray PlayerRoot::nameOf(const QByteArray& path) const
{
    // The root folder already ends in a slash; adding another would make the prefix "//", which
    // "/a.ogg" does not start with.
    const QByteArray base = m_folder == "/" ? m_folder : m_folder + '/';
    // With the folder "/media/p", "/media/p/a.ogg" gives "a.ogg", but "/media/p/x/a.ogg" has a
    // further slash and is returned whole.
    if (path.size() > base.size() && path.startsWith(base) && path.indexOf('/', base.size()) < 0)
        return path.mid(base.size());
    return path;
}

QByteArray PlayerRoot::pathThroughDescriptor(const QByteArray& name) const
{
    const QByteArray viaProc = "/proc/self/fd/" + QByteArray::number(m_fd);
    struct stat st {};
    // The /proc path is used only if it leads to the very folder recorded at opening, by both
    // device and inode.
    if (::stat(viaProc.constData(), &st) == 0 && identityOf(st) == m_identity)
        return viaProc + '/' + name;
    return (m_folder == "/" ? m_folder : m_folder + '/') + name;
}
