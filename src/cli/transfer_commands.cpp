// check / retrieve / send / delete: the server operations without windows, through the same
// core, starters and threads as the desktop program. The log lines are printed as they come;
// the dialogs take their defaults (the download question its count-down's answers, no junk
// assistant, no new password).
#include <chrono>
#include <iostream>

#include "app/application.h"
#include "app/transfer_operations.h"
#include "app/ui_callbacks.h"
#include "cli/cli_command.h"
#include "cli/server_operation.h"
#include "net/trusted_certificates.h"
#include "platform/connectivity.h"
#include "platform/main_thread.h"

namespace plumeroc::cli {
namespace {

// DATE SIZE pairs; a date text holds a blank, so it may come as two words ("dd/mm/yyyy hh:mm:ss").
void datesAndSizes(const Arguments& args, std::size_t from, std::vector<std::string>& dates,
                   std::vector<std::string>& sizes) {
  // Works on a copy of the words from index `from`, so one parser serves both retrieve (after
  // --selected) and delete (from the start).
  std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(from), args.end());
  std::size_t i = 0;
  while (i < words.size()) {
    std::string date = words[i++];
    // A date word without a blank, followed by a word holding ':', is joined to it. Example:
    // "dd/mm/yyyy" "hh:mm:ss" "1234" give the date "dd/mm/yyyy hh:mm:ss" and the size "1234". A
    // date passed as one quoted argument with its blank is taken whole.
    if (date.find(' ') == std::string::npos && i < words.size() && words[i].find(':') != std::string::npos)
      date += " " + words[i++];
    // A date with nothing after it has no size, for example an odd number of words without a time.
    if (i >= words.size()) throw UsageError("each DATE needs its SIZE");
    const std::string& size = words[i++];
    // SIZE must be digits only; it stays a string and is passed on unchanged.
    if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("SIZE must be a number of bytes: " + size);
    dates.push_back(std::move(date));
    sizes.push_back(size);
  }
  // dates and sizes grow together, so both vectors always have the same length; at least one pair
  // is required.
  if (dates.empty()) throw UsageError("give at least one DATE SIZE");
}

void check(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("check takes no argument");
  // check alone prints the server listing; it needs an account and writes the log to standard
  // output.
  runServerOperation(ctx, true, true, [](app::Application&, app::TransferOperations& ops) { ops.check(); }, ctx.out);
}

void retrieve(CliContext& ctx, const Arguments& args) {
  // --selected must be the first word; every word after it belongs to DATE SIZE pairs.
  if (!args.empty() && args[0] == "--selected") {
    std::vector<std::string> dates, sizes;
    datesAndSizes(args, 1, dates, sizes);
    runServerOperation(ctx, false, true, [&](app::Application&, app::TransferOperations& ops) {
      // The vectors are moved into the call; the start function is called once.
      ops.retrieveMatching(std::move(dates), std::move(sizes));
    }, ctx.out);
    return;
  }
  const Options opts(args, {"--account"}, {});
  const std::string* account = opts.value("--account");
  std::size_t index = 0;
  if (account) {
    // The account index counts from 0 and must be digits only; its range is checked only once the
    // core has loaded the configuration.
    if (account->empty() || account->find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("--account takes an account index");
    index = std::stoul(*account);
  }
  runServerOperation(ctx, false, true, [&](app::Application& application, app::TransferOperations& ops) {
    // Without --account every account is retrieved; returning the void call ends the lambda.
    if (!account) return ops.retrieveAll();
    if (index >= application.config().configuration().accounts.size()) throw CliError("Compte inconnu : " + *account);
    ops.retrieveAccount(index);
  }, ctx.out);
}

// send needs no configured account, so needsAccounts is false.
void send(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--item"}, {});
  const std::string* item = opts.value("--item");
  runServerOperation(ctx, false, false, [&](app::Application&, app::TransferOperations& ops) {
    if (!item) return ops.send();
    // The item's existence is checked inside the start function, once the core is running, and its
    // CliError leaves from there.
    if (!platform::fileExists(*item)) throw CliError("Fichier introuvable : " + *item);
    ops.sendItem(*item);
  }, ctx.out);
}

// delete takes DATE SIZE pairs from the first word, with no leading option.
void remove(CliContext& ctx, const Arguments& args) {
  std::vector<std::string> dates, sizes;
  datesAndSizes(args, 0, dates, sizes);
  runServerOperation(ctx, false, true, [&](app::Application&, app::TransferOperations& ops) {
    ops.deleteMatching(std::move(dates), std::move(sizes));
  }, ctx.out);
}

}  // namespace

// Each entry gives the command words, the usage text, the help text and the handler.
std::vector<Command> transferCommands() {
  return {
      {"check", "",
       "checks every account's server as the program does, prints the log lines as they come, then \"--\" and "
       "the messages waiting on the servers, one per line, nine columns separated by tabs; exit 1 when an "
       "account could not be reached",
       check},
      {"retrieve", "[--account N] [--selected DATE SIZE ...]",
       "downloads and stores the messages of every account (or of account N, or only those of the given date "
       "text \"dd/mm/yyyy hh:mm:ss\" and size); the download question takes its default answers",
       retrieve},
      {"send", "[--item PATH]", "sends the outbox (or one of its \".mail\" items)", send},
      {"delete", "DATE SIZE ...", "deletes on the servers the messages of those date texts and sizes", remove},
  };
}

}  // namespace plumeroc::cli
