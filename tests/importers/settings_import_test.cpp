/*
 * Runs SettingsImport against a Wine prefix, a registry export and an INI settings file, and
 * checks the accounts, identities and sending settings it writes into the lists it was given. Each
 * program found adds accounts and identities unless they are already there. Each sending server is
 * put to the question callback: a yes replaces the sending settings, a no leaves them and records
 * the refused server. Afterwards report() gives counts, summary lines, notices for programs not
 * found and a trace of what was tried.
 */
#include "importers/settings_import.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"
#include "importers/wine_prefix.h"
#include "platform/file_io.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// Holds the lists the import writes into; identities starts with one entry so a known address can
// be skipped, and answer is what every question gets.
struct Fixture {
  config::AccountList accounts;
  config::IdentityList identities{"\"Moi\" <moi@exemple.fr>"};
  config::Settings settings;
  std::vector<std::string> questions, warnings;
  bool answer = true;

  // The callbacks capture this, so the Fixture must outlive the SettingsImport it returns.
  SettingsImport import() {
    return SettingsImport(accounts, identities, settings,
                          {[this](const std::string& q) {
                             questions.push_back(q);
                             return answer;
                           },
                           [this](const std::string& w) { warnings.push_back(w); }});
  }
  SettingsImportReport fromPrefix() {
    std::vector<std::string> problems;
    const auto prefix = WinePrefix::open(importerFixture("prefix"), problems);
    auto run = import();
    // Windows paths found in the registry are mapped to files inside the prefix, which is how
    // settings files on disk are reached.
    run.fromRegistry(prefix->registry(),
                     [&](std::string_view path) { return prefix->hostPath(path); });
    return run.report();
  }
};

// Joins each account's display fields with '|' so a whole account compares as one string.
std::vector<std::string> rows(const config::AccountList& accounts) {
  std::vector<std::string> out;
  for (const auto& a : accounts) {
    auto fields = a.displayFields();
    fields[3] = a.password;  // the password itself, not its mask
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : "|") + fields[i];
    out.push_back(row);
  }
  return out;
}

TEST(SettingsImport, TheThreeProgramsOfAPrefix) {
  Fixture f;
  const auto report = f.fromPrefix();
  EXPECT_EQ(rows(f.accounts),
            (std::vector<std::string>{
                "pop.exemple.fr|110|jean.dupont||Non|Courrier Exemple|POP3|Non|Oui",
                "imap.exemple.fr|143|jdupont|'|Non|IMAP Exemple|IMAP|Non|Oui",
                // The third program's settings file, named by its command line, found on disk.
                "pop.eudora.fr|110|paul||Non|paul@pop.eudora.fr|POP3|Non|Oui",
                "imap.maison.fr|143|marie||Non|Maison|IMAP|Non|Oui",
                "pop.bureau.fr|110|marie.b||Non|Bureau|POP3|Non|Oui",
            }));
  // New identities on top, newest first; the address already known (other case) is not added.
  EXPECT_EQ(f.identities, (std::vector<std::string>{
                              "\"Marie B\" <marie@bureau.fr>", "\"Marie\" <marie@maison.fr>",
                              "\"Paul Martin\" <paul@eudora.fr>", "\"R\xE9""1 Caf\xE9\" <re1@exemple.fr>",
                              "\"J\xE9r\xF4me Dupont\" <jean.dupont@exemple.fr>", "\"Moi\" <moi@exemple.fr>"}));
  // The list grew from one entry to six: five added, and one skipped because its address was
  // already present.
  EXPECT_EQ(report.identitiesAdded, 5);
  EXPECT_EQ(report.identitiesSkipped, 1);
  // The third program's IMAP account counts among the POP3 ones, as the summary has it.
  EXPECT_EQ(report.pop3Added, 4);
  EXPECT_EQ(report.imapAdded, 1);
  EXPECT_EQ(report.accountsSkipped, 1);  // the first account again, in capitals
  EXPECT_TRUE(report.notices.empty());
  // Every sending server found was offered; yes to each: the last one stays, without a user.
  EXPECT_EQ(f.questions.size(), 5u);
  EXPECT_EQ(f.questions[0],
            "Outlook Express : Voulez-vous utiliser le compte S.M.T.P suivant sur Plumeroc, Serveur : "
            "smtp.exemple.fr ,nom du compte : Courrier Exemple");
  EXPECT_EQ(f.questions[3],
            "Incredimail : Voulez-vous utiliser le compte S.M.T.P suivant sur Plumeroc, Serveur : smtp.maison.fr "
            ",sur le compte : Maison");
  EXPECT_EQ(f.warnings,
            std::vector<std::string>{"N'oubliez pas de rentrer votre mot de passe dans l'\xE9tape suivante ..."});
  EXPECT_EQ(f.settings.smtpServer, "smtp.bureau.fr");
  EXPECT_FALSE(f.settings.smtpAuthentication);
  EXPECT_EQ(f.settings.smtpUsername, "jean.dupont");
  // The summary has a heading and three counts; skipped accounts and identities appear only in the
  // report's fields.
  EXPECT_EQ(report.summary(),
            (std::vector<std::string>{"Voici le r\xE9sum\xE9 de l'importation :",
                                      "5 Adresse(s) de renvoie(s) ajout\xE9""e(s)", "4 Comptes POP3 ajout\xE9s",
                                      "1 Comptes IMAP ajout\xE9s"}));
  // The trace opens with the number of account keys found, which matches the four subkeys of the
  // accounts key, then one line per key tried.
  EXPECT_EQ(report.trace.front(), "OE : Liens trouv\xE9s : 4");
  EXPECT_EQ(report.trace[1],
            "OE : Tentative d'ouverture de : Software\\microsoft\\internet account manager\\Accounts\\00000001\\");
}

