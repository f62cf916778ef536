/*
 * Installs the per-user file-manager entries that run the shellvlx command. Each template from
 * action_files gets its command name swapped for the real path (shell-quoted, as a desktop Exec
 * line, or XML-escaped), and place() writes a file only when its content or permission bits
 * differ. Thunar's action is instead merged into the user's uca.xml by its unique-id, so
 * installing again replaces it rather than adding a copy.
 */
#include "platform/file_manager_actions.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "file_manager_action_files.h"
#include "platform/default_mail_client.h"
#include "platform/file_io.h"
#include "text/cp1252.h"

namespace plumeroc::platform {
namespace {

constexpr std::string_view kCommandName = "shellvlx";
constexpr std::string_view kThunarId = "plumeroc-send-by-mail";
// Cap for reading uca.xml (1 MiB); a larger file reads as nothing and the install throws before
// writing it.
constexpr std::size_t kUcaLimit = std::size_t{1} << 20;

// False, without throwing, when the status check fails; a link is followed to its target.
bool isExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// For sh, and for Thunar and Nemo, which split their commands as sh does (UTF-8).
std::string shellQuoted(std::string_view utf8) {
  // Wraps the text in single quotes and, at each quote inside, closes, escapes and reopens: a'b
  // becomes 'a'\''b'. No other character is special within single quotes.
  std::string quoted = "'";
  for (const char c : utf8) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else
      escaped += c;
  }
  return escaped;
}

// text with the command named after marker replaced by command.
std::string withCommand(std::string_view text, std::string_view marker, std::string_view command) {
  // Only the first occurrence of marker followed by the command name is changed, and the marker is
  // kept: with marker Exec=, a line Exec=shellvlx followed by arguments becomes Exec=, the
  // command, then the same arguments. A template without it is a programming error, hence
  // logic_error.
  const std::string named = std::string(marker) + std::string(kCommandName);
  const std::size_t at = text.find(named);
  if (at == std::string_view::npos) throw std::logic_error("an action without its command");
  return std::string(text.substr(0, at)) + std::string(marker) + std::string(command) +
         std::string(text.substr(at + named.size()));
}

// The <action> element of Thunar's action file, without the file's heading.
std::string_view thunarActionElement() {
  const std::string_view file = action_files::kThunarAction;
  const std::size_t start = file.find("<action>");
  const std::string_view close = "</action>";
  // From the first <action> through the end of the first </action>, leaving out the XML
  // declaration and the <actions> wrapper so that the element can be inserted into an existing
  // list.
  return file.substr(start, file.find(close) + close.size() - start);
}

// Writes content at path with mode when it is not there already; notes the path written.
void place(const std::filesystem::path& path, const std::string& content, unsigned mode,
           std::vector<std::string>& written) {
  const std::string file = fromNativePath(path);
  std::error_code error;
  const bool sameMode = (static_cast<unsigned>(std::filesystem::status(path, error).permissions()) & 0777) == mode;
  // The limit one byte above the expected size makes a longer file fail to read and count as
  // different, without loading all of it; the file is rewritten when either its content or its
  // mode is off.
  if (readFile(file, content.size() + 1) == content && sameMode) return;
  if (!ensureDirectory(fromNativePath(path.parent_path())))
    throw std::runtime_error("cannot make " + fromNativePath(path.parent_path()));
  writeFileAtomically(file, content, mode);
  written.push_back(file);
}

}  // namespace

std::optional<std::string> shellCommandPath(std::string_view programPath) {
  const std::filesystem::path beside = nativePath(programPath).parent_path() / std::string(kCommandName);
  if (isExecutableFile(beside)) return fromNativePath(beside);
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // Empty and relative PATH entries are skipped, so any path found is absolute; the first
    // executable match in PATH order wins.
    if (folder.empty() || folder.front() != '/') continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / std::string(kCommandName);
    if (isExecutableFile(candidate)) return fromNativePath(candidate);
  }
  return std::nullopt;
}

std::string withThunarAction(std::string_view uca, std::string_view action, std::string_view uniqueId) {
  if (uca.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + std::string(action) + "\n</actions>\n";
  const std::string id = "<unique-id>" + std::string(uniqueId) + "</unique-id>";
  if (const std::size_t idAt = uca.find(id); idAt != std::string_view::npos) {
    // The replaced span runs from the last <action> before the id to the first </action> after it,
    // so every other action stays byte for byte.
    const std::size_t start = uca.rfind("<action>", idAt);
    const std::string_view close = "</action>";
    const std::size_t end = uca.find(close, idAt);
    if (start == std::string_view::npos || end == std::string_view::npos)
      throw std::runtime_error("uca.xml: an action that is not whole");
    return std::string(uca.substr(0, start)) + std::string(action) + std::string(uca.substr(end + close.size()));
  }
  if (const std::size_t end = uca.rfind("</actions>"); end != std::string_view::npos)
    return std::string(uca.substr(0, end)) + std::string(action) + "\n" + std::string(uca.substr(end));
  // A self-closed <actions/> (10 characters) is opened into a pair that holds the action.
  if (const std::size_t empty = uca.rfind("<actions/>"); empty != std::string_view::npos)
    return std::string(uca.substr(0, empty)) + "<actions>\n" + std::string(action) + "\n</actions>" +
           std::string(uca.substr(empty + 10));
  throw std::runtime_error("uca.xml holds no <actions>");
}

std::vector<std::string> installFileManagerActions(std::string_view commandPath) {
  const std::string utf8 = text::cp1252ToUtf8(commandPath);
  // The path lands in line-based texts (a script line, desktop Exec= lines), where a line break
  // would split the command.
  if (utf8.find_first_of("\r\n") != std::string::npos) throw std::runtime_error("command path with a line break");
  const std::filesystem::path data = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
  const std::filesystem::path config = xdgBaseFolder("XDG_CONFIG_HOME", ".config");
  std::vector<std::string> written;

  place(data / "nautilus/scripts" / std::string(action_files::kNautilusName),
        withCommand(action_files::kNautilusScript, "exec ", shellQuoted(utf8)), 0755, written);
  place(data / "nemo/actions/plumeroc-send-by-mail.nemo_action",
        withCommand(action_files::kNemoAction, "Exec=", desktopExecLine(commandPath, {})), 0644, written);
  // Dolphin runs a user's service menu only when it may be executed.
  place(data / "kio/servicemenus/plumeroc-send-by-mail.desktop",
        withCommand(action_files::kDolphinServiceMenu, "Exec=", desktopExecLine(commandPath, {})), 0755, written);

  const std::filesystem::path uca = config / "Thunar/uca.xml";
  std::string current;
  // A missing uca.xml gives empty text, which withThunarAction turns into a new file; an existing
  // one that cannot be read stops the install before anything is written to it.
  if (fileExists(fromNativePath(uca))) {
    auto content = readFile(fromNativePath(uca), kUcaLimit);
    if (!content) throw std::runtime_error("cannot read " + fromNativePath(uca));
    current = std::move(*content);
  }
  // Shell-quoted first and then XML-escaped, since Thunar splits the command as sh does once the
  // XML is read.
  const std::string action = withCommand(thunarActionElement(), "<command>", xmlEscaped(shellQuoted(utf8)));
  const std::string merged = withThunarAction(current, action, kThunarId);
  // Skipped when the action is already exactly in place, so the user's file keeps its own mode.
  if (merged != current) place(uca, merged, 0644, written);
  return written;
}

}  // namespace plumeroc::platform
