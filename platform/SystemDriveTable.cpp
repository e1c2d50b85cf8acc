/*
 * Builds a table of drive letters from folders set in the environment and from the mount table,
 * then answers questions about single letters from it. logicalDrives() rebuilds the table: C for
 * "/", then the environment's folders, then the volumes that m_letters places. info() answers from
 * the latest rebuild and starts one itself if none has run, so its answer can be older than the
 * system's state. space() takes the root from info() but asks the file system afresh.
 */
#include "platform/SystemDriveTable.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// /proc files report no size, so read until the end.
QByteArray readWhole(const QString& path)
{
    QByteArray data;
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return data;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            // A signal cut the read short before any byte came, so it is tried again; leaving here
            // would truncate the table.
            continue;
        } else {
            // End of file and a real read error both land here, so a failed read yields the bytes
            // gathered so far.
            break;
        }
    }
    ::close(fd);
    return data;
}

bool isFolder(const QString& path)
{
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
}  // namespace

QStringList VolumeDirs()
{
    const QString setting = qEnvironmentVariable("TUNEWELL_VOLUME_DIRS");
    // Tested apart from the value: a variable set to an empty string gives an empty list, not the
    // default folders.
    if (qEnvironmentVariableIsSet("TUNEWELL_VOLUME_DIRS"))
        return setting.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
}

DriveSpace FolderSpace(const QString& folder)
{
    DriveSpace space;
    struct statvfs vfs {};
    if (folder.isEmpty() || ::statvfs(NativePath(folder).constData(), &vfs) != 0)
        return space;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both factors are
    // widened first, so the product is computed in 64 bits.
    space.freeBytes = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    space.totalBytes = qint64(vfs.f_blocks) * qint64(vfs.f_frsize);
    return space;
}

SystemDriveTable::SystemDriveTable(QString mountTable)
    : m_mountTable(std::move(mountTable))
{
}

quint32 SystemDriveTable::logicalDrives()
{
    m_read = true;
    m_drives.clear();

    DriveInfo c;
    c.letter = 'C';
    c.root = QStringLiteral("/");
    c.mountPoint = QStringLiteral("/");
    m_drives.insert('C', c);

    quint32 pinned = 0;
    for (char letter = 'D'; letter <= 'Y'; ++letter) {
        const QByteArray name = QByteArray("TUNEWELL_DRIVE_") + letter;
        const QString folder = qEnvironmentVariable(name.constData());
        if (folder.isEmpty())
            continue;
        pinned |= 1u << (letter - 'A');  // the letter stays reserved while its folder is away
        if (!isFolder(folder))
            continue;
        DriveInfo d;
        d.letter = letter;
        d.mountPoint = QFileInfo(folder).absoluteFilePath();
        d.root = withSlash(d.mountPoint);
        d.label = QFileInfo(d.mountPoint).fileName();
        d.pinned = true;
        m_drives.insert(letter, d);
    }

    const QList<MountEntry> entries = ParseMountInfo(readWhole(m_mountTable));
    // Needs the complete 'pinned' mask, so it follows the loop above. m_letters lives on between
    // calls, whereas m_drives was cleared.
    m_letters.update(VolumeMountPoints(entries, VolumeDirs()), pinned);
    for (char letter = 'D'; letter <= 'Y'; ++letter) {
        const QByteArray point = m_letters.volume(letter);
        if (point.isEmpty())
            continue;
        DriveInfo d;
        d.letter = letter;
        d.mountPoint = PathFromNative(point);
        d.root = withSlash(d.mountPoint);
        d.label = QFileInfo(d.mountPoint).fileName();
        // insert() replaces an existing entry, so a pinned drive stays intact only if m_letters
        // gives out no letter from 'pinned'.
        m_drives.insert(letter, d);
    }

    quint32 mask = 0;
    // A is bit 0: C and E alone give 4 + 16 = 20. A pinned letter whose folder is away has no
    // entry in m_drives and adds no bit.
    for (char letter : m_drives.keys())
        mask |= 1u << (letter - 'A');
    return mask;
}

DriveInfo SystemDriveTable::info(char letter)
{
    if (!m_read)
        logicalDrives();
    if (m_drives.contains(letter))
        return m_drives.value(letter);
    // Carries just the letter; space() recognises such a drive by its empty root.
    DriveInfo absent;
    absent.letter = letter;
    return absent;
}

DriveSpace SystemDriveTable::space(char letter)
{
    const DriveInfo d = info(letter);
    return d.root.isEmpty() ? DriveSpace{} : FolderSpace(d.root);
}
