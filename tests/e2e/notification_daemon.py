#!/usr/bin/python3
"""A minimal desktop notification service (org.freedesktop.Notifications) for tests.

Usage: notification_daemon.py LOGFILE
Owns the service's name on the session bus and appends one line per notification to
LOGFILE: "app_name|summary|body" (line breaks in the body as \\n). Prints "ready" once it
owns the name. NOTIFY_CAPABILITIES (comma-separated, default "body") is what it says it
can do: "body-markup" makes it a service that reads the body as markup.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.next_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        with open(self.log, "a", encoding="utf-8") as out:
            out.write("%s|%s|%s\n" % (app_name, summary, body.replace("\n", "\\n")))
        return dbus.UInt32(self.next_id)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return os.environ.get("NOTIFY_CAPABILITIES", "body").split(",")

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("test notifications", "tunewell tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Notifications(bus, sys.argv[1])
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
