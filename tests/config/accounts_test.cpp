/*
 * Tests the account file, where each account is a numbered INI section whose values are stored in
 * scrambled form with the accounts key. [NUMBER] MAX holds the last section's index. Flags are
 * stored as Oui or Non and the protocol as a type text. The editing functions refuse duplicates
 * ignoring case and keep an account's server fixed.
 */
#include "config/accounts.h"

#include <gtest/gtest.h>

#include "config/config_texts.h"
#include "config/scramble.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::config {
namespace {

// Every test uses the default accounts key, so the files match what is written by default.
const std::string kKey = ScrambleKeys::defaults().accounts;

TEST(Accounts, FileIsWrittenByteForByteInTheFormat) {
  testing::TempDir dir;
  AccountList accounts{{"a", "1", "b", "c", false, "N", MailProtocol::Pop3, false, true}};
  saveAccounts(dir.file("confpop3.ini"), kKey, accounts);
  // Each value plus the key "Trawbelunqexa" byte by byte, computed by hand.
  const std::string expected =
      "[NUMBER]\r\nMAX=0\r\n[0]\r\n"
      "serveur=\xB5\r\nPort=\x85\r\nUser=\xB6\r\nPass=\xB7\r\nSC=\xA2\xE1\xCF\r\nNOM=\xA2\r\n"
      "TYPE=\xA4\xC1\xB1\xAA\r\nSSL=\xA2\xE1\xCF\r\ncheck=\xA3\xE7\xCA\r\n";
  EXPECT_EQ(testing::readBytes(dir.file("confpop3.ini")), expected);
}

TEST(Accounts, RoundTripKeepsPasswordsAboveAsciiAndOrder) {
  testing::TempDir dir;
  // A password with bytes above 0x7F, including 0xFF and 0x80, must come back unchanged even
  // though scrambling wraps them.
  AccountList accounts{{"pop.exemple.fr", "110", "jean", "\xE9t\xE9\xFF\x80", true, "Perso", MailProtocol::Pop3, false, true},
                       {"imap.exemple.fr", "993", "Jean", "x", false, "Travail", MailProtocol::Imap, true, false}};
  saveAccounts(dir.file("confpop3.ini"), kKey, accounts);
  const auto back = loadAccounts(dir.file("confpop3.ini"), kKey);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].password, "\xE9t\xE9\xFF\x80");
  // displayFields masks the password with one star per byte, five here and one for "x", and shows
  // the flags as Oui or Non.
  EXPECT_EQ(back[0].displayFields(),
            (std::vector<std::string>{"pop.exemple.fr", "110", "jean", "*****", "Oui", "Perso", "POP3", "Non", "Oui"}));
  EXPECT_EQ(back[1].displayFields(),
            (std::vector<std::string>{"imap.exemple.fr", "993", "Jean", "*", "Non", "Travail", "IMAP", "Oui", "Non"}));
}

TEST(Accounts, LoadingFollowsMaxAndMissingKeys) {
  testing::TempDir dir;
  AccountList none;
  saveAccounts(dir.file("empty.ini"), kKey, none);
  // With no account, MAX is -1 and no section is written; loading that gives no account.
  EXPECT_EQ(testing::readBytes(dir.file("empty.ini")), "[NUMBER]\r\nMAX=-1\r\n");
  EXPECT_TRUE(loadAccounts(dir.file("empty.ini"), kKey).empty());

  const auto fromNothing = loadAccounts(dir.file("absent.ini"), kKey);  // MAX reads as 0
  // A missing file still gives one default account: an empty server, the name Sans-Nom and POP3.
  ASSERT_EQ(fromNothing.size(), 1u);
  EXPECT_EQ(fromNothing[0].server, "");
  EXPECT_EQ(fromNothing[0].name, "Sans-Nom");
  EXPECT_EQ(fromNothing[0].protocol, MailProtocol::Pop3);

  // A hostile MAX does not make up accounts that have no section.
  platform::writeFileAtomically(dir.file("hostile.ini"), "[NUMBER]\r\nMAX=2000000000\r\n[0]\r\n[1]\r\n");
  EXPECT_EQ(loadAccounts(dir.file("hostile.ini"), kKey).size(), 2u);
}

