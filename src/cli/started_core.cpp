#include "cli/started_core.h"

#include <iostream>
#include <memory>
#include <vector>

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

}  // namespace plumeroc::cli
