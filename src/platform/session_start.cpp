/*
 * Manages the XDG autostart entry. One path function feeds three others: a check that reads the
 * entry, a writer that builds the entry so the program starts with "reduce", and a remover. The
 * check and the remover treat a config folder that cannot be found as false. The writer passes
 * that error, and any write failure, on to its caller.
 */
#include "platform/session_start.h"

#include <stdexcept>

#include "platform/default_mail_client.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::platform {

std::string sessionStartEntryPath() {
  return fromNativePath(xdgBaseFolder("XDG_CONFIG_HOME", ".config") / "autostart" / std::string(kDesktopEntryName));
}

bool startsWithSession() {
  std::string path;
  try {
    path = sessionStartEntryPath();
  } catch (const std::runtime_error&) {
    return false;
  }
  // The entry is read up to 64 KiB; a missing or unreadable file counts as not starting.
  const auto content = readFile(path, std::size_t{1} << 16);
  if (!content) return false;
  bool runs = false, hidden = false;
  for (const std::string& line : text::splitLines(*content)) {
    // A bare "Exec=" with nothing after it runs nothing, so it does not count.
    runs = runs || (line.starts_with("Exec=") && line.size() > 5);
    hidden = hidden || line == "Hidden=true";
  }
  return runs && !hidden;
}

void startWithSession(std::string_view programPath) {
  const std::string path = sessionStartEntryPath();
  if (!ensureDirectory(path.substr(0, path.rfind('/'))))
    throw std::runtime_error("cannot make the autostart folder");
  writeFileAtomically(path,
                      "[Desktop Entry]\nType=Application\nName=Plumeroc\nExec=" + desktopExecLine(programPath, "reduce") +
                          "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n",
                      0644);
}

bool stopStartingWithSession() {
  try {
    return removeFile(sessionStartEntryPath());
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace plumeroc::platform
