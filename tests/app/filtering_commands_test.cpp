// The filtering assistant's, the rules' report's, the template manager's and the clean-up
// window's commands on a started core, and the log lines of the user's lists.
#include "app/filtering_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fixture.h"
#include "app/transfer_fixture.h"
#include "filtering/antispam_lists.h"

namespace plumeroc::app {
namespace {

using ::plumeroc::testing::readBytes;
using ::plumeroc::testing::writeBytes;
using testing::TransferCore;

// Exact log texts that frame the start-up loads of the reply templates and the address book; lines
// are compared whole.
const std::string kTemplatesLoad = "Chargement des r\xE9ponses automatiques";
const std::string kTemplatesLoadEnd = "Fin du Chargement des r\xE9ponses automatiques";
const std::string kBookLoad = "Chargement du carnet d'adresses";
const std::string kBookLoadEnd = "Fin du chargement du carnet d'adresses";

// The log's messages from the oldest, as the user reads them happen.
std::vector<std::string> oldestFirst(const TransferCore& core) {
  // Copying through reverse iterators turns the newest-first list into oldest-first order.
  auto m = core.messages();
  return {m.rbegin(), m.rend()};
}

// True when expected appears as a subsequence of log: other lines may come between, but the order
// must hold. Example: a log A, X, B matches A, B but not B, A.
bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const auto& line : log)
    if (at < expected.size() && line == expected[at]) ++at;
  return at == expected.size();
}

