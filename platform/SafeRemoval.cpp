/*
 * Flushes a volume on a worker thread, then walks through a chain of asynchronous D-Bus calls,
 * each reply starting the next step. start() launches the flush, flushed() continues on the
 * object's own thread, volumeFound() picks the block object and what to do after the unmount, and
 * unmounted() and detached() finish the job. The steps share the m_ fields, which start() resets,
 * and m_log grows along the way. Every path finishes in end(), which clears m_running and emits
 * the one result.
 */
#include "platform/SafeRemoval.h"

#include "platform/NativePath.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QHash>
#include <QPointer>

#include <cerrno>
#include <functional>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Service = QStringLiteral("org.freedesktop.UDisks2");
const QString Root = QStringLiteral("/org/freedesktop/UDisks2");
const QString BlockIface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString FilesystemIface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString PartitionIface = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString LoopIface = QStringLiteral("org.freedesktop.UDisks2.Loop");
const QString DriveIface = QStringLiteral("org.freedesktop.UDisks2.Drive");
// An object path property cannot be empty on D-Bus, so udisks2 uses "/" to say that there is no
// such object.
const QString NoObject = QStringLiteral("/");

// What one managed object offers: interface name -> its properties.
using Interfaces = QHash<QString, QVariantMap>;
using Objects = QHash<QString, Interfaces>;

// GetManagedObjects' a{oa{sa{sv}}}.
Objects readObjects(const QDBusArgument& arg)
{
    // Each begin call must be matched by its end call in the same nesting, or the read position no
    // longer fits the data. The outer map goes from object path to interfaces, the inner one from
    // interface name to properties.
    Objects objects;
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString name;
            QVariantMap properties;
            arg.beginMapEntry();
            arg >> name >> properties;
            arg.endMapEntry();
            interfaces.insert(name, properties);
        }
        arg.endMap();
        arg.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    arg.endMap();
    return objects;
}

// An "aay" property (mount points: bytes with a closing NUL).
QList<QByteArray> byteStrings(const QVariant& value)
{
    QList<QByteArray> out;
    // Qt leaves a nested type it has no registered conversion for as a QDBusArgument, which has to
    // be read element by element; otherwise the variant already holds the list.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QByteArray bytes;
            arg >> bytes;
            out.append(bytes);
        }
        arg.endArray();
    } else {
        out = value.value<QList<QByteArray>>();
    }
    // The closing NUL counts as part of a QByteArray, so without this cut "/media/p\0" would never
    // equal the "/media/p" it is compared with.
    for (QByteArray& bytes : out) {
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
    }
    return out;
}

QString objectPath(const QVariant& value)
{
    const QString path = value.value<QDBusObjectPath>().path();
    // A missing property gives an empty path, which is folded into NoObject so that callers have
    // one value to test.
    return path.isEmpty() ? NoObject : path;
}

SafeRemoval::Result resultOf(const QDBusError& error)
{
    const QString name = error.name();
    if (name == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy"))
        return SafeRemoval::Result::Busy;
    // The prefix test also takes in the longer names udisks2 has for this, such as
    // NotAuthorizedCanObtain and NotAuthorizedDismissed.
    if (name.startsWith(QLatin1String("org.freedesktop.UDisks2.Error.NotAuthorized"))
        || name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
        return SafeRemoval::Result::NotAuthorized;
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.NoServer")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
        return SafeRemoval::Result::NoUdisks;
    // A call that runs into its timeout comes back as a NoReply error and ends here too.
    return SafeRemoval::Result::Failed;
}

QString describe(const QDBusError& error) { return error.name() + QStringLiteral(": ") + error.message(); }

QDBusMessage udisksCall(const QString& object, const QString& iface, const QString& method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, object, iface, method);
    // GetManagedObjects takes no arguments, while Unmount, Delete and PowerOff each expect an
    // options map; a wrong signature would be refused.
    if (method != QLatin1String("GetManagedObjects"))
        message << QVariantMap();  // options: none
    // A desktop's authentication agent may ask the user for a password.
    message.setInteractiveAuthorizationAllowed(true);
    return message;
}
}  // namespace

