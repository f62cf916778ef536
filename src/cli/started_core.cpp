#include "cli/started_core.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// The process ends right after a command: a core that served is never destroyed (nothing is
// saved at its end, no worker runs), so its lists and database lines, 100,000 of each in a large
// store, go back to the system with the process instead of being freed one by one. It stays
// reachable from here, so a leak checker does not count it.
void keepUntilExit(std::unique_ptr<StartedCore> core) {
  static auto* const served = new std::vector<std::unique_ptr<StartedCore>>;
  served->push_back(std::move(core));
}

}  // namespace

void withStartedCore(CliContext& ctx, const std::function<void(StartedCore&)>& use) {
  auto core = std::make_unique<StartedCore>(ctx);
  app::Application& application = core->application;
  application.create();
  application.show();
  for (const auto& line : application.log().attention()) printLine(std::cerr, line);
  use(*core);
  keepUntilExit(std::move(core));
}

std::string messageArgument(const CliContext& ctx, const std::string& argument) {
  if (!text::endsWithIgnoreCase(argument, store::kContainerExtension))
    throw UsageError("the path must end with " + std::string(store::kContainerExtension) + ": " + argument);
  const std::string path = platform::fromNativePath(std::filesystem::absolute(platform::nativePath(argument)).lexically_normal());
  if (!text::startsWithIgnoreCase(path, ctx.paths.dataDir) || path.find("/../") != std::string::npos)
    throw CliError("Le message n'est pas dans le dossier des donn\xE9""es : " + argument);
  return path;
}

void saveCatalog(CliContext& ctx, app::Application& application) {
  application.storedMail().catalog().saveChanges(ctx.files.path(store::kDatabaseFileName));
}

void runMoveCommand(CliContext& ctx, const std::function<app::MoveRequest(app::Application&)>& make) {
  bool failed = false;
  withStartedCore(ctx, [&](StartedCore& core) {
    std::vector<app::MoveOutcome> outcomes;
    try {
      outcomes = app::runMoves(core.application, core.mainThread, make(core.application));
    } catch (const std::invalid_argument& e) {
      throw CliError(e.what());
    }
    for (const auto& outcome : outcomes) {
      if (!outcome.error.empty()) {
        printLine(std::cerr, outcome.error);
        failed = true;
      } else if (!outcome.to.empty()) {
        printLine(ctx.out, outcome.to);
      }
    }
    saveCatalog(ctx, core.application);
  });
  if (failed) throw CliError("Certains messages n'ont pas pu \xEAtre d\xE9plac\xE9s");
}

void runMoveCommand(CliContext& ctx, app::MoveRequest request) {
  runMoveCommand(ctx, [&request](app::Application&) { return std::move(request); });
}

}  // namespace plumeroc::cli
