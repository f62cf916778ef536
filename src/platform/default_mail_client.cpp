/*
 * Registers the program as the desktop's mailto handler. It writes a desktop entry under the XDG
 * data folder, then edits mimeapps.list under the XDG config folder so that this entry is the
 * default for the mailto scheme. withDefaultApplication does the edit on the text in memory.
 * setUserDefaultApplication reads the file, applies the edit and writes the result atomically only
 * when it differs, so registering again leaves an unchanged file alone.
 */
#include "platform/default_mail_client.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/file_io.h"
#include "text/cp1252.h"

namespace plumeroc::platform {
namespace {

// readFile refuses a larger mimeapps.list, so the registration throws rather than rewriting such a
// file.
constexpr std::size_t kMimeappsLimit = std::size_t{1} << 20;

}  // namespace

std::filesystem::path xdgBaseFolder(const char* variable, const char* fallback) {
  // Only an absolute value counts; an empty or relative variable falls back to HOME.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') throw std::runtime_error(std::string("no ") + variable + " and no HOME");
  return std::filesystem::path(home) / fallback;
}

std::string desktopExecLine(std::string_view programPath, std::string_view arguments) {
  const std::string utf8 = text::cp1252ToUtf8(programPath);
  // A line break would end the Exec key early, since the entry is made of key=value lines.
  if (utf8.find_first_of("\r\n") != std::string::npos) throw std::runtime_error("program path with a line break");
  // Inside the quotes: ", `, $ and \ take a backslash; then the value, being a string, doubles
  // every backslash; a field code's % is written %%.
  std::string quoted = "\"";
  for (const char c : utf8) {
    // So a '$' is written as two backslashes plus the '$', and a '\' becomes four backslashes in
    // all.
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The arguments follow the closing quote unescaped, so field codes in them such as %u stay
  // active.
  if (!arguments.empty()) quoted += " " + std::string(arguments);
  return quoted;
}

std::string withDefaultApplication(std::string_view mimeapps, std::string_view mimeType, std::string_view entry) {
  const std::string line = std::string(mimeType) + "=" + std::string(entry);
  std::string out;
  bool inGroup = false, done = false;
  std::size_t start = 0;
  while (start < mimeapps.size()) {
    std::size_t end = mimeapps.find('\n', start);
    if (end == std::string_view::npos) end = mimeapps.size();
    const std::string_view original = mimeapps.substr(start, end - start);
    start = end + 1;
    // Lines are kept as they were; the comparisons leave out a CR line end.
    std::string_view current = original;
    while (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    if (current.starts_with('[')) {
      if (inGroup && !done) {
        out += line + "\n";
        done = true;
      }
      inGroup = current == "[Default Applications]";
      out += std::string(original) + "\n";
      if (inGroup && !done) {
        out += line + "\n";
        done = true;
      }
      continue;
    }
    // The group's former choice for the type goes; the new one stands at the group's top.
    if (inGroup) {
      // The key is compared with trailing spaces removed, so a line like x-scheme-handler/mailto =
      // old.desktop is dropped too. A line without '=' is kept.
      const std::size_t equals = current.find('=');
      std::string_view key = current.substr(0, equals);
      while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
      if (equals != std::string_view::npos && key == mimeType) continue;
    }
    out += std::string(original) + "\n";
  }
  // When the group was never found it is appended, after a blank line if the list had content. An
  // empty list becomes just the group header and the line.
  if (!done) {
    if (!out.empty()) out += "\n";
    out += "[Default Applications]\n" + line + "\n";
  }
  return out;
}

void setUserDefaultApplication(std::string_view mimeType, std::string_view entry) {
  const std::filesystem::path config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
  const std::string mimeappsPath = fromNativePath(config / "mimeapps.list");
  std::string current;
  // Reading comes before any folder is made, so an unreadable or oversized existing list throws
  // before anything is written.
  if (fileExists(mimeappsPath)) {
    auto content = readFile(mimeappsPath, kMimeappsLimit);
    if (!content) throw std::runtime_error("cannot read " + mimeappsPath);
    current = std::move(*content);
  }
  if (!ensureDirectory(fromNativePath(config))) throw std::runtime_error("cannot make " + fromNativePath(config));
  const std::string changed = withDefaultApplication(current, mimeType, entry);
  // A second run yields the same text, because the former line is dropped and the new one is put
  // back at the same place; nothing is rewritten then.
  if (changed != current) writeFileAtomically(mimeappsPath, changed, 0644);
}

void registerDefaultMailClient(std::string_view programPath) {
  const std::filesystem::path applications = xdgBaseFolder("XDG_DATA_HOME", ".local/share") / "applications";
  const std::string entryPath = fromNativePath(applications / std::string(kDesktopEntryName));
  // %u is the desktop entry field code for a single URL, here the mailto link.
  const std::string entry = "[Desktop Entry]\nType=Application\nName=Plumeroc\nExec=" +
                            desktopExecLine(programPath, "-reduce %u") +
                            "\nMimeType=" + std::string(kMailtoMimeType) +
                            ";\nCategories=Network;Email;\nTerminal=false\nNoDisplay=true\n";
  if (!ensureDirectory(fromNativePath(applications)))
    throw std::runtime_error("cannot make the folders of the desktop entry");
  // The association below is made only once this entry file is in place.
  writeFileAtomically(entryPath, entry, 0644);
  setUserDefaultApplication(kMailtoMimeType, kDesktopEntryName);
}

}  // namespace plumeroc::platform
