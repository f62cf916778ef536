#pragma once
// Filter rules (rule.ovt): a text looked for in the sender or in the subject of a downloaded
// message, and the folder the message goes to instead of its account's folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "config/user_folders.h"

namespace plumeroc::filtering {

struct FilterRule {
  std::string name;    // unique
  std::string match;   // looked for without regard to case, as a substring
  std::string field;   // "0": the sender; "1": the subject
  std::string target;  // a folder name
  std::string kind;    // "0": a user folder of the main window; "1": a folder of the archive

  bool isArchive() const { return kind == "1"; }
  bool operator==(const FilterRule&) const = default;
};

using RuleList = std::vector<FilterRule>;

// rule.ovt: one line per rule, name, match, field, target and kind each followed by 0x00, the
// line ended by CR LF. A line without any 0x00 is not a rule; missing fields read empty.
RuleList parseRules(std::string_view bytes);
std::string serializeRules(const RuleList& rules);
// A missing file gives no rules; one that cannot be read throws std::system_error.
RuleList loadRules(std::string_view path);
void saveRules(std::string_view path, const RuleList& rules);

// The folder a rule sends messages to (data directory with its trailing '/'): kind "1" the
// archive folder "ARCHIVE/" + target + "/", else the folder target + "/". Nothing when the target
// is not a plain folder name (holds '/', is "." or "..", or is empty for a user folder): such a
// rule read from a file edited elsewhere must not send mail outside the store or out of sight.
std::optional<std::string> ruleFolder(std::string_view dataDir, const FilterRule& rule);

// Match: the first rule, in order, whose match text occurs in the trimmed sender text (field "0")
// or the trimmed subject (field "1"), without regard to case. An empty match text never matches;
// a rule without a usable folder is passed over.
std::optional<std::size_t> matchRule(const RuleList& rules, std::string_view senderText, std::string_view subject);

// What one retrieval run records for its report: the applied rule's name and the moved message's
// base path, in parallel.
class RuleRunRecord {
 public:
  void record(std::string_view ruleName, std::string_view basePath);
  bool empty() const { return ruleNames_.empty(); }

  struct Report {
    std::string ruleName;
    std::vector<std::string> basePaths;
  };
  // For each archive rule in rule order, the messages it moved in this run; rules that moved
  // nothing give no report (nor do user-folder rules).
  std::vector<Report> reports(const RuleList& rules) const;

 private:
  std::vector<std::string> ruleNames_;
  std::vector<std::string> basePaths_;
};

// "Mail(s) filtré(s) pour la règle " + name.
std::string reportTitle(std::string_view ruleName);

// The rule dialog's fields as it keeps them.
std::string ruleNameFromField(std::string_view typed);  // trimmed; empty gives "Sans-Nom"
// Trimmed and through the folder-name filter; with "Utiliser un dossier dans l'interface
// principal" ticked, through the user-name filter as well.
std::string ruleTargetFromField(std::string_view typed, bool userFolder);

enum class RuleRefusal {
  NoField,    // no choice in "Trier par :"
  NoMatch,    // the match text is empty
  NameTaken,  // "Le nom existe déjà veuillez en choisir un autre ..."
  Unknown,    // no rule of that name
};
// The message the program shows for a refusal; empty for the refusals that show none.
std::string_view refusalMessage(RuleRefusal refusal);

// "Créer la règle": needs a field and a match; a name already used (without regard to case) is
// refused; otherwise the rule is appended.
std::optional<RuleRefusal> createRule(RuleList& rules, FilterRule rule);
// "Modifier la règle": needs a match; the rule of that name is rewritten in place.
std::optional<RuleRefusal> modifyRule(RuleList& rules, FilterRule rule);
// "Supprimer": returns "Règle " + name + " supprimée !", or nothing when there is no such rule.
std::optional<std::string> removeRule(RuleList& rules, std::string_view name);

// Closing the filtering assistant: each user-folder rule whose target is not yet a folder of the
// program gets a user folder named after the rule. True when any was added (the caller then saves
// the configuration and rebuilds the tabs).
bool addMissingRuleFolders(const RuleList& rules, config::UserFolderList& folders,
                           const config::AccountList& accounts);

}  // namespace plumeroc::filtering
