/*
 * Runs one server operation without a window. The core is created and shown as the program starts
 * it, the caller's start function launches the work on a TransferOperations, and the headless main
 * thread is served until the operations are idle. Log lines are printed as the activity log
 * reports them, and each failed account's summary row goes to stderr. The log observer is removed
 * and the operations destroyed before the optional server listing is printed and the application
 * closed. A failed account becomes a CliError only after close has run.
 */
#include "cli/server_operation.h"

#include <chrono>
#include <iostream>

#include "cli/stderr_ui.h"
#include "platform/connectivity.h"
#include "platform/main_thread.h"

namespace plumeroc::cli {
namespace {

// Reports online on every call, so the online test never holds back a command the user typed.
class AlwaysOnline final : public platform::Connectivity {
 public:
  bool online() override { return true; }
};

}  // namespace

platform::Connectivity& alwaysOnline() {
  // Function-local static: built once on first call and kept for the whole process, so the
  // returned reference stays valid for every caller.
  static AlwaysOnline online;
  return online;
}

void runServerOperation(CliContext& ctx, bool printListing, bool needsAccounts, const ServerOperationStart& start,
                        std::ostream& logLines) {
  platform::HeadlessMainThread mainThread;
  StderrUi ui;
  app::Application application(ctx.paths, ctx.files.keys, mainThread, ui);
  application.create();
  application.show();
  if (needsAccounts && application.config().configuration().accounts.empty())
    throw CliError("Aucun compte n'est configur\xE9");

  // Each new line goes to the front of the log.
  const int logObserver = application.log().subscribe([&](app::ActivityLog::Change change) {
    // The observer is called on every kind of change; only LogLine changes print, and only the
    // newest line, which the log keeps at the front. The empty test guards front().
    if (change == app::ActivityLog::Change::LogLine && !application.log().lines().empty())
      printLine(logLines, application.log().lines().front());
  });

  // The core reads certificats.txt; a certificate that is not there is asked about and refused.
  const app::TransferOperations::Options options{{}, platform::GroupCommit::Flush::Auto};
  bool failed = false;
  {
    // Scoped so the operations are destroyed before the log observer is removed and before the
    // listing and close.
    app::TransferOperations operations(application, mainThread, ui, alwaysOnline(), options);
    start(application, operations);
    while (!operations.idle()) mainThread.runFor(std::chrono::milliseconds(200));
    // Tasks still posted to the main thread when the idle loop ends are run here, before reap.
    mainThread.runPending();
    operations.reap();
    for (const std::size_t i : operations.models().failedAccounts) {
      const auto& summary = application.presentation().tabs().accountSummary();
      // A failed index is checked against the summary's row count before any cell is read; an
      // index past the end prints nothing.
      if (i < summary.size())
        printLine(std::cerr, std::string(summary.cell(i, 0)) + " " + std::string(summary.cell(i, 1)) + " : " +
                                 std::string(summary.cell(i, 2)));
    }
    // Taken while the operations still exist; the error waits until after close.
    failed = !operations.models().failedAccounts.empty();
  }
  application.log().unsubscribe(logObserver);
  if (printListing) {
    printLine(ctx.out, "--");
    for (const auto& row : application.presentation().tabs().serverListing().rows()) {
      std::string line = printableColumn(row.caption);
      for (const auto& item : row.subItems) line += '\t' + printableColumn(item);
      printLine(ctx.out, line);
    }
  }
  application.close();
  // Thrown after close, so the close-time saving still happens when an account failed.
  if (failed) throw CliError("Un compte n'a pas pu \xEAtre joint");
}

}  // namespace plumeroc::cli
