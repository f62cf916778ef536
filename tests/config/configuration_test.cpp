/*
 * Tests loading and saving the whole configuration through ConfigFiles, which names each file in
 * the user's folder and supplies the scramble keys. loadConfiguration fills a Configuration and
 * reports whether conf.ini was found and which files failed. saveConfiguration writes settings,
 * accounts, identities and folders, while known passwords and signatures have their own save
 * functions. Saved files must read back every kind of password, be private to their owner, and
 * keep conf.ini lines they do not know.
 */
#include "config/configuration.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::config {
namespace {

class ConfigurationFiles : public ::testing::Test {
 protected:
  testing::TempDir dir;
  // The files of user jean under the temporary directory, with the default keys.
  ConfigFiles files{dir.path(), "jean", ScrambleKeys::defaults()};
};

// Without conf.ini, no account is loaded, not even the default one, and settings keep their
// defaults, such as opacity 255.
TEST_F(ConfigurationFiles, WithoutConfIniOnlyIdentitiesAndHistoryAreRead) {
  platform::writeFileAtomically(files.path("ConfSmtp.cof"), "\"Jean\" <jean@x.fr>\r\n");
  platform::writeFileAtomically(files.path("history.hst"), "facture\r\nvoyage\r\n");
  Configuration c;
  const auto report = loadConfiguration(files, c);
  EXPECT_FALSE(report.confIniFound);
  EXPECT_EQ(c.identities, std::vector<std::string>{"\"Jean\" <jean@x.fr>"});
  EXPECT_EQ(c.searchHistory.size(), 2u);
  EXPECT_TRUE(c.accounts.empty());
  EXPECT_EQ(c.settings.opacity, 255);
}

// With conf.ini but no account file, loading yields the single Sans-Nom POP3 account that
// loadAccounts gives for an absent file; RECOIS sets the check interval.
TEST_F(ConfigurationFiles, ConfIniWithoutAccountFileGivesOneUnnamedAccount) {
  platform::writeFileAtomically(files.path("conf.ini"), "[GENERAL]\r\nRECOIS=3\r\n");
  Configuration c;
  EXPECT_TRUE(loadConfiguration(files, c).confIniFound);
  EXPECT_EQ(c.settings.checkIntervalMinutes, 3);
  ASSERT_EQ(c.accounts.size(), 1u);
  EXPECT_EQ(c.accounts[0].name, "Sans-Nom");
  EXPECT_EQ(c.accounts[0].protocol, MailProtocol::Pop3);
}

TEST_F(ConfigurationFiles, EverythingSavedIsLoadedBackPrivately) {
  Configuration c;
  c.settings.checkIntervalMinutes = 12;
  c.settings.startupPassword = "ouvre-toi \xE9";
  c.accounts = {{"pop.x.fr", "110", "jean", "pw", false, "Perso", MailProtocol::Pop3, false, true}};
  c.identities = {"\"Jean\" <jean@x.fr>"};
  c.folders = {{"Factures", "Factures"}};
  saveConfiguration(files, c);
  // Known passwords are scrambled with the per-user key that files supplies.
  saveKnownPasswords(files.path("password.kif"), files.passwordsKey(), {"m\xEAme"});
  saveSignatures(files.path("signature.dat"), {{"Pour les autres", true, "", "Jean"}});
  platform::writeFileAtomically(files.path("reception.txt"), "Bonjour,\r\nlu.\r\n");

  Configuration back;
  const auto report = loadConfiguration(files, back);
  // No file failed to load, so every value checked below came from its own file.
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(back.settings.checkIntervalMinutes, 12);
  EXPECT_EQ(back.settings.startupPassword, "ouvre-toi \xE9");
  ASSERT_EQ(back.accounts.size(), 1u);
  EXPECT_EQ(back.accounts[0].password, "pw");
  EXPECT_EQ(back.identities, c.identities);
  ASSERT_EQ(back.folders.size(), 1u);
  EXPECT_EQ(back.knownPasswords, std::vector<std::string>{"m\xEAme"});
  EXPECT_EQ(back.signatures.size(), 1u);
  // reception.txt becomes the read-notification text, one entry per line without its line end.
  EXPECT_EQ(back.readNotification, (std::vector<std::string>{"Bonjour,", "lu."}));

  // The settings, account, folder and identity files are each created with owner read and write
  // permissions only.
  for (const char* name : {"conf.ini", "confpop3.ini", "dossier.ini", "ConfSmtp.cof"}) {
    struct stat st {};
    ASSERT_EQ(::stat(files.path(name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

TEST_F(ConfigurationFiles, SavingConfIniKeepsLinesItDoesNotKnow) {
  platform::writeFileAtomically(files.path("conf.ini"), "[GENERAL]\r\nRECOIS=3\r\nAutreProgramme=oui\r\n");
  Configuration c;
  loadConfiguration(files, c);
  c.settings.checkIntervalMinutes = 4;
  // Rewrites conf.ini from the settings, keeping the key this code does not handle.
  saveSettingsFile(files, c.settings);
  const auto ini = platform::IniFile::load(files.path("conf.ini"));
  EXPECT_EQ(ini.readString("GENERAL", "AutreProgramme"), "oui");
  EXPECT_EQ(ini.readInteger("GENERAL", "RECOIS", 0), 4);
  // RECOIS is replaced in its own place instead of being moved after the unknown key.
  EXPECT_EQ(ini.keyNames("GENERAL")[0], "RECOIS");  // replaced where it stood
}

// Passwords whose scrambled bytes fall on a line end or on a blank at a value's end with one key
// or another, and a clear SMTP password with blanks at its ends.
TEST_F(ConfigurationFiles, EveryKindOfPasswordSurvivesItsFile) {
  // Each password must come back identical in every place it is stored: four settings, an account,
  // a folder's tab name, and the known-passwords list between two other entries.
  const std::string passwords[] = {"mdp\xA3", "temp\xB0", "pass\xA7", "cl\xE9\xA7", "\x9A" "123",
                                   "\xE9t\xE9", "caf\xE9", "\xA7\xA7\xA7\xA7", " avec blancs ", "ligne\r\nsuite"};
  for (const std::string& password : passwords) {
    Configuration c;
    Settings& written = c.settings;
    written.messagePassword = written.startupPassword = written.dialUpPassword = written.smtpPassword = password;
    c.accounts = {{"pop.x.fr", "110", "jean", password, false, "Perso", MailProtocol::Pop3, false, true}};
    // The tab name carries the password, so a scrambled folder name is tested as well.
    c.folders = {{"Factures " + password, "Factures"}};
    saveConfiguration(files, c);
    saveKnownPasswords(files.path("password.kif"), files.passwordsKey(), {"avant", password, "apr\xE8s"});

    Configuration back;
    loadConfiguration(files, back);
    const Settings& s = back.settings;
    EXPECT_EQ((std::vector<std::string>{s.messagePassword, s.startupPassword, s.dialUpPassword, s.smtpPassword}),
              std::vector<std::string>(4, password))
        << password;
    ASSERT_EQ(back.accounts.size(), 1u);
    EXPECT_EQ(back.accounts[0].password, password);
    ASSERT_EQ(back.folders.size(), 1u);
    EXPECT_EQ(back.folders[0].tabName, "Factures " + password);
    EXPECT_EQ(back.knownPasswords, (std::vector<std::string>{"avant", password, "apr\xE8s"})) << password;
  }
}

TEST(Identities, SignaturesGoToTheSendingIdentitiesOrToEveryOther) {
  Configuration config;
  // The blanks around the first identity are expected to be trimmed in both lists.
  config.identities = {" \"Jean\" <jean@x.fr> ", "\"Paul\" <paul@x.fr>"};
  config.settings.smtpDisplayName = "Paul";
  config.settings.smtpEmail = "paul@x.fr";
  // The SMTP name and address match an existing identity, so they add nothing; the list ends with
  // the entry for all other senders.
  EXPECT_EQ(signatureIdentities(config),
            (std::vector<std::string>{"\"Jean\" <jean@x.fr>", "\"Paul\" <paul@x.fr>", "Pour les autres"}));
  // A new SMTP address under the same name adds a further sending identity.
  config.settings.smtpEmail = "moi@x.fr";
  EXPECT_EQ(sendingIdentities(config),
            (std::vector<std::string>{"\"Jean\" <jean@x.fr>", "\"Paul\" <paul@x.fr>", "\"Paul\" <moi@x.fr>"}));
}

}  // namespace
}  // namespace plumeroc::config
