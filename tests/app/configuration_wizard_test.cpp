/*
 * Checks the configuration wizard's free functions: which task comes next for a set of ticked
 * boxes, how the sending server, port and login are stored, when a receiving account or an
 * identity is added, and which keys the name and address fields refuse. The sample texts from the
 * wizard's text header stand for an untouched field. A sample server or login must leave the
 * earlier settings as they were, while a sample identity is still added.
 */
#include "app/configuration_wizard.h"

#include <gtest/gtest.h>

#include "app/wizard_texts.h"

namespace plumeroc::app {
namespace {

TEST(ConfigurationWizard, TasksRunInTheirOrderWhateverTheTicking) {
  using T = WizardTask;
  // Each case gives the five ticks, the task just finished (none at the start) and the task
  // expected next, or none when no ticked task is left; the last row shows General ends the run
  // even with every box ticked.
  const struct {
    WizardTicks ticked;
    std::optional<T> after;
    std::optional<T> next;
  } cases[] = {
      {{false, false, false, false, false}, std::nullopt, std::nullopt},
      {{false, false, false, false, true}, std::nullopt, T::General},
      {{true, false, false, false, true}, std::nullopt, T::Import},
      {{false, true, false, true, false}, T::ReceivingAccount, T::Identity},
      {{false, true, false, true, false}, T::Identity, std::nullopt},
      {{true, true, true, true, true}, T::General, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(nextWizardTask(c.ticked, c.after), c.next);
}

TEST(ConfigurationWizard, TheSendingServerAndItsPort) {
  // A server equal to the sample counts as no entry, so both fields keep their earlier values; an
  // empty port and 99999 both fall back to 25.
  const struct {
    std::string_view server;
    std::string_view port;
    std::string expectedServer;
    int expectedPort;
  } cases[] = {
      {texts::kSampleSendingServer, "587", "avant", 2525},  // the sample changes nothing
      {"smtp.exemple.fr", "587", "smtp.exemple.fr", 587},
      {"smtp.exemple.fr", "", "smtp.exemple.fr", 25},
      {"smtp.exemple.fr", "99999", "smtp.exemple.fr", 25},
  };
  for (const auto& c : cases) {
    config::Settings s;
    s.smtpServer = "avant";
    s.smtpPort = 2525;
    setSendingServer(s, c.server, c.port);
    EXPECT_EQ(s.smtpServer, c.expectedServer) << c.port;
    EXPECT_EQ(s.smtpPort, c.expectedPort) << c.port;
  }
}

TEST(ConfigurationWizard, AReceivingAccountUnlessTheServerIsTheSampleAndNeverTwice) {
  config::AccountList accounts;
  ReceivingAccountFields f{std::string(texts::kSampleReceivingServer), "110", false, "jean", "secret", "Maison"};
  // A sample server adds nothing, yet returns nullopt just as a success does, so the test checks
  // the list itself.
  EXPECT_EQ(addReceivingAccount(accounts, f), std::nullopt);
  EXPECT_TRUE(accounts.empty());

  f = {"imap.exemple.fr", "143", true, "jean", "secret", "Bureau"};
  EXPECT_EQ(addReceivingAccount(accounts, f), std::nullopt);
  ASSERT_EQ(accounts.size(), 1u);
  // The display row masks the password as six asterisks while the account keeps the real value.
  EXPECT_EQ(accounts[0].displayFields(),
            (std::vector<std::string>{"imap.exemple.fr", "143", "jean", "******", "Non", "Bureau", "IMAP", "Non", "Oui"}));
  EXPECT_EQ(accounts[0].password, "secret");

  // Only the case of server and user differs, so this counts as the same account: the call returns
  // a value and the list keeps one entry.
  f.server = "IMAP.Exemple.FR";
  f.user = "JEAN";
  EXPECT_TRUE(addReceivingAccount(accounts, f));
  EXPECT_EQ(accounts.size(), 1u);
}

TEST(ConfigurationWizard, AnIdentityLeftAsItOpenedIsAddedFirstWithTheSamples) {
  config::Configuration c;
  c.identities = {"\"Ancien\" <ancien@exemple.fr>"};
  // The new identity goes in front of the existing one and also becomes the sending name and
  // address.
  addWizardIdentity(c, texts::kSampleIdentityName, texts::kSampleIdentityAddress);
  EXPECT_EQ(c.identities.front(),
            "\"" + std::string(texts::kSampleIdentityName) + "\" <" + std::string(texts::kSampleIdentityAddress) + ">");
  EXPECT_EQ(c.identities.size(), 2u);
  EXPECT_EQ(c.settings.smtpDisplayName, texts::kSampleIdentityName);
  EXPECT_EQ(c.settings.smtpEmail, texts::kSampleIdentityAddress);

  config::Settings s;
  // A user equal to the login placeholder text stores neither the user nor the given password.
  setSendingLogin(s, texts::kLoginUserText, "x");
  EXPECT_TRUE(s.smtpUsername.empty() && s.smtpPassword.empty());
}

TEST(ConfigurationWizard, RefusedKeys) {
  for (char c : std::string_view("\",;<>@")) EXPECT_TRUE(isRefusedInIdentityName(c)) << c;
  EXPECT_FALSE(isRefusedInIdentityName('\''));
  EXPECT_FALSE(isRefusedInIdentityName('\xE9'));
  // Values above 127 go through static_cast<char>, so on signed-char platforms they arrive as
  // negative chars; 223 and 247 bracket the refused codes from both sides.
  for (int c : {224, 233, 246}) EXPECT_TRUE(isRefusedInAddress(static_cast<char>(c))) << int(c);
  for (int c : {int{'@'}, int{'.'}, 223, 247, 255}) EXPECT_FALSE(isRefusedInAddress(static_cast<char>(c))) << int(c);
}

}  // namespace
}  // namespace plumeroc::app