TEST(UserListsLog, TheStartUpLoadsAreFramedByTheirLines) {
  struct Case {
    const char* name;
    bool templatesFile;
    std::vector<std::string> lines;
  } const cases[] = {
      {"with reponse.dat", true, {kTemplatesLoad, kTemplatesLoadEnd, kBookLoad, kBookLoadEnd}},
      // No file, no templates lines; the address book logs either way.
      {"without", false, {kBookLoad, kBookLoadEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferCore core;
    // The templates file is written after configure and before start, so the load during start
    // picks it up.
    core.configure({});
    if (c.templatesFile)
      filtering::saveTemplates(core.data("reponse.dat"), {{"Merci", "Bien re\xE7u", "text"}});
    core.start();
    const auto log = oldestFirst(core);
    EXPECT_TRUE(inOrder(log, c.lines));
    // Counting the load line catches a second templates load being logged.
    EXPECT_EQ(std::count(log.begin(), log.end(), kTemplatesLoad), c.templatesFile ? 1 : 0);
    EXPECT_EQ(core.app->userData().templates().size(), c.templatesFile ? 1u : 0u);
  }
}

TEST(UserListsLog, EachSaveWritesItsLinesAndItsFile) {
  TransferCore core;
  core.configure({});
  core.start();
  Application& app = *core.app;
  app.userData().templates().push_back({"Merci", "Bien re\xE7u", "text"});
  app.userData().contacts().append({"Anne", "anne@example.org", "G\xE9n\xE9ral", "", "", "", ""});
  app.userData().antispam().blockedTitles.append("promo");

  // Each save logs its own lines in the order called. The files are then read back through the
  // loaders to check that their contents match the lists.
  EXPECT_TRUE(saveReplyTemplates(app));
  app.userData().saveContacts(app.config().files(), app.log());
  app.userData().saveAntispam(app.config().files(), app.log());
  EXPECT_TRUE(inOrder(oldestFirst(core), {"Sauvegarde des r\xE9ponses automatiques",
                                          "Fin de la Sauvegarde des r\xE9ponses automatiques",
                                          "Sauvegarde du carnet d'adresses", "Fin de la Sauvegarde du carnet d'adresses",
                                          "Sauvegarde des param\xE8tres SPAM"}));
  EXPECT_EQ(filtering::loadTemplates(core.data("reponse.dat")), app.userData().templates());
  EXPECT_NE(readBytes(core.data("carnadr.dat")).find("anne@example.org"), std::string::npos);
  filtering::AntispamLists saved;
  filtering::loadAntispamLists(core.data(), saved);
  EXPECT_EQ(saved.blockedTitles.items(), std::vector<std::string>{"promo"});
}

TEST(UserListsLog, ATemplatesFileThatCannotBeWrittenIsSaidAndKeepsItsList) {
  TransferCore core;
  core.configure({});
  core.start();
  core.app->userData().templates().push_back({"Merci", "Bien re\xE7u", "text"});
  // A folder where the file should be: nothing can replace it.
  platform::ensureDirectory(core.data("reponse.dat/"));
  // A failed write returns false and shows the user one error. The start line is logged but not
  // the end line, and the list in memory is kept.
  EXPECT_FALSE(saveReplyTemplates(*core.app));
  EXPECT_EQ(core.ui.informed, std::vector<std::string>{"Erreur: Sauvegarde impossible"});
  EXPECT_TRUE(core.logged("Sauvegarde des r\xE9ponses automatiques"));
  EXPECT_FALSE(core.logged("Fin de la Sauvegarde des r\xE9ponses automatiques"));
  EXPECT_EQ(core.app->userData().templates().size(), 1u);
}

FilterRule rule(std::string name, std::string match, std::string target, bool userFolder) {
  // Builds a rule with field "0"; the last argument chooses a user folder, and false an archive.
  return ruleFromFields(name, match, "0", target, userFolder);
}

TEST(FilteringAssistant, EveryChangeIsWrittenToRuleOvtAtOnce) {
  TransferCore core;
  core.configure({});
  core.start();
  Application& app = *core.app;
  const auto onDisk = [&] { return filtering::loadRules(core.data("rule.ovt")); };

  EXPECT_FALSE(createFilterRule(app, rule(" Factures ", "EDF", "Mes factures", true)));
  EXPECT_FALSE(createFilterRule(app, rule("", "promo", "Pubs", false)));
  ASSERT_EQ(onDisk().size(), 2u);
  EXPECT_EQ(onDisk()[0], (FilterRule{"Factures", "EDF", "0", "MesRfactures", "0"}));
  EXPECT_EQ(onDisk()[1].name, "Sans-Nom");

  // A taken name (whatever its case) and an empty match change nothing.
  EXPECT_EQ(createFilterRule(app, rule("FACTURES", "x", "T", true)), RuleRefusal::NameTaken);
  EXPECT_EQ(ruleRefusalText(RuleRefusal::NameTaken), "Le nom existe d\xE9j\xE0 veuillez en choisir un autre ...");
  EXPECT_EQ(createFilterRule(app, rule("Autre", "", "T", true)), RuleRefusal::NoMatch);
  // An empty field code is refused as NoField, and none of the refused rules reaches the file.
  EXPECT_EQ(createFilterRule(app, ruleFromFields("Autre", "x", "", "T", true)), RuleRefusal::NoField);
  EXPECT_EQ(onDisk().size(), 2u);

  FilterRule changed = ruleFromFields("Factures", "GDF", "1", "Energie", false);
  // The rule is found by name and its match, field, target and folder kind are replaced, and the
  // file is rewritten.
  EXPECT_FALSE(modifyFilterRule(app, changed));
  EXPECT_EQ(onDisk()[0], (FilterRule{"Factures", "GDF", "1", "Energie", "1"}));
  // Removal ignores case and its message uses the stored name; an unknown name returns nullopt.
  EXPECT_EQ(removeFilterRule(app, "sans-nom"), "R\xE8gle Sans-Nom supprim\xE9""e !");
  EXPECT_EQ(removeFilterRule(app, "Aucune"), std::nullopt);
  EXPECT_EQ(onDisk(), app.userData().rules());
  EXPECT_EQ(onDisk().size(), 1u);
}

TEST(FilteringAssistant, ClosingMakesTheUserFoldersOfNewRulesAndBuildsTheTabs) {
  TransferCore core;
  core.configure({});
  core.start();
  Application& app = *core.app;
  // Only the user-folder rule gets a folder when the window closes, named after its converted
  // target.
  createFilterRule(app, rule("Factures", "EDF", "Mes factures", true));
  createFilterRule(app, rule("Listes", "liste", "Listes", false));  // archive: no folder
  const auto hasTab = [&](std::string_view title) {
    for (const auto& tab : app.presentation().tabs().tabs())
      if (tab.title == title) return true;
    return false;
  };
  EXPECT_FALSE(hasTab("Factures"));
  EXPECT_TRUE(closeFilteringAssistant(app));
  ASSERT_EQ(app.config().configuration().folders.size(), 1u);
  EXPECT_EQ(app.config().configuration().folders[0].dirName, "MesRfactures");
  EXPECT_TRUE(hasTab("Factures"));
  // Saved with the configuration, for the next start.
  EXPECT_TRUE(platform::fileExists(core.data("dossier.ini")));
  // A second close finds no new folder to make and returns false without adding another.
  EXPECT_FALSE(closeFilteringAssistant(app));
  EXPECT_EQ(app.config().configuration().folders.size(), 1u);
}

TEST(RuleReport, TheRowsAreTheFiledMessagesStillThere) {
  testing::useUtc();
  TransferCore core;
  core.configure({});
  core.start();
  const std::string folder = core.data("ARCHIVE/Listes/");
  testing::writeContainer(folder + "a.pvlx", {.from = "Liste <liste@example.org>", .subject = "[liste] Un"});
  writeBytes(folder + "broken.pvlx", "not a container");
  const RuleReport report{"Listes", {folder + "a", folder + "gone", folder + "broken"}};
  // Of three paths, stored without extension, only the readable container gives a row. The missing
  // one is skipped, and the broken one also logs the corruption notice. The date comes from the
  // container, shown in UTC because of useUtc.
  const auto rows = ruleReportRows(*core.app, report);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, "[liste] Un");
  EXPECT_EQ(rows[0].subItems, (std::vector<std::string>{"Liste <liste@example.org>", "09/12/2026 14:05:09"}));
  EXPECT_EQ(rows[0].messagePath, folder + "a.pvlx");
  EXPECT_TRUE(core.logged("Un mail est corrompu, veuillez lancer le r\xE9parateur le plus t\xF4t possible !"));
  EXPECT_EQ(ruleReportTitle("Listes"), "Mail(s) filtr\xE9(s) pour la r\xE8gle Listes");
}

TEST(TemplateManager, TheActionsFollowTheTitleRules) {
  TransferCore core;
  core.configure({});
  core.start();
  Application& app = *core.app;
  const std::string refused = "Veuillez donner un titre \xE0 votre message, ou le titre existe d\xE9ja ...";
  const std::string unknown = "Le titre donn\xE9 dans la boite de texte en haut n'existe pas dans la base de donn\xE9""es";
  // Titles are compared ignoring case, and a blank title is refused with the same text as a taken
  // one. Modify with true stores the body as html.
  EXPECT_EQ(addReplyTemplate(app, {"Merci", "Un\nDeux", "text"}), std::nullopt);
  EXPECT_EQ(addReplyTemplate(app, {"MERCI", "x", "text"}), refused);
  EXPECT_EQ(addReplyTemplate(app, {"  ", "x", "text"}), refused);
  EXPECT_EQ(modifyReplyTemplate(app, "merci", "<b>Trois</b>", true), std::nullopt);
  EXPECT_EQ(app.userData().templates()[0], (ReplyTemplate{"Merci", "<b>Trois</b>", "html"}));
  EXPECT_EQ(modifyReplyTemplate(app, "Aucun", "x", false), unknown);
  EXPECT_EQ(deleteReplyTemplate(app, "Aucun"), unknown);
  EXPECT_EQ(deleteReplyTemplate(app, "Merci"), std::nullopt);
  EXPECT_TRUE(app.userData().templates().empty());
}

TEST(CleanupWindow, ClosingWritesTheExemptionsAndTheSettings) {
  TransferCore core;
  core.configure({});
  core.start();
  Application& app = *core.app;
  // An exemption keeps its leading space, while a blank one is refused.
  EXPECT_TRUE(addCleanupExemption(app, " @amis.org"));
  EXPECT_FALSE(addCleanupExemption(app, "   "));
  app.config().configuration().settings.cleanupAgeDays = 45;
  saveCleanupWindow(app);
  // Exemptions are written one per line with CRLF endings; the age setting is saved with the
  // configuration and read back by loadConfiguration.
  EXPECT_EQ(readBytes(core.data("Confnett.cof")), " @amis.org\r\n");
  config::Configuration reread;
  config::loadConfiguration(app.config().files(), reread);
  EXPECT_EQ(reread.settings.cleanupAgeDays, 45);
  EXPECT_EQ(reread.cleanupExceptions, std::vector<std::string>{" @amis.org"});

  // An empty list writes an empty file.
  app.config().configuration().cleanupExceptions.clear();
  saveCleanupWindow(app);
  EXPECT_EQ(readBytes(core.data("Confnett.cof")), "");
}

}  // namespace
}  // namespace plumeroc::app
