#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus).
// Messages sent through it stay in the desktop's own history of notifications.
#include <QString>

// Whether the session bus has the service, running or ready to be started on demand.
bool DesktopNotificationsAvailable();
// Sends one notification from Tunewell; false when the service is not there. 'text' is
// shown as typed, also by a service that reads markup. The call does not wait for the
// service's answer to the notification itself.
bool SendDesktopNotification(const QString& summary, const QString& text);
