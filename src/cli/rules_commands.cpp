// rules list / add / modify / remove: the filter rules (rule.ovt). Adding or changing a rule does
// what the rule dialog and closing the filtering assistant do: a user-folder rule whose folder is
// new gets its user folder.
#include <optional>

#include "cli/cli_command.h"
#include "config/user_folders.h"
#include "filtering/filter_rules.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

// Turns the stored field code into a word for display: "0" gives sender, "1" gives subject, and
// anything else is shown as stored.
std::string fieldWord(const std::string& field) {
  return field == "0" ? "sender" : field == "1" ? "subject" : field;
}
// Same mapping for the rule kind: "0" gives folder, "1" gives archive, and other values are left
// unchanged.
std::string kindWord(const std::string& kind) { return kind == "0" ? "folder" : kind == "1" ? "archive" : kind; }

// The inverse of fieldWord for input; only the two words are accepted.
std::string fieldCode(const std::string& word) {
  if (word != "sender" && word != "subject") throw UsageError("--field takes sender or subject");
  return word == "sender" ? "0" : "1";
}

// INDEX as rules list shows the rules, from 0.
std::size_t ruleIndex(const std::string& index, const filtering::RuleList& rules) {
  // Accepts only 1 to 9 digits naming an existing rule, and the length bound keeps stoul in range.
  // For example, with 3 rules "2" gives 2, while "3" and "-1" are refused.
  if (index.empty() || index.size() > 9 || index.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(index) >= rules.size())
    throw CliError("R\xE8gle introuvable : " + index);
  return std::stoul(index);
}

// Does nothing when there is no refusal; an empty match has its own message, and every other
// refusal uses refusalMessage.
void refuse(const std::optional<filtering::RuleRefusal>& refusal) {
  if (!refusal) return;
  if (*refusal == filtering::RuleRefusal::NoMatch) throw CliError("Le texte \xE0 rechercher est vide");
  throw CliError(std::string(filtering::refusalMessage(*refusal)));
}

// rule.ovt written, after the user folders that user-folder rules need.
void saveWithFolders(CliContext& ctx, const filtering::RuleList& rules) {
  // The data directory must exist before any file below is written.
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);

  // The configuration is loaded so that the accounts and the current user folders are known to
  // addMissingRuleFolders.
  config::Configuration configuration;
  const bool confIni = config::loadConfiguration(ctx.files, configuration).confIniFound;
  // Before the program's first start the folders are not read with the rest; never overwrite them.
  if (!confIni && platform::fileExists(ctx.files.path("dossier.ini")))
    configuration.folders = config::loadUserFolders(ctx.files.path("dossier.ini"), ctx.files.keys.folders);
  // The folder file is written only when a rule needed a new folder, and the settings file too
  // when confIniFound was false.
  if (filtering::addMissingRuleFolders(rules, configuration.folders, configuration.accounts)) {
    if (!confIni) config::saveSettingsFile(ctx.files, configuration.settings);
    config::saveUserFolders(ctx.files.path("dossier.ini"), ctx.files.keys.folders, configuration.folders);
  }
  // The rules are saved last, after the folders they need have been written.
  filtering::saveRules(ctx.files.path("rule.ovt"), rules);
}

void rulesList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("rules list takes no argument");
  // One line per rule, tab separated, with the field and the kind turned into words.
  for (const auto& r : filtering::loadRules(ctx.files.path("rule.ovt")))
    printLine(ctx.out, r.name + '\t' + r.match + '\t' + fieldWord(r.field) + '\t' + r.target + '\t' + kindWord(r.kind));
}

void rulesAdd(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--name", "--match", "--field", "--target"}, {"--archive"});
  // The field word is checked before the other options are read.
  const std::string field = fieldCode(opts.required("--field"));
  const bool archive = opts.flag("--archive");
  filtering::FilterRule rule;
  rule.name = filtering::ruleNameFromField(opts.required("--name"));
  rule.match = opts.required("--match");
  rule.field = field;
  // The second argument is true for folder rules and false for archive rules.
  rule.target = filtering::ruleTargetFromField(opts.required("--target"), !archive);
  // "1" marks an archive rule and "0" a folder rule, matching kindWord.
  rule.kind = archive ? "1" : "0";

  auto rules = filtering::loadRules(ctx.files.path("rule.ovt"));
  // A refusal from createRule stops the command before anything is saved.
  refuse(filtering::createRule(rules, rule));
  saveWithFolders(ctx, rules);
}

// "rules modify INDEX": what the rule dialog changes (all but the name); the options not given
// stay as they were.
void rulesModify(CliContext& ctx, const Arguments& args) {
  // The index must come first; only the arguments after it are parsed as options.
  if (args.empty()) throw UsageError("rules modify takes INDEX");
  const Options opts(Arguments(args.begin() + 1, args.end()), {"--match", "--field", "--target"}, {"--archive", "--folder"});
  auto rules = filtering::loadRules(ctx.files.path("rule.ovt"));
  // A copy of the rule at the index is edited and then handed to modifyRule.
  filtering::FilterRule rule = rules.at(ruleIndex(args[0], rules));
  // Both kind flags at once are refused; with neither, the kind stays as it was.
  if (opts.flag("--archive") && opts.flag("--folder")) throw UsageError("--archive and --folder exclude each other");
  if (opts.flag("--archive")) rule.kind = "1";
  if (opts.flag("--folder")) rule.kind = "0";
  if (const std::string* match = opts.value("--match")) rule.match = *match;
  if (const std::string* field = opts.value("--field")) rule.field = fieldCode(*field);
  const std::string* target = opts.value("--target");
  // The target, new or kept, goes through ruleTargetFromField again with the possibly changed
  // kind, so switching the kind also converts an unchanged target again.
  rule.target = filtering::ruleTargetFromField(target ? *target : rule.target, !rule.isArchive());
  refuse(filtering::modifyRule(rules, rule));
  saveWithFolders(ctx, rules);
}

void rulesRemove(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("rules remove takes INDEX");
  const std::string rulePath = ctx.files.path("rule.ovt");
  auto rules = filtering::loadRules(rulePath);
  // The rule is removed by the name taken from the given index.
  const std::string name = rules.at(ruleIndex(args[0], rules)).name;
  // Prints what removeRule returns for that name, then saves the list; removing a rule creates no
  // folders.
  printLine(ctx.out, *filtering::removeRule(rules, name));
  filtering::saveRules(rulePath, rules);
}

}  // namespace

// Indexes count from 0, as rules list prints the rules.
std::vector<Command> rulesCommands() {
  return {
      {"rules list", "", "one rule per line: name, match, field, target, folder or archive (tabs)", rulesList},
      {"rules add", "--name N --match M --field sender|subject --target T [--archive]",
       "adds a filter rule; without --archive the target is a user folder, created when new", rulesAdd},
      {"rules modify", "INDEX [--match M] [--field sender|subject] [--target T] [--archive|--folder]",
       "changes the rule at INDEX (from 0; its name stays); a new user folder is created as for add", rulesModify},
      {"rules remove", "INDEX", "removes the rule at INDEX (from 0)", rulesRemove},
  };
}

}  // namespace plumeroc::cli