TEST(SettingsImport, RunTwiceAddsNothingTheSecondTime) {
  Fixture f;
  f.fromPrefix();
  const auto accounts = f.accounts;
  const auto identities = f.identities;
  // The second run finds everything the first one added, so the five new accounts and the
  // duplicate in capitals are all skipped: six.
  const auto second = f.fromPrefix();
  EXPECT_EQ(f.accounts.size(), accounts.size());
  EXPECT_EQ(f.identities, identities);
  EXPECT_EQ(second.pop3Added + second.imapAdded + second.identitiesAdded, 0);
  EXPECT_EQ(second.accountsSkipped, 6);
  // The identity line is printed even when its count is zero.
  EXPECT_EQ(second.summary()[1], "0 Adresse(s) de renvoie(s) ajout\xE9""e(s)");
}

TEST(SettingsImport, AServerRefusedLeavesTheSendingSettingsAlone) {
  Fixture f;
  f.answer = false;
  f.settings.smtpServer = "smtp.avant.fr";
  const auto report = f.fromPrefix();
  EXPECT_EQ(f.settings.smtpServer, "smtp.avant.fr");
  EXPECT_TRUE(f.warnings.empty());
  // The wizard reflects the refusal: no sending server is handed on, while the identity address is
  // the newest one added.
  EXPECT_FALSE(report.wizard.smtpServer);
  EXPECT_EQ(report.wizard.identityAddress, "marie@bureau.fr");
  // items records the refused server of the first account.
  EXPECT_EQ(report.items[0], "Serveur d'envoi non repris : smtp.exemple.fr");
}

TEST(SettingsImport, AnAccountWithoutSendingServerIsIgnoredEntirely) {
  Fixture f;
  f.fromPrefix();
  // No account with that server may come out of the import.
  for (const auto& a : f.accounts) EXPECT_NE(a.server, "pop.ignore.fr");
}

TEST(SettingsImport, ARegistryExportAndASettingsFile) {
  Fixture f;
  Registry registry;
  registry.addText(*platform::readFile(importerFixture("settings/outlook_export.reg")), Registry::kCurrentUser);
  auto run = f.import();
  // An empty path mapper: without a prefix, settings files named in the registry cannot be reached
  // on disk.
  run.fromRegistry(registry, {});
  run.eudoraSettings(platform::IniFile::load(importerFixture("settings/eudora.ini")));
  EXPECT_EQ(rows(f.accounts), (std::vector<std::string>{"pop.bureau.fr|110|h.leroy||Non|Bureau|POP3|Non|Oui",
                                                        "pop.libre.fr|110|luc||Non|luc@libre.fr|POP3|Non|Oui"}));
  // The export's identity is second because the one added later from the INI file goes on top; the
  // quotes inside the name are kept as they are.
  EXPECT_EQ(f.identities[1], "\"H\xE9l\xE8ne \"L\xE9""a\" Leroy\" <helene.leroy@bureau.fr>");
  // Neither of the other two programs is in this registry.
  EXPECT_EQ(run.report().notices, (std::vector<std::string>{"Incredimail non trouv\xE9 ..."}));
}

TEST(SettingsImport, NothingFoundIsSaidForTheTwoProgramsThatSayIt) {
  Fixture f;
  Registry empty;
  auto run = f.import();
  run.fromRegistry(empty, {});
  // The third program says nothing when it is absent, so only two notices appear and no account is
  // made.
  EXPECT_EQ(run.report().notices,
            (std::vector<std::string>{"Outlook non trouv\xE9 ...", "Incredimail non trouv\xE9 ..."}));
  EXPECT_TRUE(f.accounts.empty());
}

}  // namespace
}  // namespace plumeroc::importers
