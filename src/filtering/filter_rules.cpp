/*
 * Reads, writes, edits and applies the filter rules. parseRules and serializeRules convert
 * rule.ovt to and from a RuleList, and loadRules and saveRules add the file access. matchRule
 * picks the first usable rule whose text occurs in the sender or the subject, with ruleFolder
 * deciding whether a rule is usable and where it sends mail. RuleRunRecord collects the moves of
 * one run and groups them per archive rule. The dialog helpers check and apply creates, edits and
 * removals by name, and addMissingRuleFolders adds user folders for the rules' targets.
 */
#include "filtering/filter_rules.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "filtering/filtering_texts.h"
#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"
#include "text/match_list.h"
#include "text/name_filters.h"

namespace plumeroc::filtering {
namespace {

// The same 64 << 20 byte limit handed to platform::readFile as for the anti-spam lists.
constexpr std::size_t kMaxRuleFile = std::size_t{64} << 20;

bool isPlainFolderName(std::string_view name) {
  // An empty name passes this test; ruleFolder decides separately whether empty is allowed.
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos && name != "." &&
         name != "..";
}

RuleList::iterator findByName(RuleList& rules, std::string_view name) {
  return std::find_if(rules.begin(), rules.end(),
                      [&](const FilterRule& r) { return text::equalsIgnoreCase(r.name, name); });
}

}  // namespace

RuleList parseRules(std::string_view bytes) {
  RuleList rules;
  for (const auto& line : text::splitLines(bytes)) {
    // From here each field ends at its 0x00. "a\0b" gives name "a" and leaves the other fields
    // empty, because "b" has no closing 0x00 and is dropped.
    if (line.find('\0') == std::string::npos) continue;
    FilterRule rule;
    // Same field order as serializeRules writes.
    const std::array<std::string*, 5> fields{&rule.name, &rule.match, &rule.field, &rule.target, &rule.kind};
    std::size_t start = 0;
    for (std::string* field : fields) {
      const std::size_t end = line.find('\0', start);
      if (end == std::string::npos) break;
      *field = line.substr(start, end - start);
      start = end + 1;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::string serializeRules(const RuleList& rules) {
  std::string out;
  for (const auto& r : rules) {
    for (const std::string* field : {&r.name, &r.match, &r.field, &r.target, &r.kind}) {
      out += *field;
      out += '\0';
    }
    out += "\r\n";
  }
  return out;
}

RuleList loadRules(std::string_view path) {
  // Same contract as the anti-spam lists: a missing file gives no rules, and a failed read throws.
  if (!platform::fileExists(path)) return {};
  const auto bytes = platform::readFile(path, kMaxRuleFile);
  if (!bytes) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + std::string(path));
  return parseRules(*bytes);
}

void saveRules(std::string_view path, const RuleList& rules) { platform::writeFileAtomically(path, serializeRules(rules)); }

std::optional<std::string> ruleFolder(std::string_view dataDir, const FilterRule& rule) {
  if (!isPlainFolderName(rule.target)) return std::nullopt;
  // An archive rule with an empty target goes to the archive root. With dataDir "/d/" and target
  // "Spam" the result is "/d/ARCHIVE/Spam/".
  if (rule.isArchive()) return std::string(dataDir) + "ARCHIVE/" + rule.target + (rule.target.empty() ? "" : "/");
  if (rule.target.empty()) return std::nullopt;
  return std::string(dataDir) + rule.target + "/";
}

std::optional<std::size_t> matchRule(const RuleList& rules, std::string_view senderText, std::string_view subject) {
  // Trimmed and uppercased once per call; each rule's match text is uppercased in the loop.
  const std::string sender = text::toUpperCp1252(text::trim(senderText));
  const std::string title = text::toUpperCp1252(text::trim(subject));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const FilterRule& r = rules[i];
    // The empty data directory is used only to test whether the rule has a usable folder.
    if (!ruleFolder("", r)) continue;
    const std::string match = text::toUpperCp1252(r.match);
    // A field other than "0" or "1" never matches, so such a rule is passed over.
    if ((r.field == "0" && text::occursIn(match, sender)) || (r.field == "1" && text::occursIn(match, title)))
      return i;
  }
  return std::nullopt;
}

void RuleRunRecord::record(std::string_view ruleName, std::string_view basePath) {
  // record is the only writer, so both vectors always keep the same length and index i pairs a
  // name with its path.
  ruleNames_.emplace_back(ruleName);
  basePaths_.emplace_back(basePath);
}

std::vector<RuleRunRecord::Report> RuleRunRecord::reports(const RuleList& rules) const {
  std::vector<Report> out;
  for (const auto& rule : rules) {
    if (!rule.isArchive()) continue;
    Report report{rule.name, {}};
    for (std::size_t i = 0; i < ruleNames_.size(); ++i)
      if (ruleNames_[i] == rule.name) report.basePaths.push_back(basePaths_[i]);
    if (!report.basePaths.empty()) out.push_back(std::move(report));
  }
  return out;
}

std::string reportTitle(std::string_view ruleName) {
  return std::string(texts::kRuleReportTitlePrefix) + std::string(ruleName);
}

std::string ruleNameFromField(std::string_view typed) {
  const std::string_view name = text::trim(typed);
  return std::string(name.empty() ? texts::kDefaultRuleName : name);
}

std::string ruleTargetFromField(std::string_view typed, bool userFolder) {
  std::string target = text::folderNameFilter(text::trim(typed));
  // The folder-name filter always runs first; the user-name filter is applied to its result.
  return userFolder ? text::userNameFilter(target) : target;
}

std::string_view refusalMessage(RuleRefusal refusal) {
  // Only NameTaken has a message; every other refusal gives an empty view.
  return refusal == RuleRefusal::NameTaken ? texts::kRuleNameTaken : std::string_view{};
}

std::optional<RuleRefusal> createRule(RuleList& rules, FilterRule rule) {
  // The tests run in this order, and the first one that fails is the refusal returned.
  if (rule.field != "0" && rule.field != "1") return RuleRefusal::NoField;
  if (rule.match.empty()) return RuleRefusal::NoMatch;
  if (findByName(rules, rule.name) != rules.end()) return RuleRefusal::NameTaken;
  rules.push_back(std::move(rule));
  return std::nullopt;
}

std::optional<RuleRefusal> modifyRule(RuleList& rules, FilterRule rule) {
  if (rule.match.empty()) return RuleRefusal::NoMatch;
  const auto it = findByName(rules, rule.name);
  if (it == rules.end()) return RuleRefusal::Unknown;
  // The stored spelling is kept: modifying "spam" when the list holds "Spam" leaves the name
  // "Spam". The field is not checked here.
  rule.name = it->name;  // the name is not editable
  *it = std::move(rule);
  return std::nullopt;
}

std::optional<std::string> removeRule(RuleList& rules, std::string_view name) {
  const auto it = findByName(rules, name);
  if (it == rules.end()) return std::nullopt;
  // The message is built from the stored name before erase, which invalidates it.
  std::string message = std::string(texts::kRuleRemovedPrefix) + it->name + std::string(texts::kRuleRemovedSuffix);
  rules.erase(it);
  return message;
}

bool addMissingRuleFolders(const RuleList& rules, config::UserFolderList& folders,
                           const config::AccountList& accounts) {
  bool added = false;
  for (const auto& rule : rules) {
    // Archive rules and targets that are not plain folder names never produce a user folder; each
    // remaining rule offers its name and target.
    if (rule.isArchive() || !isPlainFolderName(rule.target)) continue;
    // The same test as adding a folder by hand: FAVORIS, ARCHIVE, the user folders and the
    // account folders are folders of the program already.
    if (!config::addUserFolder(folders, accounts, {rule.name, rule.target})) added = true;
  }
  return added;
}

}  // namespace plumeroc::filtering
