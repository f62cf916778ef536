/*
 * Builds the text of a shared-mime-info definition and a desktop entry for message files, and
 * installs both under the XDG data folder. registerMessageFileType() makes the two folders, writes
 * each file only when its text differs from what is there, then makes the entry the user's default
 * for the type. It runs update-mime-database only when the definition itself was rewritten. The
 * runner is a parameter so the external program can be replaced; the one-argument overload passes
 * runProgram.
 */
#include "platform/message_file_type.h"

#include <stdexcept>

#include "platform/connectivity.h"
#include "platform/default_mail_client.h"
#include "platform/file_io.h"

namespace plumeroc::platform {
namespace {

// Writes the file when its text differs; tells whether it did.
bool writeWhenChanged(const std::string& path, const std::string& content) {
  if (readFile(path, content.size() + 1) == content) return false;
  // Mode 0644 leaves the file readable by every user, as the desktop's MIME and entry readers
  // need.
  writeFileAtomically(path, content, 0644);
  return true;
}

}  // namespace

std::string messageMimeTypeDefinition() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + std::string(kMessageMimeType) + "\">\n"
         "    <comment>Mail de Plumeroc</comment>\n"
         "    <generic-icon name=\"message\"/>\n"
         "    <glob pattern=\"*.pvlx\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string messageDesktopEntry(std::string_view programPath) {
  // %f is the desktop-entry field code for one file; NoDisplay keeps the entry out of menus, and
  // the MimeType list ends with the ';' separator.
  return "[Desktop Entry]\nType=Application\nName=Plumeroc\nComment=Mail de Plumeroc\nExec=" +
         desktopExecLine(programPath, "%f") + "\nMimeType=" + std::string(kMessageMimeType) +
         ";\nIcon=plumeroc\nTerminal=false\nNoDisplay=true\n";
}

void registerMessageFileType(std::string_view programPath, const ProgramRunner& runner) {
  const std::filesystem::path data = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
  const std::filesystem::path packages = data / "mime" / "packages";
  const std::filesystem::path applications = data / "applications";
  for (const auto& folder : {packages, applications})
    if (!ensureDirectory(fromNativePath(folder))) throw std::runtime_error("cannot make " + fromNativePath(folder));

  // Only the definition's change is kept; a rewritten desktop entry alone never runs the updater.
  const bool typeChanged = writeWhenChanged(fromNativePath(packages / "plumeroc.xml"), messageMimeTypeDefinition());
  writeWhenChanged(fromNativePath(applications / std::string(kMessageEntryName)), messageDesktopEntry(programPath));
  // The default application is set on every call, whether or not either file changed.
  setUserDefaultApplication(kMessageMimeType, kMessageEntryName);
  // The runner's result is discarded.
  if (typeChanged) runner({"update-mime-database", (data / "mime").string()});
}

void registerMessageFileType(std::string_view programPath) { registerMessageFileType(programPath, runProgram); }

}  // namespace plumeroc::platform