// The flags are set by "Oui" alone, as written; a missing one reads clear. Only "IMAP" makes an
// IMAP account, and an unknown type is written back as "POP3".
TEST(Accounts, FlagsAndTypeReadFromTheirTexts) {
  testing::TempDir dir;
  // Writes a one-account file holding only SC, TYPE and SSL, each stored with the accounts key,
  // and loads its account.
  const auto file = [&](std::string_view sc, std::string_view type, std::string_view ssl) {
    std::string text = "[NUMBER]\r\nMAX=0\r\n[0]\r\n";
    text += "SC=" + storedForm(sc, kKey, StoredIn::IniValue) + "\r\n";
    text += "TYPE=" + storedForm(type, kKey, StoredIn::IniValue) + "\r\n";
    text += "SSL=" + storedForm(ssl, kKey, StoredIn::IniValue) + "\r\n";
    platform::writeFileAtomically(dir.file("c.ini"), text);
    return loadAccounts(dir.file("c.ini"), kKey).at(0);
  };
  const Account set = file("Oui", "IMAP", "Oui");
  EXPECT_TRUE(set.customerService);
  EXPECT_TRUE(set.isImap());
  EXPECT_TRUE(set.secure);
  EXPECT_FALSE(set.checkedAutomatically);  // no "check" key
  // Lower-case "oui" does not set a flag, and "SMTP" is not IMAP.
  const Account clear = file("oui", "SMTP", "");
  EXPECT_FALSE(clear.customerService);
  EXPECT_FALSE(clear.isImap());
  EXPECT_FALSE(clear.secure);
  // Written back and read again, the unknown type shows as POP3 and the absent fields as empty or
  // Non.
  saveAccounts(dir.file("c.ini"), kKey, {clear});
  EXPECT_EQ(loadAccounts(dir.file("c.ini"), kKey)[0].displayFields(),
            (std::vector<std::string>{"", "", "", "", "Non", "Sans-Nom", "POP3", "Non", "Non"}));
}

TEST(Accounts, EditingRules) {
  AccountList accounts;
  Account first;
  first.server = "pop.exemple.fr";
  first.user = "jean";
  // addAccount returns no error text on success. It returns the duplicate error when the server
  // and the user both match, ignoring case.
  EXPECT_FALSE(addAccount(accounts, first));
  Account sameInOtherCase = first;
  sameInOtherCase.server = "POP.Exemple.FR";
  sameInOtherCase.user = "JEAN";
  EXPECT_EQ(addAccount(accounts, sameInOtherCase), texts::kDuplicateAccount);
  Account otherUser = first;
  otherUser.user = "paul";
  EXPECT_FALSE(addAccount(accounts, otherUser));
  ASSERT_EQ(accounts.size(), 2u);

  Account changed = accounts[0];
  changed.server = "ailleurs";  // locked: names the account's folder
  changed.port = "995";
  changed.secure = true;
  // The server keeps its old value while the port and the secure flag take the new ones.
  changeAccount(accounts, 0, changed);
  EXPECT_EQ(accounts[0].server, "pop.exemple.fr");
  EXPECT_EQ(accounts[0].port, "995");
  EXPECT_TRUE(accounts[0].secure);

  removeAccount(accounts, 0);
  removeAccount(accounts, 7);  // out of range: nothing
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].user, "paul");
  // The flag picks the IMAP port, 143, over the POP3 one, 110.
  EXPECT_EQ(defaultPort(true), "143");
  EXPECT_EQ(defaultPort(false), "110");
}

}  // namespace
}  // namespace plumeroc::config
