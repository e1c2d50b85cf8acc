#include "app/DesktopNotifications.h"

#include "app/Version.h"
#include "core/PlainText.h"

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

namespace {
// Whether the service reads a body as markup ("body-markup" among its capabilities). It
// then gets the text escaped, so a file name shows as typed; one that takes the body as
// it is gets it unchanged, or it would show the escapes. Asked briefly: a service that
// does not answer in time is taken to read markup, the safe side.
bool readsBodyAsMarkup()
{
    constexpr int AnswerMs = 500;
    const QDBusMessage ask = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities = QDBusConnection::sessionBus().call(ask, QDBus::Block, AnswerMs);
    return !capabilities.isValid() || capabilities.value().contains(QStringLiteral("body-markup"));
}
}  // namespace

bool SendDesktopNotification(const QString& summary, const QString& text)
{
    if (!DesktopNotificationsAvailable())
        return false;
    const QString body = readsBodyAsMarkup() ? NotificationBody(text) : text;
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
