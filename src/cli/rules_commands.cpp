// rules list / add: the filter rules (rule.ovt). Adding a rule does what creating it in the rule
// dialog and closing the filtering assistant do: a user-folder rule whose folder is new gets its
// user folder.
#include "cli/cli_command.h"
#include "config/user_folders.h"
#include "filtering/filter_rules.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

std::string fieldWord(const std::string& field) {
  return field == "0" ? "sender" : field == "1" ? "subject" : field;
}
std::string kindWord(const std::string& kind) { return kind == "0" ? "folder" : kind == "1" ? "archive" : kind; }

void rulesList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("rules list takes no argument");
  for (const auto& r : filtering::loadRules(ctx.files.path("rule.ovt")))
    printLine(ctx.out, r.name + '\t' + r.match + '\t' + fieldWord(r.field) + '\t' + r.target + '\t' + kindWord(r.kind));
}

void rulesAdd(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--name", "--match", "--field", "--target"}, {"--archive"});
  const std::string& field = opts.required("--field");
  if (field != "sender" && field != "subject") throw UsageError("--field takes sender or subject");
  const bool archive = opts.flag("--archive");
  filtering::FilterRule rule;
  rule.name = filtering::ruleNameFromField(opts.required("--name"));
  rule.match = opts.required("--match");
  rule.field = field == "sender" ? "0" : "1";
  rule.target = filtering::ruleTargetFromField(opts.required("--target"), !archive);
  rule.kind = archive ? "1" : "0";

  const std::string rulePath = ctx.files.path("rule.ovt");
  auto rules = filtering::loadRules(rulePath);
  if (const auto refusal = filtering::createRule(rules, rule)) {
    if (*refusal == filtering::RuleRefusal::NoMatch) throw CliError("Le texte \xE0 rechercher est vide");
    throw CliError(std::string(filtering::refusalMessage(*refusal)));
  }
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);

  config::Configuration configuration;
  const bool confIni = config::loadConfiguration(ctx.files, configuration).confIniFound;
  // Before the program's first start the folders are not read with the rest; never overwrite them.
  if (!confIni && platform::fileExists(ctx.files.path("dossier.ini")))
    configuration.folders = config::loadUserFolders(ctx.files.path("dossier.ini"), ctx.files.keys.folders);
  if (filtering::addMissingRuleFolders(rules, configuration.folders, configuration.accounts)) {
    if (!confIni) config::saveSettingsFile(ctx.files, configuration.settings);
    config::saveUserFolders(ctx.files.path("dossier.ini"), ctx.files.keys.folders, configuration.folders);
  }
  filtering::saveRules(rulePath, rules);
}

}  // namespace

std::vector<Command> rulesCommands() {
  return {
      {"rules list", "", "one rule per line: name, match, field, target, folder or archive (tabs)", rulesList},
      {"rules add", "--name N --match M --field sender|subject --target T [--archive]",
       "adds a filter rule; without --archive the target is a user folder, created when new", rulesAdd},
  };
}

}  // namespace plumeroc::cli
