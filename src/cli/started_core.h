#pragma once
// The core as the program starts it (the main window's start-up: configuration, database, every
// list), for the commands that act on what the lists show.
#include <functional>

#include "app/application.h"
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

}  // namespace plumeroc::cli
