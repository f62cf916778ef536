// plumeroc-cli: the program's headless companion. It works on the same data directory as the
// desktop program ($PLUMEROC_HOME honoured) through the same core code.
#include <exception>
#include <iostream>
#include <sstream>
#include <system_error>

#include "cli/cli_command.h"
#include "config/scramble.h"
#include "text/cp1252.h"

namespace {

using namespace plumeroc;

// Groups are joined in this order, and main runs the first entry whose words match, so an earlier
// entry wins over a later one with the same words.
std::vector<cli::Command> allCommands() {
  std::vector<cli::Command> commands;
  for (auto group : {cli::configCommands, cli::accountCommands, cli::discoverCommands, cli::contactsCommands, cli::spamCommands,
                     cli::rulesCommands, cli::templateCommands, cli::agendaCommands, cli::probeCommands, cli::storeCommands,
                     cli::dbCommands, cli::importCommands, cli::settingsImportCommands, cli::listCommands, cli::messageCommands,
                     cli::transferCommands, cli::imapCommands, cli::composeCommands, cli::signatureCommands, cli::secureCommands,
                     cli::maintenanceCommands, cli::serviceCommands,
                     cli::dialUpCommands, cli::shellCommands, cli::webconsoleCommands}) {
    auto more = group();
    commands.insert(commands.end(), more.begin(), more.end());
  }
  return commands;
}

void printHelp(std::ostream& out, const std::vector<cli::Command>& commands) {
  out << "Usage: plumeroc-cli COMMAND [ARGUMENTS]\n\n"
         "Works on the data directory of the current user under $PLUMEROC_HOME\n"
         "(default: $XDG_DATA_HOME/plumeroc or ~/.local/share/plumeroc).\n\nCommands:\n";
  for (const auto& c : commands) {
    // The words, then the usage when there is one, on one line; the help follows on its own
    // indented line.
    std::string words = "  " + std::string(c.words);
    if (!c.usage.empty()) words += ' ' + std::string(c.usage);
    cli::printLine(out, words);
    cli::printLine(out, "      " + std::string(c.help));
  }
}

// Number of leading arguments that spell the command's words, or 0.
std::size_t matchWords(const cli::Command& command, const std::vector<std::string>& args) {
  // Splits the command's words on whitespace and compares them one by one with the leading
  // arguments. "imap folders" against "imap folders 2" gives 2; against "imap" alone it gives 0,
  // since the second word has no argument.
  std::istringstream words{std::string(command.words)};
  std::size_t n = 0;
  for (std::string w; words >> w; ++n)
    if (n >= args.size() || args[n] != w) return 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const auto commands = allCommands();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    printHelp(std::cout, commands);
    return 0;
  }
  for (const auto& command : commands) {
    const std::size_t used = matchWords(command, args);
    if (used == 0) continue;
    cli::Arguments rest;
    // Only the arguments after the command words are converted from UTF-8 to cp1252; the words
    // themselves are compared as typed.
    for (std::size_t i = used; i < args.size(); ++i) rest.push_back(text::utf8ToCp1252(args[i]));
    try {
      // The paths are found inside the try, so a failure there is reported like any other error.
      const auto paths = platform::currentProgramPaths();
      cli::CliContext context{paths, {paths.dataDir, paths.userFolder,
                                      config::ScrambleKeys::forProgramDirectory(paths.programDir)},
                              std::cout};
      command.run(context, rest);
      std::cout.flush();
      // Status 1 when standard output ended in a failed state after the flush, even if the command
      // itself succeeded.
      return std::cout ? 0 : 1;
    } catch (const cli::UsageError& e) {
      cli::printLine(std::cerr, "plumeroc-cli: " + std::string(e.what()));
      cli::printLine(std::cerr, "Usage: plumeroc-cli " + std::string(command.words) + ' ' + std::string(command.usage));
      return 2;
    } catch (const cli::CliError& e) {
      cli::printLine(std::cerr, e.what());
      return 1;
    } catch (const std::exception& e) {
      std::cerr << "plumeroc-cli: " << cli::exceptionText(e) << '\n';
      return 1;
    }
  }
  // No command's words matched the leading arguments.
  std::cerr << "plumeroc-cli: unknown command: " << args[0] << "\n(plumeroc-cli help lists the commands)\n";
  return 2;
}
