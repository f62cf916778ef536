/*
 * Checks how settings are read from and written to an IniFile using a set of scramble keys.
 * readSettings fills a Settings from a parsed file. writeSettings puts the keys back in a fixed
 * section and key order. findSettingKey, setSettingText and settingText reach a single key by
 * section and name. When a key is missing from the file, it either takes its fallback or leaves
 * the current field alone, depending on the key. The message and dial-up passwords are stored
 * scrambled, while the SMTP password is stored in clear.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

namespace plumeroc::config {
namespace {

// One key set is built once and shared by every test, so values scrambled on writing unscramble on
// reading.
const ScrambleKeys kKeys = ScrambleKeys::defaults();

// Only RECOIS is in the file, so every other expected value here is what a fresh Settings holds or
// the key's fallback.
TEST(Settings, AFileWithOnlyTheCheckIntervalKeepsEveryOtherStartUpValue) {
  Settings s;
  readSettings(platform::IniFile::parse("[GENERAL]\r\nRECOIS=3\r\n"), kKeys, s);
  EXPECT_EQ(s.checkIntervalMinutes, 3);
  EXPECT_EQ(s.opacity, 255);
  EXPECT_TRUE(s.showInformationTab);
  EXPECT_EQ(s.cleanupAgeDays, 30);
  EXPECT_EQ(s.cleanupMinimumCount, 200);
  EXPECT_EQ(s.spamAssistantDelay, 4);
  EXPECT_EQ(s.cleanupMode, 1);
  EXPECT_EQ(s.sendIntervalMinutes, 0);
  EXPECT_FALSE(s.autoRetrieve);
}

TEST(Settings, MissingKeysWithAFallbackTakeItOthersKeepTheCurrentValue) {
  Settings s;
  s.opacity = 120;   // has a fallback: back to 255
  s.checkIntervalMinutes = 7;     // "current": stays
  s.spamFiltering = true;
  // The file is empty. opacity and spamFiltering have fallbacks and return to 255 and false, while
  // checkIntervalMinutes has none and keeps 7.
  readSettings(platform::IniFile::parse(""), kKeys, s);
  EXPECT_EQ(s.opacity, 255);
  EXPECT_EQ(s.checkIntervalMinutes, 7);
  EXPECT_FALSE(s.spamFiltering);
}

TEST(Settings, KeysMatchInAnyLetterCase) {
  Settings s;
  // The table writes these names as NETTOYAGE, SPAM, OFFENSIVE, TimEOFF and auto, so matching must
  // ignore case for both sections and keys.
  readSettings(platform::IniFile::parse("[nettoyage]\r\nuse=0\r\nOLD=12\r\n[Spam]\r\nOffensive=1\r\nTIMEOFF=2\r\nAuto=1\r\n"),
               kKeys, s);
  EXPECT_EQ(s.cleanupMode, 0);
  EXPECT_EQ(s.cleanupAgeDays, 12);
  EXPECT_TRUE(s.spamDeleteWithoutAsking);
  EXPECT_EQ(s.spamAssistantDelay, 2);
  EXPECT_TRUE(s.spamAssistantDeletes);
}

TEST(Settings, SavesEveryKeyInTableOrderWithScrambledSecrets) {
  Settings s;
  // Bytes above 0x7F check that scrambling and unscrambling give back any byte value.
  s.messagePassword = "m\xE9t\xE9o\xFF";
  s.dialUpPassword = "ras";
  s.smtpPassword = "clair";
  s.smtpSsl = true;
  platform::IniFile ini;
  writeSettings(ini, kKeys, s);

  // Sections follow the key table, not sorted order, and keep their exact mixed case, such as
  // secure and Entreprise.
  EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"GENERAL", "SMTP", "NOTIF", "SIGNATURE", "secure", "PLUS",
                                                          "RAS", "Entreprise", "SPAM", "NETTOYAGE"}));
  EXPECT_EQ(ini.keyNames("NOTIF"),
            (std::vector<std::string>{"Systray", "POPUP", "Bandeau", "html", "WAV", "BMP", "Wavfile", "Bmpfile"}));
  const auto plus = ini.keyNames("PLUS");
  // PLUS holds 23 keys. Positions 9 and 11 and the last one pin the table order inside a section.
  ASSERT_EQ(plus.size(), 23u);
  EXPECT_EQ(plus[9], "ssl");
  EXPECT_EQ(plus[11], "startth");
  EXPECT_EQ(plus.back(), "usextratab");
  EXPECT_EQ(ini.keyNames("SPAM"), (std::vector<std::string>{"ACTIV", "OFFENSIVE", "TimEOFF", "auto", "Blank", "UPDATE"}));
  EXPECT_EQ(ini.readString("PLUS", "ssl"), "1");
  EXPECT_EQ(ini.readString("SMTP", "Password"), "clair");  // the format keeps it in clear
  // value() returns the stored text as it stands. Comparing it with scramble() shows that each of
  // these two passwords is scrambled with its own key.
  EXPECT_EQ(*ini.value("secure", "mailpass"), scramble(s.messagePassword, kKeys.secure));
  EXPECT_EQ(*ini.value("RAS", "PASS"), scramble("ras", kKeys.dialUp));

  Settings back;
  // Serialising and parsing again must give the passwords back in clear and turn the stored 1 back
  // into true.
  readSettings(platform::IniFile::parse(ini.serialize()), kKeys, back);
  EXPECT_EQ(back.messagePassword, s.messagePassword);
  EXPECT_EQ(back.dialUpPassword, "ras");
  EXPECT_TRUE(back.smtpSsl);
}

TEST(Settings, TheOAuth2ProviderIsWrittenOnlyOnceSetAndThenKeptInStep) {
  Settings s;
  platform::IniFile ini;
  writeSettings(ini, kKeys, s);
  // While no provider has been set, the OAuth2 key is not written at all.
  EXPECT_FALSE(ini.value("SMTP", "OAuth2"));  // the files of password logins stay as they were
  s.smtpOAuthProvider = "Essai";
  writeSettings(ini, kKeys, s);
  EXPECT_EQ(ini.readString("SMTP", "OAuth2"), "Essai");
  s.smtpOAuthProvider.clear();
  writeSettings(ini, kKeys, s);
  // Once written, the key is kept: clearing the provider writes an empty value rather than
  // removing the key.
  EXPECT_EQ(ini.value("SMTP", "OAuth2"), std::optional<std::string>(""));
}

TEST(Settings, SingleKeysAreFoundAndSetFromText) {
  // The section and key are given in lower case here, so lookup ignores case.
  const SettingKey* checkInterval = findSettingKey("general", "recois");
  ASSERT_NE(checkInterval, nullptr);
  Settings s;
  EXPECT_TRUE(setSettingText(*checkInterval, "12", s));
  EXPECT_EQ(s.checkIntervalMinutes, 12);
  // Text that is not a number is refused with false.
  EXPECT_FALSE(setSettingText(*checkInterval, "douze", s));
  EXPECT_EQ(settingText(*findSettingKey("PLUS", "usextratab"), s), "1");
  EXPECT_TRUE(findSettingKey("secure", "openpass")->secret);
  EXPECT_EQ(findSettingKey("GENERAL", "inconnue"), nullptr);
  // The key name html appears in two sections, and lookup gives a different entry for each, so the
  // section takes part in the match.
  EXPECT_NE(findSettingKey("SIGNATURE", "html"), findSettingKey("NOTIF", "html"));
}

}  // namespace
}  // namespace plumeroc::config