SafeRemoval::SafeRemoval(QObject* parent)
    : QObject(parent)
{
}

SafeRemoval::~SafeRemoval()
{
    // The worker uses this object, so it must end before the members go. Destruction can therefore
    // wait as long as syncfs takes.
    if (m_flush.joinable())
        m_flush.join();
}

bool SafeRemoval::start(const QString& mountPoint, bool pinned)
{
    if (m_running)
        return false;
    m_running = true;
    m_pinned = pinned;
    // The mount point is later compared byte for byte with udisks2's list, so a trailing or
    // doubled slash has to go first.
    m_mountPoint = QDir::cleanPath(mountPoint);
    m_block.clear();
    m_loop.clear();
    m_drive.clear();
    m_log.clear();
    m_device = 0;
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // ends the program. The earlier worker has posted its result by now, so this wait is short.
    if (m_flush.joinable())
        m_flush.join();
    // Converted here so that the worker has a copy of its own and does not read m_mountPoint from
    // another thread.
    const QByteArray path = NativePath(m_mountPoint);
    // The flush may take as long as the write-back of everything still cached for the
    // volume: it runs beside the event loop and reports back as a queued call.
    m_flush = std::thread([this, path] {
        int error = 0;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
        } else {
            struct stat st {};
            // If fstat fails, m_device stays 0 and volumeFound() goes by the mount point alone.
            // The worker writes the field before it posts flushed(), and it is read only after
            // that.
            if (::fstat(fd, &st) == 0)
                m_device = st.st_dev;
            // errno is taken before close() can change it. The descriptor is closed before
            // flushed() is posted, since one still open on the volume would make the unmount fail
            // as busy.
            if (::syncfs(fd) != 0)
                error = errno;
            ::close(fd);
        }
        QMetaObject::invokeMethod(this, [this, error] { flushed(error); }, Qt::QueuedConnection);
    });
    return true;
}

void SafeRemoval::flushed(int error)
{
    if (error != 0) {
        end(Result::NotWritten, QStringLiteral("flushing %1 failed: %2")
                                .arg(m_mountPoint, QString::fromLocal8Bit(std::strerror(error))));
        return;
    }
    m_log = QStringLiteral("flushed %1").arg(m_mountPoint);
    // A pinned folder stops after the flush: it has no mount of its own, and looking further could
    // not find one to unmount.
    if (m_pinned) {
        end(Result::Written, m_log + QStringLiteral(" (a folder, not a volume of its own)"));
        return;
    }
    findVolume();
}

void SafeRemoval::call(const QDBusMessage& message, std::function<void(const QDBusMessage&)> then)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        end(Result::NoUdisks, m_log + QStringLiteral("; no system bus: ") + bus.lastError().message());
        return;
    }
    // The watcher is a child of this object, so if the object goes first, the watcher goes too and
    // 'then' is not run.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [then = std::move(then)](QDBusPendingCallWatcher* w) {
                // Deleted later because the watcher is still emitting the signal this lambda
                // handles.
                w->deleteLater();
                then(w->reply());
            });
}

void SafeRemoval::findVolume()
{
    call(udisksCall(Root, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                    QStringLiteral("GetManagedObjects")),
         [this](const QDBusMessage& reply) { volumeFound(reply); });
}

