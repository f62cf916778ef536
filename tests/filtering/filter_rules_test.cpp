/*
 * Tests the mail filter rules. Each rule has five text fields (name, match text, field, target
 * folder and kind), stored in rule.ovt as NUL-ended fields with a CRLF after each rule. Beyond the
 * file format and its tolerance of damaged lines, the tests cover which rule matchRule picks for a
 * sender and subject and the folder a rule sends mail to. They also cover the per-run reports, the
 * create, modify and remove checks of the rule dialog, the cleaning of typed fields, and the user
 * folders added for rule targets.
 */
#include "filtering/filter_rules.h"

#include <gtest/gtest.h>

#include "filtering/filtering_texts.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::filtering {
namespace {

using namespace std::string_literals;

// Builds a rule with its fields in file order: name, match, field, target, kind.
FilterRule rule(std::string name, std::string match, std::string field, std::string target, std::string kind) {
  return {std::move(name), std::move(match), std::move(field), std::move(target), std::move(kind)};
}

TEST(FilterRules, TheFileHoldsFiveNulEndedFieldsPerLine) {
  // The literal is split after each \0 that is followed by a digit, so the digit is not read as
  // part of an octal escape.
  const std::string bytes = "Factures\0EDF\0" "0\0Factures\0" "0\0\r\nListes\0[liste]\0" "1\0Listes\0" "1\0\r\n"s;
  const RuleList rules{rule("Factures", "EDF", "0", "Factures", "0"), rule("Listes", "[liste]", "1", "Listes", "1")};
  EXPECT_EQ(parseRules(bytes), rules);
  EXPECT_EQ(serializeRules(rules), bytes);

  testing::TempDir dir;
  saveRules(dir.file("rule.ovt"), rules);
  EXPECT_EQ(platform::readFile(dir.file("rule.ovt")), bytes);
  EXPECT_EQ(loadRules(dir.file("rule.ovt")), rules);
  // A missing file loads as an empty list.
  EXPECT_TRUE(loadRules(dir.file("none.ovt")).empty());
}

TEST(FilterRules, DamagedLinesLoadWhatTheyHold) {
  // Blank lines and a line without NULs give no rule. A line with only two fields keeps them and
  // leaves the other three empty, and a sixth field is ignored.
  const auto rules = parseRules("\r\nplain text\r\nA\0b\0"s + "\r\nB\0m\0" "1\0t\0" "1\0extra\0"s);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0], rule("A", "b", "", "", ""));
  EXPECT_EQ(rules[1], rule("B", "m", "1", "t", "1"));
}

