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
#include "net/trusted_certificates.h"
#include "platform/connectivity.h"
#include "platform/main_thread.h"

namespace plumeroc::cli {
namespace {

class HeadlessUi final : public app::UiCallbacks {
 public:
  app::Answer ask(std::string_view caption, std::string_view text, app::MessageIcon, app::MessageButtons) override {
    inform(caption, text, app::MessageIcon::None);
    return app::Answer::No;
  }
  void inform(std::string_view caption, std::string_view text, app::MessageIcon) override {
    printLine(std::cerr, std::string(caption) + " : " + std::string(text));
  }
};

// The online test is the timers' business; a command the user typed always runs.
class AlwaysOnline final : public platform::Connectivity {
 public:
  bool online() override { return true; }
};

// Starts the core as the program does, runs `start` on the operations, serves the threads until
// they end, then saves what the close of the window saves. Exit status 1 when an account failed.
template <typename Start>
void runOperation(CliContext& ctx, bool printListing, Start start) {
  platform::HeadlessMainThread mainThread;
  HeadlessUi ui;
  app::Application application(ctx.paths, ctx.files.keys, mainThread, ui);
  application.create();
  application.show();
  if (application.configuration().accounts.empty()) throw CliError("Aucun compte n'est configur\xE9");

  // Each new line goes to the front of the log.
  const int logObserver = application.log().subscribe([&](app::ActivityLog::Change change) {
    if (change == app::ActivityLog::Change::LogLine && !application.log().lines().empty())
      printLine(ctx.out, application.log().lines().front());
  });

  app::TransferOperations::Options options{{}, platform::GroupCommit::Flush::Auto};
  options.connection.trusted = std::make_shared<net::TrustedCertificates>(
      net::TrustedCertificates::load(ctx.files.path(net::kTrustedCertificatesFile)));
  AlwaysOnline online;
  bool failed = false;
  {
    app::TransferOperations operations(application, mainThread, ui, online, options);
    start(application, operations);
    while (!operations.idle()) mainThread.runFor(std::chrono::milliseconds(200));
    mainThread.runPending();
    operations.reap();
    for (const std::size_t i : operations.models().failedAccounts) {
      const auto& summary = application.tabs().accountSummary();
      if (i < summary.size())
        printLine(std::cerr, std::string(summary.cell(i, 0)) + " " + std::string(summary.cell(i, 1)) + " : " +
                                 std::string(summary.cell(i, 2)));
    }
    failed = !operations.models().failedAccounts.empty();
  }
  application.log().unsubscribe(logObserver);
  if (printListing) {
    printLine(ctx.out, "--");
    for (const auto& row : application.tabs().serverListing().rows()) {
      std::string line = printableColumn(row.caption);
      for (const auto& item : row.subItems) line += '\t' + printableColumn(item);
      printLine(ctx.out, line);
    }
  }
  application.close();
  if (failed) throw CliError("Un compte n'a pas pu \xEAtre joint");
}

// DATE SIZE pairs; a date text holds a blank, so it may come as two words ("dd/mm/yyyy hh:mm:ss").
void datesAndSizes(const Arguments& args, std::size_t from, std::vector<std::string>& dates,
                   std::vector<std::string>& sizes) {
  std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(from), args.end());
  std::size_t i = 0;
  while (i < words.size()) {
    std::string date = words[i++];
    if (date.find(' ') == std::string::npos && i < words.size() && words[i].find(':') != std::string::npos)
      date += " " + words[i++];
    if (i >= words.size()) throw UsageError("each DATE needs its SIZE");
    const std::string& size = words[i++];
    if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("SIZE must be a number of bytes: " + size);
    dates.push_back(std::move(date));
    sizes.push_back(size);
  }
  if (dates.empty()) throw UsageError("give at least one DATE SIZE");
}

void check(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("check takes no argument");
  runOperation(ctx, true, [](app::Application&, app::TransferOperations& ops) { ops.check(); });
}

void retrieve(CliContext& ctx, const Arguments& args) {
  if (!args.empty() && args[0] == "--selected") {
    std::vector<std::string> dates, sizes;
    datesAndSizes(args, 1, dates, sizes);
    runOperation(ctx, false, [&](app::Application&, app::TransferOperations& ops) {
      ops.retrieveMatching(std::move(dates), std::move(sizes));
    });
    return;
  }
  const Options opts(args, {"--account"}, {});
  const std::string* account = opts.value("--account");
  std::size_t index = 0;
  if (account) {
    if (account->empty() || account->find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("--account takes an account index");
    index = std::stoul(*account);
  }
  runOperation(ctx, false, [&](app::Application& application, app::TransferOperations& ops) {
    if (!account) return ops.retrieveAll();
    if (index >= application.configuration().accounts.size()) throw CliError("Compte inconnu : " + *account);
    ops.retrieveAccount(index);
  });
}

void send(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--item"}, {});
  const std::string* item = opts.value("--item");
  runOperation(ctx, false, [&](app::Application&, app::TransferOperations& ops) {
    if (!item) return ops.send();
    if (!platform::fileExists(*item)) throw CliError("Fichier introuvable : " + *item);
    ops.sendItem(*item);
  });
}

void remove(CliContext& ctx, const Arguments& args) {
  std::vector<std::string> dates, sizes;
  datesAndSizes(args, 0, dates, sizes);
  runOperation(ctx, false, [&](app::Application&, app::TransferOperations& ops) {
    ops.deleteMatching(std::move(dates), std::move(sizes));
  });
}

}  // namespace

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
