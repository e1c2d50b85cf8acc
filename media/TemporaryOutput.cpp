#include "media/TemporaryOutput.h"

#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "platform/PlayerTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

TemporaryOutput::~TemporaryOutput()
{
    remove();
    closeFolder();
}

void TemporaryOutput::closeFolder() { m_folder.reset(); }

void TemporaryOutput::unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool TemporaryOutput::create(const std::shared_ptr<const PlayerRoot>& folderHeld, const QString& pattern)
{
    remove();
    closeFolder();
    if (!folderHeld) {
        errno = ENOENT;
        return false;
    }
    m_folder = folderHeld;
    const QString folder = FolderOf(pattern);
    const QString name = pattern.mid(pattern.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();
    m_lock = CreateLockedUniqueFile(m_folder->fd(), TranscodeTemporaryPrefix(NativePath(name.left(dot))),
                                    TranscodeTemporarySuffix, &m_name);
    if (m_lock < 0) {
        const int saved = errno;
        closeFolder();
        errno = saved;
        return false;
    }
    m_path = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + PathFromNative(m_name);
    return true;
}

QByteArray TemporaryOutput::pathThroughFolder() const
{
    return m_folder && !m_path.isEmpty() ? m_folder->pathThroughDescriptor(m_name) : QByteArray();
}

std::uint64_t TemporaryOutput::size() const
{
    struct stat st {};
    return m_lock >= 0 && !m_path.isEmpty() && ::fstat(m_lock, &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

void TemporaryOutput::handedOver()
{
    m_path.clear();
    unlock();
    closeFolder();
}

void TemporaryOutput::remove()
{
    if (!m_path.isEmpty()) {
        const int saved = errno;
        if (m_folder)
            ::unlinkat(m_folder->fd(), m_name.constData(), 0);
        errno = saved;
    }
    m_path.clear();
    unlock();  // only once the file is gone, so no clean-up can take it meanwhile
}

namespace {
// Whether the folder held open is still part of the tree the program sees: going up from
// it must end at the root "/". A player pulled out and unmounted lazily is a tree of its
// own whose top is its own parent, although open files keep it alive.
bool reachesRoot(int folder)
{
    struct stat root {};
    if (::stat("/", &root) != 0)
        return true;
    int current = ::dup(folder);
    for (int depth = 0; current >= 0 && depth < 4096; ++depth) {
        struct stat here {}, up {};
        const int parent = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool ok = parent >= 0 && ::fstat(current, &here) == 0 && ::fstat(parent, &up) == 0;
        ::close(current);
        current = parent;
        if (!ok)
            break;
        if (here.st_dev == up.st_dev && here.st_ino == up.st_ino) {  // the top of its tree
            ::close(current);
            return here.st_dev == root.st_dev && here.st_ino == root.st_ino;
        }
    }
    if (current >= 0)
        ::close(current);
    return true;
}
}  // namespace

bool TemporaryOutput::folderMoved() const
{
    if (!m_folder || m_path.isEmpty())
        return false;
    struct stat held {}, named {};
    if (::fstat(m_folder->fd(), &held) != 0 || held.st_nlink == 0 || !reachesRoot(m_folder->fd()))
        return false;  // the folder itself is gone: the player went, not the folder
    const QByteArray folder = NativePath(FolderOf(m_path));
    return ::stat(folder.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino;
}

}  // namespace media