void SafeRemoval::volumeFound(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError error(reply);
        end(resultOf(error), m_log + QStringLiteral("; asking udisks2 for its volumes: ") + describe(error));
        return;
    }
    if (reply.arguments().isEmpty() || !reply.arguments().at(0).canConvert<QDBusArgument>()) {
        end(Result::Failed, m_log + QStringLiteral("; udisks2 sent no list of volumes"));
        return;
    }
    const Objects objects = readObjects(reply.arguments().at(0).value<QDBusArgument>());
    // Turned back into bytes, because udisks2 reports mount points as bytes and a name need not be
    // valid UTF-8.
    const QByteArray mountPoint = NativePath(m_mountPoint);
    // The block device whose file system is mounted exactly there. Its device number must
    // agree with the mounted folder's, so a folder over which something else has since
    // been mounted is never taken for it.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const Interfaces& interfaces = it.value();
        if (!interfaces.contains(BlockIface) || !interfaces.contains(FilesystemIface))
            continue;
        if (!byteStrings(interfaces[FilesystemIface].value(QStringLiteral("MountPoints"))).contains(mountPoint))
            continue;
        const QVariantMap& block = interfaces[BlockIface];
        const unsigned long long device = block.value(QStringLiteral("DeviceNumber")).toULongLong();
        // Zero on either side means the number is unknown and does not rule the object out. With
        // m_device 2049 and a reported 2065, the object is passed over even though its mount point
        // matches.
        if (m_device != 0 && device != 0 && device != m_device)
            continue;
        m_block = it.key();
        // A loop device, or a partition of one, is detached; a drive is powered off when
        // it can be.
        QString loop = interfaces.contains(LoopIface) ? m_block : QString();
        // A partition of a loop device has no Loop interface itself; its Table property names the
        // object that carries the partition table, and that one is detached if it is a loop.
        if (loop.isEmpty() && interfaces.contains(PartitionIface)) {
            const QString table = objectPath(interfaces[PartitionIface].value(QStringLiteral("Table")));
            if (objects.value(table).contains(LoopIface))
                loop = table;
        }
        m_loop = loop;
        const QString drive = objectPath(block.value(QStringLiteral("Drive")));
        // A loop takes precedence, so at most one of m_loop and m_drive is set. A missing drive,
        // interface or property reads as false, and the removal then ends with the unmount.
        if (m_loop.isEmpty() && drive != NoObject
            && objects.value(drive).value(DriveIface).value(QStringLiteral("CanPowerOff")).toBool())
            m_drive = drive;
        m_log += QStringLiteral("; udisks2 volume %1").arg(m_block);
        call(udisksCall(m_block, FilesystemIface, QStringLiteral("Unmount")),
             [this](const QDBusMessage& reply) { unmounted(reply); });
        return;
    }
    // Reached when no object passed the tests above. The flush has already succeeded, so the
    // result is Written and nothing is unmounted.
    end(Result::Written, m_log + QStringLiteral("; udisks2 does not manage this mount"));
}

void SafeRemoval::unmounted(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError error(reply);
        // Someone else unmounted it meanwhile: that is where this was going.
        if (error.name() != QLatin1String("org.freedesktop.UDisks2.Error.NotMounted")) {
            // Stops before the detach or power-off, so a volume that is still mounted does not
            // lose its device.
            end(resultOf(error), m_log + QStringLiteral("; unmount: ") + describe(error));
            return;
        }
    }
    m_log += QStringLiteral("; unmounted");
    // The targets were chosen in volumeFound(), before the unmount, so the object list is not
    // needed again here.
    if (!m_loop.isEmpty()) {
        call(udisksCall(m_loop, LoopIface, QStringLiteral("Delete")),
             [this](const QDBusMessage& reply) { detached(reply, QStringLiteral("loop device detached")); });
        return;
    }
    if (!m_drive.isEmpty()) {
        call(udisksCall(m_drive, DriveIface, QStringLiteral("PowerOff")),
             [this](const QDBusMessage& reply) { detached(reply, QStringLiteral("drive powered off")); });
        return;
    }
    end(Result::Removed, m_log);
}

void SafeRemoval::detached(const QDBusMessage& reply, const QString& what)
{
    // The volume is unmounted already, so its data is safe: a drive that cannot be powered
    // off or a loop that stays attached is told in the log, the removal still succeeded.
    if (reply.type() == QDBusMessage::ErrorMessage)
        m_log += QStringLiteral("; not %1: %2").arg(what, describe(QDBusError(reply)));
    else
        m_log += QStringLiteral("; ") + what;
    end(Result::Removed, m_log);
}

void SafeRemoval::end(Result result, const QString& detail)
{
    // Cleared before the signal, so a slot called directly already sees running() as false.
    m_running = false;
    emit finished(result, detail);
}
