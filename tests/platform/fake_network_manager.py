#!/usr/bin/python3
"""A NetworkManager on a private bus for the dial-up tests: fake_network_manager.py ADDRESS LOG.

Profiles "Box" (active from the start), "Modem", "Panne" and "Caf\u00e9". "Modem" comes up
1.5 seconds after its activation, once the registered secret agent gave its "gsm" password;
"Panne" goes down with "login failed". Every call the client makes is written to LOG, one line
each. "ready" on standard output once the name is owned."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NM = "org.freedesktop.NetworkManager"
ACTIVE = NM + ".Connection.Active"
ACTIVATED, DEACTIVATED = 2, 4
LOGIN_FAILED, USER_DISCONNECTED = 10, 2

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])
log = open(sys.argv[2], "a", encoding="utf-8", buffering=1)


class Profile(dbus.service.Object):
    def __init__(self, number, name):
        self.path = "/org/freedesktop/NetworkManager/Settings/%d" % number
        self.name = name
        super().__init__(bus, self.path)

    @dbus.service.method(NM + ".Settings.Connection", out_signature="a{sa{sv}}")
    def GetSettings(self):
        return {"connection": {"type": dbus.String("gsm", variant_level=1), "id": dbus.String(self.name, variant_level=1)},
                "gsm": {"apn": dbus.String("internet", variant_level=1)}}


class Active(dbus.service.Object):
    count = 0

    def __init__(self, profile, state):
        Active.count += 1
        self.path = "/org/freedesktop/NetworkManager/ActiveConnection/%d" % Active.count
        self.profile = profile
        self.state = state
        super().__init__(bus, self.path)

    def change(self, state, reason):
        self.state = state
        self.StateChanged(dbus.UInt32(state), dbus.UInt32(reason))

    @dbus.service.signal(ACTIVE, signature="uu")
    def StateChanged(self, state, reason):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return {"Id": dbus.String(self.profile.name), "State": dbus.UInt32(self.state),
                "Connection": dbus.ObjectPath(self.profile.path)}[name]


profiles = [Profile(i, name) for i, name in enumerate(["Box", "Modem", "Panne", "Caf\u00e9"])]
actives = [Active(profiles[0], ACTIVATED)]
agents = []


class Settings(dbus.service.Object):
    @dbus.service.method(NM + ".Settings", out_signature="ao")
    def ListConnections(self):
        log.write("list\n")
        return [dbus.ObjectPath(p.path) for p in profiles]


class AgentManager(dbus.service.Object):
    @dbus.service.method(NM + ".AgentManager", in_signature="s", sender_keyword="sender")
    def Register(self, identifier, sender):
        log.write("agent %s\n" % identifier)
        agents.append(sender)


class Manager(dbus.service.Object):
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name != "ActiveConnections":
            raise dbus.exceptions.DBusException("unknown property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return dbus.Array([dbus.ObjectPath(a.path) for a in actives], signature="o")

    @dbus.service.method(NM, in_signature="ooo", out_signature="o")
    def ActivateConnection(self, connection, device, specific):
        profile = next(p for p in profiles if p.path == connection)
        log.write("activate %s\n" % profile.name)
        active = Active(profile, 1)
        actives.append(active)
        if profile.name == "Panne":
            GLib.timeout_add(300, lambda: active.change(DEACTIVATED, LOGIN_FAILED) or actives.remove(active))
        else:
            GLib.timeout_add(1500, lambda: self.askSecrets(profile, active) and False)
        return dbus.ObjectPath(active.path)

    def askSecrets(self, profile, active):
        if not agents:
            active.change(ACTIVATED, 1)
            return True

        def answered(secrets):
            log.write("secrets %s\n" % secrets["gsm"]["password"])
            active.change(ACTIVATED, 1)

        def refused(error):
            log.write("refused %s\n" % error.get_dbus_name())
            active.change(DEACTIVATED, 9)

        agent = bus.get_object(agents[-1], "/org/freedesktop/NetworkManager/SecretAgent")
        agent.GetSecrets({"connection": {"id": dbus.String(profile.name, variant_level=1)}},
                         dbus.ObjectPath(profile.path), "gsm", dbus.Array([], signature="s"), dbus.UInt32(1),
                         dbus_interface=NM + ".SecretAgent", reply_handler=answered, error_handler=refused)
        # Another profile's secrets are refused.
        agent.GetSecrets({}, dbus.ObjectPath(profiles[0].path), "gsm", dbus.Array([], signature="s"), dbus.UInt32(1),
                         dbus_interface=NM + ".SecretAgent", reply_handler=lambda s: log.write("leaked\n"),
                         error_handler=lambda e: log.write("other refused\n"))
        return True

    @dbus.service.method(NM, in_signature="o")
    def DeactivateConnection(self, path):
        active = next(a for a in actives if a.path == path)
        log.write("deactivate %s\n" % active.profile.name)
        actives.remove(active)
        active.change(DEACTIVATED, USER_DISCONNECTED)


Manager(bus, "/org/freedesktop/NetworkManager")
Settings(bus, "/org/freedesktop/NetworkManager/Settings")
AgentManager(bus, "/org/freedesktop/NetworkManager/AgentManager")
name = dbus.service.BusName(NM, bus)
print("ready", flush=True)
GLib.MainLoop().run()
