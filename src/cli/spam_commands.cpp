// spam list / block-sender / block-title / whitelist: the anti-spam lists (antispam.dat,
// Whitelist.ovt), added to as the anti-spam window's "&Ajouter" does; spam update: the download of
// updated lists; spam recover: set-aside spam moved back into a folder.
#include <ctime>

#include "app/antispam_texts.h"
#include "app/spam_list_update.h"
#include "app/spam_recovery.h"
#include "cli/cli_command.h"
#include "cli/started_core.h"
#include "filtering/antispam_lists.h"
#include "net/net_error.h"
#include "net/trusted_certificates.h"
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
  auto lists = loadLists(ctx);
  if (!filtering::addTypedEntry(lists.*list, args[0])) throw CliError("Texte vide : rien n'est ajout\xE9");
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  filtering::saveAntispamLists(ctx.files.dataDir, lists);
}

void blockSender(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::blockedSenders); }
void blockTitle(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::blockedTitles); }
void whitelist(CliContext& ctx, const Arguments& args) { addEntry(ctx, args, &filtering::AntispamLists::whitelist); }

// The download page's button: the three files from the base address (the first update server
// unless --base names another, used as typed), the page's lines printed, then the merge saved.
void update(CliContext& ctx, const Arguments& args) {
  const Options options(args, {"--base"}, {});
  const std::string* typed = options.value("--base");
  const std::string base = typed ? *typed : std::string(app::kSpamListServers[0]);
  net::HttpOptions http;
  http.connection.trusted = std::make_shared<net::TrustedCertificates>(
      net::TrustedCertificates::load(ctx.files.path(net::kTrustedCertificatesFile)));
  const auto print = [&ctx](std::string_view line) { printLine(ctx.out, line); };
  app::SpamListFiles files;
  try {
    files = app::downloadSpamLists(base, http, print);
  } catch (const net::NetError& e) {
    throw CliError(std::string(app::texts::kUpdateFailed) + e.what());
  }
  auto lists = loadLists(ctx);
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  app::mergeSpamLists(lists, ctx.files.dataDir, files, std::time(nullptr), print);
}

// "Récupération" of one set-aside message into an account's or a user folder's folder.
void recover(CliContext& ctx, const Arguments& args) {
  if (args.empty() || args[0].starts_with("--")) throw UsageError("spam recover takes PATH --to FOLDER [--whitelist]");
  const std::string message = messageArgument(ctx, args[0]);
  const Options options(Arguments(args.begin() + 1, args.end()), {"--to"}, {"--whitelist"});
  const std::string& folder = options.required("--to");
  if (!platform::fileExists(message)) throw CliError("Message introuvable : " + message);
  runMoveCommand(ctx, [&](app::Application& application) {
    return app::recoveryRequest(application, folder, {message}, options.flag("--whitelist"));
  });
}

}  // namespace

std::vector<Command> spamCommands() {
  return {
      {"spam list", "", "the blocked senders, blocked titles and whitelist, one entry per line after its kind",
       spamList},
      {"spam block-sender", "TEXT", "blocks the senders whose text holds TEXT", blockSender},
      {"spam block-title", "TEXT", "blocks the messages whose subject holds TEXT", blockTitle},
      {"spam whitelist", "TEXT", "adds TEXT to the whitelist", whitelist},
      {"spam update", "[--base URL]",
       "downloads URL + mail.spam, titre.spam and texte.spam (URL: the first update server unless given) and merges "
       "new senders and titles into the lists",
       update},
      {"spam recover", "PATH --to FOLDER [--whitelist]",
       "moves a message set aside as spam (PATH in SPAM/) into an account's or a user folder's folder; --whitelist "
       "adds its sender's address to the whitelist",
       recover},
  };
}

}  // namespace plumeroc::cli
