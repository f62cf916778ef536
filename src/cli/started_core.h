#pragma once
// The core as the program starts it (the main window's start-up: configuration, database, every
// list), for the commands that act on what the lists show.
#include <functional>

#include "app/application.h"
#include "app/message_moves.h"
#include "cli/cli_command.h"
#include "cli/stderr_ui.h"
#include "platform/main_thread.h"

namespace plumeroc::cli {

struct StartedCore {
  explicit StartedCore(const CliContext& ctx) : application(ctx.paths, ctx.files.keys, mainThread, ui) {}
  platform::HeadlessMainThread mainThread;
  StderrUi ui;
  app::Application application;
};

// Runs the start-up of the main window and hands the loaded core to `use`. The log's attention
// lines go to stderr first.
void withStartedCore(CliContext& ctx, const std::function<void(StartedCore&)>& use);

// A message named on the command line: a container inside the data directory, as an absolute
// path (the message's identity in the catalogue).
std::string messageArgument(const CliContext& ctx, const std::string& argument);
// database.OVT written when the catalogue changed.
void saveCatalog(CliContext& ctx, app::Application& application);
// Runs the mover on the request `make` gives for the started core (std::invalid_argument from it
// or the mover is the command's error); prints each new container path; a failed message goes to
// stderr and makes the command fail once the others are done.
void runMoveCommand(CliContext& ctx, const std::function<app::MoveRequest(app::Application&)>& make);
void runMoveCommand(CliContext& ctx, app::MoveRequest request);

}  // namespace plumeroc::cli
