// shell install-actions: "Envoyer par e-mail" in the user's file managers, for a program that the
// package did not install (the package puts them in the system's folders already).
#include <filesystem>

#include "cli/cli_command.h"
#include "platform/file_io.h"
#include "platform/file_manager_actions.h"

namespace plumeroc::cli {
namespace {

void installActions(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("shell install-actions takes no argument");
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto command = platform::shellCommandPath(error ? std::string() : platform::fromNativePath(self));
  if (!command) throw CliError("La commande shellvlx est introuvable (ni \xE0 c\xF4t\xE9 du programme ni dans PATH)");
  try {
    const auto written = platform::installFileManagerActions(*command);
    for (const std::string& path : written) printLine(ctx.out, path);
    if (written.empty()) printLine(ctx.out, "Les actions sont d\xE9j\xE0 en place");
  } catch (const std::runtime_error& e) {
    throw CliError(std::string("Installation des actions impossible : ") + e.what());
  }
}

}  // namespace

std::vector<Command> shellCommands() {
  return {{"shell install-actions", "",
           "adds \"Envoyer par e-mail\" (shellvlx) to the user's Nautilus, Thunar, Nemo and Dolphin; "
           "the user's own Thunar actions are kept",
           installActions}};
}

}  // namespace plumeroc::cli