TEST(FilterRules, TheFirstMatchingRuleOfItsFieldApplies) {
  const RuleList rules{
      rule("vide", "", "0", "Vide", "0"),
      rule("evasion", "x", "0", "..", "1"),         // not a plain folder name: never used
      rule("titre", "facture", "0", "Factures", "0"),  // looks in the sender only
      rule("edf", "edf", "0", "EDF", "0"),
      rule("sujet", "FACTURE", "1", "Factures", "1"),
      rule("edf2", "edf.fr", "0", "Autre", "0"),
  };
  struct Case {
    const char* sender;
    const char* subject;
    std::optional<std::size_t> rule;
  } const cases[] = {
      {"  Service <client@EDF.fr>  ", "Votre facture", 3},  // two rules match: the first wins
      {"ami@exemple.fr", "Votre Facture", 4},               // field "0" does not look at the subject
      {"ami@exemple.fr", "Bonjour", std::nullopt},
      {"x@x.fr", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(matchRule(rules, c.sender, c.subject), c.rule) << c.sender;
}

TEST(FilterRules, RuleFoldersStayInsideTheDataDirectory) {
  // Kind 0 puts the target directly under the data directory and kind 1 under ARCHIVE. An empty
  // target is accepted only for kind 1, where it means the archive root, and a target containing
  // .. is refused for both kinds.
  EXPECT_EQ(ruleFolder("/d/", rule("a", "m", "0", "Factures", "0")), "/d/Factures/");
  EXPECT_EQ(ruleFolder("/d/", rule("a", "m", "0", "Listes", "1")), "/d/ARCHIVE/Listes/");
  EXPECT_EQ(ruleFolder("/d/", rule("a", "m", "0", "", "1")), "/d/ARCHIVE/");
  EXPECT_FALSE(ruleFolder("/d/", rule("a", "m", "0", "", "0")));
  EXPECT_FALSE(ruleFolder("/d/", rule("a", "m", "0", "../../etc", "1")));
  EXPECT_FALSE(ruleFolder("/d/", rule("a", "m", "0", "..", "0")));
}

TEST(FilterRules, OnlyArchiveRulesThatMovedMailGetAReport) {
  const RuleList rules{rule("Listes", "l", "1", "Listes", "1"), rule("Factures", "f", "0", "Factures", "0"),
                       rule("Vide", "v", "1", "Vide", "1")};
  // Paths are recorded by rule name. Reports are expected only for kind-1 rules that recorded at
  // least one path, with the paths kept in the order recorded.
  RuleRunRecord run;
  run.record("Factures", "/d/Factures/m1");
  run.record("Listes", "/d/ARCHIVE/Listes/m2");
  run.record("Listes", "/d/ARCHIVE/Listes/m3");
  const auto reports = run.reports(rules);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ruleName, "Listes");
  EXPECT_EQ(reports[0].basePaths, (std::vector<std::string>{"/d/ARCHIVE/Listes/m2", "/d/ARCHIVE/Listes/m3"}));
  EXPECT_EQ(reportTitle("Listes"), "Mail(s) filtr\xE9(s) pour la r\xE8gle Listes");
}

TEST(FilterRules, TheDialogRefusesATakenNameAndEmptyFields) {
  RuleList rules{rule("Factures", "edf", "0", "Factures", "0")};
  // Names are compared without regard to case, so factures collides with Factures.
  EXPECT_EQ(createRule(rules, rule("factures", "x", "1", "T", "1")), RuleRefusal::NameTaken);
  EXPECT_EQ(refusalMessage(RuleRefusal::NameTaken), texts::kRuleNameTaken);
  EXPECT_EQ(createRule(rules, rule("Autre", "", "1", "T", "1")), RuleRefusal::NoMatch);
  EXPECT_EQ(createRule(rules, rule("Autre", "x", "", "T", "1")), RuleRefusal::NoField);
  EXPECT_FALSE(createRule(rules, rule("Autre", "x", "1", "T", "1")));
  ASSERT_EQ(rules.size(), 2u);

  // modifyRule finds the rule by name regardless of case and replaces the other fields in place,
  // keeping the stored spelling. As with createRule, an empty result means nothing was refused.
  EXPECT_FALSE(modifyRule(rules, rule("AUTRE", "y", "0", "U", "0")));
  EXPECT_EQ(rules[1], rule("Autre", "y", "0", "U", "0"));  // in place, the name kept
  EXPECT_EQ(modifyRule(rules, rule("Autre", "", "0", "U", "0")), RuleRefusal::NoMatch);
  EXPECT_EQ(modifyRule(rules, rule("Inconnue", "y", "0", "U", "0")), RuleRefusal::Unknown);

  // removeRule returns the confirmation text when a rule is removed and nothing when the name is
  // absent.
  EXPECT_EQ(removeRule(rules, "Factures"), "R\xE8gle Factures supprim\xE9""e !");
  EXPECT_FALSE(removeRule(rules, "Factures"));
  EXPECT_EQ(rules.size(), 1u);
}

TEST(FilterRules, TheDialogFieldsAreCleanedAsTyped) {
  // A blank name becomes a default name, and other names are trimmed.
  EXPECT_EQ(ruleNameFromField("   "), "Sans-Nom");
  EXPECT_EQ(ruleNameFromField(" Ma r\xE8gle "), "Ma r\xE8gle");
  // Targets are trimmed, then each blank, dot and slash is replaced: by _ when the second argument
  // is false and by R when it is true. This way ../x gives ___x and cannot climb out of the data
  // directory.
  EXPECT_EQ(ruleTargetFromField(" Mes factures ", false), "Mes_factures");
  EXPECT_EQ(ruleTargetFromField(" Mes factures ", true), "MesRfactures");
  EXPECT_EQ(ruleTargetFromField("../x", false), "___x");
}

TEST(FilterRules, ClosingTheAssistantAddsTheMissingUserFolders) {
  const config::AccountList accounts{{"pop.free.fr", "110", "jean", "", false, "N", config::MailProtocol::Pop3, false, true}};
  config::UserFolderList folders{{"Perso", "Perso"}};
  const RuleList rules{rule("Factures", "f", "0", "Factures", "0"), rule("Favoris", "f", "0", "favoris", "0"),
                       rule("Perso", "p", "0", "PERSO", "0"),       rule("Compte", "c", "0", "popRfreeRfrjean", "0"),
                       rule("Listes", "l", "1", "Listes", "1"),     rule("Encore", "f", "1", "Factures", "0")};
  // Only Factures is added. PERSO matches the existing Perso regardless of case, popRfreeRfrjean
  // is the account's folder, Listes is kind 1, the repeated Factures target is not added twice and
  // favoris is not added either, so a second call adds nothing and returns false.
  EXPECT_TRUE(addMissingRuleFolders(rules, folders, accounts));
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[1].tabName, "Factures");
  EXPECT_EQ(folders[1].dirName, "Factures");
  EXPECT_FALSE(addMissingRuleFolders(rules, folders, accounts));
}

}  // namespace
}  // namespace plumeroc::filtering
