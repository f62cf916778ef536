// accounts list / add / remove, with the program's own editing rules.
#include <algorithm>
#include <iostream>

#include "cli/cli_command.h"
#include "config/accounts.h"
#include "platform/file_io.h"
#include "text/cp1252.h"

namespace plumeroc::cli {
namespace {

// Each account becomes one line: its display fields joined by tabs, with no header. An empty
// account list prints nothing.
void accountsList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("accounts list takes no argument");
  for (const auto& account : loadEditableConfiguration(ctx).accounts) {
    std::string line;
    for (const auto& field : account.displayFields()) {
      if (!line.empty()) line += '\t';
      line += field;
    }
    printLine(ctx.out, line);
  }
}

// Accepts one to five decimal digits whose value is 1 to 65535. The length test runs before
// std::stoi, so stoi never sees a value too large for int. "0" and "65536" are refused, and
// "00025" is accepted as 25.
bool isPort(const std::string& port) {
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const int n = std::stoi(port);
  return n >= 1 && n <= 65535;
}

void accountsAdd(CliContext& ctx, const Arguments& args) {
  // A --oauth2 word anywhere among the arguments sends the whole command to the OAuth2 path, which
  // parses its own options.
  if (std::find(args.begin(), args.end(), "--oauth2") != args.end()) return accountsAddOAuth2(ctx, args);
  const Options opts(args, {"--server", "--port", "--user", "--password", "--name"}, {"--imap", "--ssl"});
  config::Account account;
  account.server = opts.required("--server");
  account.user = opts.required("--user");
  account.password = opts.required("--password");
  if (account.password == "-") {
    // Read from standard input so that the password stays out of the process list.
    std::string line;
    std::getline(std::cin, line);
    // A trailing carriage return from a CRLF line is dropped. The line read is taken as UTF-8 and
    // stored in cp1252 like every core text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    account.password = text::utf8ToCp1252(line);
  }
  account.protocol = opts.flag("--imap") ? config::MailProtocol::Imap : config::MailProtocol::Pop3;
  // Without --port, the port is the default of the protocol chosen just above, so --imap gets the
  // IMAP default. A given port and a default port both go through isPort.
  account.port = opts.value("--port") ? *opts.value("--port") : std::string(config::defaultPort(account.isImap()));
  if (!isPort(account.port)) throw CliError("Port incorrect : " + account.port);
  if (opts.value("--name")) account.name = *opts.value("--name");
  account.secure = opts.flag("--ssl");

  auto configuration = loadEditableConfiguration(ctx);
  // addAccount returns a refusal text when it declines the account. That text becomes the
  // command's error, and nothing is saved.
  if (const auto refusal = config::addAccount(configuration.accounts, std::move(account)))
    throw CliError(std::string(*refusal));
  saveAccountList(ctx, configuration);
}

void accountsRemove(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("accounts remove takes INDEX");
  auto configuration = loadEditableConfiguration(ctx);
  const std::string& index = args[0];
  // Allowing at most nine digits keeps std::stoul from overflowing, and the digit test keeps it
  // from throwing. The index counts from 0 and must be below the account count: with 3 accounts,
  // "2" is the last one and "3" is refused.
  if (index.empty() || index.size() > 9 || index.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(index) >= configuration.accounts.size())
    throw CliError("Compte introuvable : " + index);
  config::removeAccount(configuration.accounts, std::stoul(index));
  saveAccountList(ctx, configuration);
}

}  // namespace

std::vector<Command> accountCommands() {
  return {
      {"accounts list", "", "one account per line, its nine fields separated by tabs", accountsList},
      {"accounts add", "--server S [--port P] --user U --password W|- [--name NAME] [--imap] [--ssl]",
       "adds an account (--password - reads it from standard input)", accountsAdd},
      {"accounts add", "--oauth2 PROVIDER --user ADDRESS [--pop3] [--smtp] [--name NAME]",
       "signs in at the OAuth2 provider (prints the address to open in a browser, waits for its answer) and "
       "adds the account on the provider's IMAP server (POP3 with --pop3; --smtp: its SMTP server sends)",
       accountsAdd},
      {"accounts remove", "INDEX", "removes the account at INDEX (from 0)", accountsRemove},
  };
}

}  // namespace plumeroc::cli
