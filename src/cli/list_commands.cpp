// list / status: the main window's tabs and lists as the program builds them at start-up (the
// same start-up code: the loading of every list, the database, the clean-up).
#include <iostream>
#include <memory>
#include <vector>

#include "app/application.h"
#include "cli/cli_command.h"
#include "cli/stderr_ui.h"
#include "platform/main_thread.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// The core as the program starts it, with what it runs on.
struct StartedCore {
  explicit StartedCore(const CliContext& ctx) : application(ctx.paths, ctx.files.keys, mainThread, ui) {}
  platform::HeadlessMainThread mainThread;
  StderrUi ui;
  app::Application application;
};

// The process ends right after a command: a core that served is never destroyed (nothing is
// saved at its end, no worker runs), so its lists and database lines, 100,000 of each in a large
// store, go back to the system with the process instead of being freed one by one. It stays
// reachable from here, so a leak checker does not count it.
void keepUntilExit(std::unique_ptr<StartedCore> core) {
  static auto* const served = new std::vector<std::unique_ptr<StartedCore>>;
  served->push_back(std::move(core));
}

// Runs the start-up of the main window and hands the loaded core to `use`.
template <typename Use>
void withStartedApplication(CliContext& ctx, Use use) {
  auto core = std::make_unique<StartedCore>(ctx);
  app::Application& application = core->application;
  application.create();
  application.show();
  for (const auto& line : application.log().attention()) printLine(std::cerr, line);
  use(application);
  keepUntilExit(std::move(core));
}

std::string rowLine(const app::ListRow& row) {
  std::string line = printableColumn(row.caption);
  line += '\t';
  line += std::to_string(row.icon);
  for (const auto& item : row.subItems) {
    line += '\t';
    line += printableColumn(item);
  }
  return line;
}

void list(CliContext& ctx, const Arguments& args) {
  if (args.size() > 1) throw UsageError("list takes at most one FOLDER");
  withStartedApplication(ctx, [&](app::Application& application) {
    const app::TabSet& tabs = application.presentation().tabs();
    if (args.empty()) {
      for (const auto& tab : tabs.tabs())
        if (tab.kind != app::TabKind::Information || tab.visible) printLine(ctx.out, tab.caption);
      return;
    }
    const app::Tab* tab = tabs.tabOfFolder(args[0]);
    if (!tab) throw CliError("Dossier inconnu : " + args[0]);
    for (const auto& row : tab->list->rows()) printLine(ctx.out, rowLine(row));
  });
}

void status(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("status takes no argument");
  withStartedApplication(ctx, [&](app::Application& application) {
    for (const auto& row : application.presentation().tabs().accountSummary().rows()) {
      std::string line = printableColumn(row.caption);
      for (const auto& item : row.subItems) line += '\t' + printableColumn(item);
      printLine(ctx.out, line);
    }
    const app::InformationTexts& info = application.presentation().information();
    for (const auto* text : {&info.headers, &info.tabs, &info.slowdown, &info.openMails}) printLine(ctx.out, *text);
  });
}

}  // namespace

std::vector<Command> listCommands() {
  return {
      {"list", "[FOLDER]",
       "starts as the program does and prints each tab's caption; with FOLDER (an account folder name, a user "
       "folder's directory name or FAVORIS) the rows of its list: caption, icon number and the other columns, "
       "separated by tabs",
       list},
      {"status", "", "starts as the program does and prints the account summary and the information tab's texts",
       status},
  };
}

}  // namespace plumeroc::cli
