// list / status: the main window's tabs and lists as the program builds them at start-up (the
// same start-up code: the loading of every list, the database, the clean-up).

#include "app/application.h"
#include "cli/cli_command.h"
#include "cli/started_core.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// Starts the core as the program does and hands only its Application to the callback.
template <typename Use>
void withStartedApplication(CliContext& ctx, Use use) {
  withStartedCore(ctx, [&](StartedCore& core) { use(core.application); });
}

// The caption, then the icon number, then each sub-item, separated by tabs; only the texts pass
// through printableColumn.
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
    // A name no tab belongs to is an error, not an empty list.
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
    // Always four lines, in this order: headers, tabs, slowdown, open mails.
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
