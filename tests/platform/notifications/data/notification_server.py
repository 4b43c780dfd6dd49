#!/usr/bin/env python3
"""A stand-in desktop notification server for tests: owns org.freedesktop.Notifications on the
session bus of DBUS_SESSION_BUS_ADDRESS, writes each notification it is sent to LOG as one JSON line,
and, with --click, answers each one that offers the "default" action by invoking it, as a player's
click would. Writes READY_FILE once the name is owned.

    notification_server.py LOG READY_FILE [--click]
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log, click):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.click = click
        self.last_id = 0

    @dbus.service.method(IFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(IFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "solitaire tests", "1.0", "1.2")

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        self.last_id += 1
        nid = self.last_id
        with open(self.log, "a") as out:
            out.write(json.dumps({"id": nid, "app": str(app_name), "summary": str(summary),
                                  "body": str(body), "actions": [str(a) for a in actions]}) + "\n")
        if self.click and "default" in [str(a) for a in actions[0::2]]:
            GLib.timeout_add(50, self._click, nid)
        return dbus.UInt32(nid)

    def _click(self, nid):
        self.ActionInvoked(dbus.UInt32(nid), "default")
        self.NotificationClosed(dbus.UInt32(nid), dbus.UInt32(2))
        return False

    @dbus.service.method(IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.NotificationClosed(nid, dbus.UInt32(3))

    @dbus.service.signal(IFACE, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(IFACE, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


def main():
    log, ready = sys.argv[1], sys.argv[2]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(IFACE, bus, do_not_queue=True)
    server = Server(bus, log, "--click" in sys.argv[3:])
    with open(ready, "w") as out:
        out.write("ready\n")
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    main()
