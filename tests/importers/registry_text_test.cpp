/*
 * Loads .reg text into a Registry and reads it back. addText returns an empty string on success
 * and a French problem otherwise; it can be called several times to merge files under one root,
 * and an optional list of key paths limits what it keeps. Lookups through value, subkeys and
 * hasKey accept abbreviated or full root names in any letter case; value gives nullopt for a
 * missing name, and the empty name reads the key's default value.
 */
#include "importers/registry_text.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"
#include "platform/file_io.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// Fails the test when the file can't be read but still returns an empty string so addText can run.
std::string bytesOf(const std::string& relative) {
  const auto bytes = platform::readFile(importerFixture(relative));
  EXPECT_TRUE(bytes) << relative;
  return bytes.value_or("");
}

const std::string kAccounts = "HKCU\\Software\\Microsoft\\Internet Account Manager\\Accounts";

TEST(RegistryText, ReadsAWineHive) {
  Registry registry;
  EXPECT_EQ(registry.addText(bytesOf("prefix/user.reg"), Registry::kCurrentUser), "");
  EXPECT_EQ(registry.userSid(), "S-1-5-21-0-0-0-1000");
  EXPECT_EQ(registry.subkeys(kAccounts), (std::vector<std::string>{"00000001", "00000002", "00000003", "00000004"}));
  // Keys and names without regard to case; \x escapes (four digits before a hex digit); DWORDs.
  const std::string first = "hkey_current_user\\software\\microsoft\\internet account manager\\accounts\\00000001";
  EXPECT_EQ(registry.value(first, "smtp display name"), "J\xE9r\xF4me Dupont");
  // A DWORD value comes back as decimal text.
  EXPECT_EQ(registry.value(first, "POP3 Port"), "110");
  EXPECT_EQ(registry.value(kAccounts + "\\00000004", "SMTP Display Name"), "R\xE9""1 Caf\xE9");
  // The key's default value, and an expandable string given as UTF-16 bytes over several lines.
  EXPECT_EQ(registry.value("HKCU\\Software\\Microsoft\\WAB\\WAB4\\Wab File Name", ""),
            "C:\\users\\jean\\Application Data\\Microsoft\\Address Book\\jean.wab");
  EXPECT_EQ(registry.value("HKCU\\Identities\\{11111111-2222-3333-4444-555555555555}\\Software\\Microsoft\\Outlook "
                           "Express\\5.0",
                           "Store Root"),
            "%UserProfile%\\Local Settings\\Application Data\\Identities\\{11111111-2222-3333-4444-555555555555}"
            "\\Microsoft\\Outlook Express");
  EXPECT_EQ(registry.value("HKCU\\Environment", "TEMP"), "%USERPROFILE%\\Temp");
  EXPECT_TRUE(registry.hasKey("HKCU\\Software\\Microsoft"));  // a key holding only sub-keys
  // Key lookup compares whole path components: a prefix of a key's name is not a key.
  EXPECT_FALSE(registry.hasKey("HKCU\\Software\\Micro"));
  EXPECT_EQ(registry.value(first, "Missing"), std::nullopt);
}

TEST(RegistryText, KeepsOnlyTheKeysAskedFor) {
  Registry registry;
  EXPECT_EQ(registry.addText(bytesOf("prefix/system.reg"), Registry::kLocalMachine,
                             {"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList"}),
            "");
  // Only keys under the ProfileList path given to addText were kept, so keys elsewhere in the same
  // file, such as the Wine one below, are absent.
  EXPECT_EQ(registry.value("HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-0-0-0-1000",
                           "ProfileImagePath"),
            "%SystemDrive%\\users\\jean");
  EXPECT_FALSE(registry.hasKey("HKLM\\Software\\Wine"));
}

TEST(RegistryText, ReadsEditorExportsInUtf16AndIn8Bits) {
  Registry registry;
  EXPECT_EQ(registry.addText(bytesOf("settings/outlook_export.reg"), Registry::kCurrentUser), "");
  EXPECT_EQ(registry.addText(bytesOf("settings/regedit4.reg"), Registry::kCurrentUser), "");
  // Values from both files are found afterwards in the same tree.
  EXPECT_EQ(registry.value(kAccounts + "\\00000001", "SMTP Display Name"), "H\xE9l\xE8ne \"L\xE9""a\" Leroy");
  EXPECT_EQ(registry.value(kAccounts + "\\00000001", "Signature"), "C:\\Signatures");
  EXPECT_EQ(registry.value(kAccounts + "\\00000009", "IMAP User Name"), "andr\xE9");
  EXPECT_FALSE(registry.hasKey("HKCU\\Software\\Supprim\xE9"));  // a deletion line
}

TEST(RegistryText, UnreadableLinesAreCountedAndTheOthersKept) {
  Registry registry;
  // Reading goes on past bad lines: the problem holds their count and the first one's line number,
  // while readable values are still stored.
  EXPECT_EQ(registry.addText(bytesOf("settings/broken.reg"), Registry::kCurrentUser),
            "5 ligne(s) illisible(s), la premi\xE8re : ligne 6");
  const std::string key = kAccounts + "\\00000001";
  EXPECT_EQ(registry.value(key, "SMTP Server"), "smtp.sain.fr");
  EXPECT_EQ(registry.value(key, "Unterminated"), std::nullopt);
  // Values after an unreadable key line belong to no key.
  EXPECT_EQ(registry.value(key, "POP3 Server"), std::nullopt);
}

TEST(RegistryText, TextThatIsNoRegistry) {
  Registry registry;
  EXPECT_EQ(registry.addText("[Settings]\r\nPopServer=x\r\n", Registry::kCurrentUser),
            "ce fichier n'est pas un fichier de registre");
  // Empty text gets the same answer as text without a registry header.
  EXPECT_EQ(registry.addText("", Registry::kCurrentUser), "ce fichier n'est pas un fichier de registre");
}

TEST(RegistryText, KeyPathsAreNormalized) {
  // The root abbreviation is expanded, a doubled backslash collapsed and a trailing one dropped;
  // the rest keeps its letter case.
  EXPECT_EQ(normalizeKeyPath("HKCU\\\\Software\\a\\"), "HKEY_CURRENT_USER\\Software\\a");
  EXPECT_EQ(normalizeKeyPath("hklm\\x"), "HKEY_LOCAL_MACHINE\\x");
}

}  // namespace
}  // namespace plumeroc::importers
