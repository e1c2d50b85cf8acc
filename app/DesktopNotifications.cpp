#include "app/DesktopNotifications.h"

#include "app/Version.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QVariantMap>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

bool DesktopNotificationsAvailable()
{
    // Only a session bus that is there: with none, the bus library would try to start one
    // for the display, which would outlive Tunewell.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/bus")).exists()))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon->isServiceRegistered(Service).value())
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(Service);
}

bool SendDesktopNotification(const QString& summary, const QString& body)
{
    if (!DesktopNotificationsAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    QVariantMap hints;
    // Lets the desktop file the message under Tunewell's own entry.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(TUNEWELL_APP_ID));
    call << QStringLiteral("Tunewell")        // app_name
         << quint32(0)                         // replaces_id: a new notification
         << QStringLiteral(TUNEWELL_APP_ID)    // app_icon: the installed icon's name
         << summary << body
         << QStringList()                      // actions: none
         << hints
         << qint32(-1);                        // expire_timeout: the desktop's default
    return QDBusConnection::sessionBus().send(call);
}
