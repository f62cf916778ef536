#pragma once
// Starting the program with the desktop session: an XDG autostart entry "plumeroc.desktop" in
// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart) that starts it with "reduce", so that it
// begins hidden in the tray. Session managers that follow the XDG autostart rules (GNOME, KDE,
// Xfce, LXQt, ...) run it at log-in.
#include <string>
#include <string_view>

namespace plumeroc::platform {

// The entry's path (cp1252); throws std::runtime_error when no folder can be found.
std::string sessionStartEntryPath();

// True when the entry is there, runs something and is not switched off (Hidden=true).
bool startsWithSession();

// Writes the entry for the program at programPath (cp1252). Throws std::runtime_error or
// std::system_error when it cannot be written.
void startWithSession(std::string_view programPath);

// Removes the entry; false when it could not be removed (a missing entry counts as removed).
bool stopStartingWithSession();

}  // namespace plumeroc::platform
