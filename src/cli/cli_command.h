#pragma once
// The frame every plumeroc-cli command fits in: what a command gets, how it reports.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "platform/program_paths.h"

namespace plumeroc::cli {

// A refused or failed command: the message (cp1252, like every core text) goes to stderr in UTF-8
// and the exit status is 1.
struct CliError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Wrong words on the command line (cp1252, as the arguments are): the message and the usage go to
// stderr, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CliContext {
  platform::ProgramPaths paths;
  config::ConfigFiles files;
  std::ostream& out;
};

// Arguments after the command words, converted to cp1252.
using Arguments = std::vector<std::string>;

struct Command {
  std::string_view words;  // "accounts add"
  std::string_view usage;  // what follows the words in the help
  std::string_view help;
  void (*run)(CliContext& context, const Arguments& arguments);
};

// Each group of commands lives in its own file.
std::vector<Command> configCommands();
std::vector<Command> accountCommands();
std::vector<Command> discoverCommands();
// accounts add --oauth2 (oauth_commands.cpp).
void accountsAddOAuth2(CliContext& context, const Arguments& arguments);
std::vector<Command> contactsCommands();
std::vector<Command> spamCommands();
std::vector<Command> rulesCommands();
std::vector<Command> templateCommands();
std::vector<Command> agendaCommands();
std::vector<Command> probeCommands();
std::vector<Command> importCommands();
std::vector<Command> settingsImportCommands();
std::vector<Command> storeCommands();
std::vector<Command> dbCommands();
std::vector<Command> listCommands();
std::vector<Command> messageCommands();
std::vector<Command> transferCommands();
std::vector<Command> imapCommands();
std::vector<Command> composeCommands();
std::vector<Command> secureCommands();
std::vector<Command> signatureCommands();
std::vector<Command> maintenanceCommands();
std::vector<Command> serviceCommands();
std::vector<Command> dialUpCommands();
std::vector<Command> shellCommands();
std::vector<Command> webconsoleCommands();

// The configuration as the program would load it. Before the program's first start (no conf.ini)
// it would read no account; the commands that change the account list still read an existing
// confpop3.ini so that they never overwrite it.
config::Configuration loadEditableConfiguration(CliContext& ctx);
// Saves the accounts; a first conf.ini with the start-up values is written beside them, as the
// settings window does, so that the program reads the accounts at its next start.
void saveAccountList(CliContext& ctx, config::Configuration& configuration);

// Writes cp1252 text to a UTF-8 stream. Every line the commands print goes through here.
void printLine(std::ostream& out, std::string_view cp1252);
// The UTF-8 form of any other exception's message.
std::string exceptionText(const std::exception& e);
// A text file named on the command line, as the program's texts are (cp1252): UTF-8, what text
// files mostly are today, is converted, other bytes are kept. CliError when it cannot be read.
std::string readTextFile(const std::string& path, std::size_t maxBytes);
// A value for a tab-separated output line: its own tabs become blanks.
std::string printableColumn(std::string_view value);

// Options of the form --name VALUE and flags --name; anything else is a usage error.
class Options {
 public:
  Options(const Arguments& arguments, const std::vector<std::string_view>& valued,
          const std::vector<std::string_view>& flags);
  const std::string* value(std::string_view name) const;
  const std::string& required(std::string_view name) const;
  // Every value of an option given more than once, in order.
  std::vector<std::string> values(std::string_view name) const;
  bool flag(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> flags_;
};

}  // namespace plumeroc::cli
