// spam list / block-sender / block-title / whitelist: the anti-spam lists (antispam.dat,
// Whitelist.ovt), added to as the anti-spam window's "&Ajouter" does.
#include "cli/cli_command.h"
#include "filtering/antispam_lists.h"
#include "platform/file_io.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

filtering::AntispamLists loadLists(CliContext& ctx) {
  filtering::AntispamLists lists;
  filtering::loadAntispamLists(ctx.files.dataDir, lists);
  return lists;
}

void spamList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("spam list takes no argument");
  const auto lists = loadLists(ctx);
  const std::pair<std::string_view, const text::MatchList*> groups[] = {
      {"sender", &lists.blockedSenders}, {"title", &lists.blockedTitles}, {"whitelist", &lists.whitelist}};
  for (const auto& [kind, list] : groups)
    for (const auto& entry : list->items()) printLine(ctx.out, std::string(kind) + '\t' + entry);
}

// "&Ajouter": the text goes to the top of its list when it is not blank.
void addEntry(CliContext& ctx, const Arguments& args, text::MatchList filtering::AntispamLists::*list) {
  if (args.size() != 1) throw UsageError("takes one TEXT");
  if (text::trim(args[0]).empty()) throw CliError("Texte vide : rien n'est ajout\xE9");
  auto lists = loadLists(ctx);
  (lists.*list).insertFront(args[0]);
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  filtering::saveAntispamLists(ctx.files.dataDir, lists);
}

void blockSender(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::blockedSenders); }
void blockTitle(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::blockedTitles); }
void whitelist(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::whitelist); }

}  // namespace

std::vector<Command> spamCommands() {
  return {
      {"spam list", "", "the blocked senders, blocked titles and whitelist, one entry per line after its kind",
       spamList},
      {"spam block-sender", "TEXT", "blocks the senders whose text holds TEXT", blockSender},
      {"spam block-title", "TEXT", "blocks the messages whose subject holds TEXT", blockTitle},
      {"spam whitelist", "TEXT", "adds TEXT to the whitelist", whitelist},
  };
}

}  // namespace plumeroc::cli
