#pragma once
// A server operation run from the command line through the same core, starters and threads as
// the desktop program: the core started as the program starts it, the threads served until they
// end, then what the window's close saves. The log lines are printed as they come; the dialogs
// take their defaults (the download question its count-down's answers, no junk assistant, no new
// password). CliError (exit 1) when an account failed.
#include <functional>
#include <ostream>

#include "app/application.h"
#include "app/transfer_operations.h"
#include "cli/cli_command.h"
#include "platform/connectivity.h"

namespace plumeroc::cli {

// The online test is the timers' business; a command the user typed always runs.
platform::Connectivity& alwaysOnline();

using ServerOperationStart = std::function<void(app::Application&, app::TransferOperations&)>;

// printListing: after the operation, "--" and the server listing; needsAccounts: refused when no
// account is configured (a check or a retrieval; sending needs none); logLines: where the log
// lines go (standard output, or standard error when the output is something else).
void runServerOperation(CliContext& ctx, bool printListing, bool needsAccounts, const ServerOperationStart& start,
                        std::ostream& logLines);

}  // namespace plumeroc::cli
