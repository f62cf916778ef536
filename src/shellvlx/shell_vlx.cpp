#include "shellvlx/shell_vlx.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/program_paths.h"
#include "platform/registry_store.h"
#include "platform/single_instance.h"
#include "text/cp1252.h"

extern char** environ;

namespace {

using namespace plumeroc;

constexpr const char* kCaption = "Envoyer par e-mail";
constexpr const char* kHelp = "Un test d'extension du shell";
constexpr std::string_view kSendFiles = "FILETOSEND";
// The program's first argument when started for files: not a switch, so only the second counts.
constexpr const char* kStartWord = "rav";
constexpr const char* kInstalledProgram = "plumeroc";

std::string requestOf(const char* const* paths, size_t count) {
  std::string request(kSendFiles);
  for (size_t i = 0; i < count; ++i) {
    if (!paths[i]) continue;
    request += paths[i];
    request += '|';
  }
  return request;
}

// The program as its last run wrote it ("app", quoted), else the installed one.
std::string programPath(const platform::RegistryStore& registry) {
  std::string app = registry.read(platform::kProgramRegistryKey, "app").value_or("");
  if (app.size() >= 2 && app.front() == '"' && app.back() == '"') app = app.substr(1, app.size() - 2);
  if (app.empty() || ::access(platform::nativePath(app).c_str(), X_OK) != 0) return kInstalledProgram;
  return platform::nativePath(app).string();
}

// Starts the program in a session of its own and away from the caller's terminal or pipes, so that
// it outlives the file manager's command (a closed pipe would end it at its first message).
bool start(const std::string& program, const std::string& request) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copies{program, kStartWord, request};
  std::vector<char*> argv;
  for (auto& c : copies) argv.push_back(c.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* shellvlx_menu_caption(void) { return kCaption; }

__attribute__((visibility("default"))) const char* shellvlx_help_text(void) { return kHelp; }

__attribute__((visibility("default"))) size_t shellvlx_request(const char* const* paths, size_t count, char* buffer,
                                                                size_t size) {
  const std::string request = requestOf(paths, count);
  if (buffer && request.size() < size) std::memcpy(buffer, request.c_str(), request.size() + 1);
  return request.size();
}

__attribute__((visibility("default"))) int shellvlx_send_files(const char* const* paths, size_t count) {
  if (!paths || count == 0) return SHELLVLX_NOTHING;
  const std::string request = requestOf(paths, count);
  try {
    const platform::ProgramPaths programPaths = platform::currentProgramPaths();
    // The running program reads its requests in cp1252, as it reads its arguments.
    if (platform::handOverToRunningInstance(platform::instanceSocketPath(programPaths.programDir),
                                            text::utf8ToCp1252(request)))
      return SHELLVLX_HANDED_OVER;
    const auto registry = platform::RegistryStore::forProgramDirectory(programPaths.programDir);
    return start(programPath(registry), request) ? SHELLVLX_STARTED : SHELLVLX_FAILED;
  } catch (...) {
    return SHELLVLX_FAILED;  // nothing may leave a C interface
  }
}

}  // extern "C"
