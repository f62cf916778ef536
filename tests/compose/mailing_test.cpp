// The mass mailing: who takes part, the variables, one whole item per recipient, the refusal of
// addresses that would break a header line, and a run stopped then run again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "app/app_fixture.h"
#include "compose/mailing.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::compose {
namespace {

// A fixed instant so the date and time variables give known values under UTC.
constexpr std::time_t kNow = 1747130400;  // 13/05/2025 10:00:00 UTC

// Fills the four other contact fields with empty text.
contacts::Contact contact(std::string name, std::string email, std::string group) {
  return {std::move(name), std::move(email), std::move(group), "", "", "", ""};
}

// The group is compared trimmed and regardless of case, so " Clients " matches "clients" and "
// CLIENTS". "ALL" in any case and with padding takes everyone. "Client" is only a prefix and does
// not match, and an empty group does not match this contact.
TEST(Mailing, TakesPart) {
  const auto c = contact("A", "a@x.fr", " Clients ");
  const struct {
    std::string_view group;
    bool takes;
  } cases[] = {{"ALL", true}, {"all", true}, {" All ", true}, {"clients", true}, {"  CLIENTS", true},
               {"Client", false}, {"Fournisseurs", false}, {"", false}};
  for (const auto& t : cases) EXPECT_EQ(takesPart(c, t.group), t.takes) << t.group;
  // A contact without a group takes part in "ALL" only, never in an empty group's mailing by chance.
  EXPECT_TRUE(takesPart(contact("B", "b@x.fr", ""), "ALL"));
}

TEST(Mailing, Variables) {
  app::testing::useUtc();
  // Fields in order, as the cases show: name, address, group, reply address, postal address, phone
  // and a note. All of them are trimmed when expanded.
  contacts::Contact c{" Jean %tel% ", " jean@x.fr ", " VIP ", "moi@x.fr", " 1 rue ", " 0102 ", " note "};
  const struct {
    std::string_view text, expanded;
  } cases[] = {
      {"Bonjour %NOM%", "Bonjour Jean 0102"},  // capitals; the name's own %tel% filled by the later step
      {"%adresse%|%groupe%|%adrrep%|%adrpost%|%tel%|%autre%", "jean@x.fr|VIP|moi@x.fr|1 rue|0102|note"},
      {"le %date% \xE0 %heure%", "le 13/05/2025 \xE0 10:00:00"},
      {"%Nom%%nom%", "Jean 0102Jean 0102"},
      {"100% %inconnu%", "100% %inconnu%"},
  };
  for (const auto& t : cases) EXPECT_EQ(expandMailingVariables(t.text, c, kNow), t.expanded) << t.text;
}

class MailingQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    app::testing::useUtc();
    // Two of the three contacts are in the mailing's group, one written with padding and in lower
    // case.
    book.assign({contact("Jean", "jean@x.fr", "Clients"), contact("Paul", "paul@x.fr", "Fournisseurs"),
                 contact("Anne", "anne@x.fr", " clients ")});
    request = {"Clients", "\"Moi\" <moi@x.fr>", "Offre pour %nom%", "Cher %nom%,\nvotre groupe : %groupe%", false};
  }
  // Parses every outbox item and checks that a ".pack" file sits beside each one. Dropping five
  // characters turns the ".mail" path into the base name.
  std::vector<engine::LoadedOutboxMail> items() const {
    std::vector<engine::LoadedOutboxMail> out;
    for (const auto& path : engine::listOutboxItems(dir.path())) {
      auto mail = engine::parseOutboxMail(platform::readFile(path).value_or(""));
      EXPECT_TRUE(mail) << path;
      EXPECT_TRUE(platform::fileExists(path.substr(0, path.size() - 5) + ".pack")) << path;
      if (mail) out.push_back(std::move(*mail));
    }
    return out;
  }

  ::plumeroc::testing::TempDir dir;
  contacts::ContactBook book;
  MailingRequest request;
};

TEST_F(MailingQueue, OneItemPerRecipientOfTheGroup) {
  for (const bool html : {false, true}) {
    SCOPED_TRACE(html);
    ::plumeroc::testing::TempDir fresh;
    request.html = html;
    // The item timestamps come from kNow, and the empty callback means no stop is asked for.
    const auto result = queueMailing(request, book, fresh.path(), {}, kNow);
    EXPECT_EQ(result.queued, 2u);  // Paul is in another group and does not count
    EXPECT_TRUE(result.error.empty() && result.refusedAddress.empty());
    EXPECT_EQ(mailingReport(result).text, "2 messages ajout\xE9s dans votre liste d'attente d'envoi !");
    const auto paths = engine::listOutboxItems(fresh.path());
    ASSERT_EQ(paths.size(), 2u);
    std::set<std::string> recipients;
    for (const auto& path : paths) {
      // Every mailing item's file name contains "PUBLIPOSTAGE ".
      EXPECT_NE(path.find("PUBLIPOSTAGE "), std::string::npos);
      const auto mail = engine::parseOutboxMail(*platform::readFile(path));
      ASSERT_TRUE(mail);
      recipients.insert(mail->fields.to);
      // The bare address is taken from the quoted From.
      EXPECT_EQ(mail->fields.fromAddress, "moi@x.fr");
      const std::string name = mail->fields.to == "jean@x.fr" ? "Jean" : "Anne";
      EXPECT_EQ(mail->fields.subject, "Offre pour " + name);
      ASSERT_EQ(mail->parts.size(), 2u);
      for (const auto& part : mail->parts) {
        EXPECT_EQ(part.contentType, html ? "text/html" : "text/plain");
        // The body's line break comes out as CRLF in both parts, whether the items are plain text
        // or HTML.
        EXPECT_NE(part.text.find("Cher " + name + ",\r\nvotre groupe : "), std::string::npos) << part.text;
      }
      // Every mailing item's pack file holds exactly "   0".
      EXPECT_EQ(*platform::readFile(path.substr(0, path.size() - 5) + ".pack"), "   0");
    }
    EXPECT_EQ(recipients, (std::set<std::string>{"jean@x.fr", "anne@x.fr"}));
  }
}

TEST_F(MailingQueue, AnAddressThatBreaksAHeaderLineStopsTheMailingBeforeAnyItem) {
  // Each case puts a CR LF, a LF or a NUL into a recipient's address or into the sender, any of
  // which could add header lines.
  const struct {
    std::string_view name, from, email;
  } cases[] = {
      {"CR LF", "moi@x.fr", "anne@x.fr\r\nBcc: tous@y.fr"},
      {"LF", "moi@x.fr", "anne@x.fr\nCc: z@y.fr"},
      {"NUL", "moi@x.fr", std::string_view("anne@x.fr\0z", 11)},
      {"sender", "moi@x.fr\r\nBcc: tous@y.fr", "anne@x.fr"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    ::plumeroc::testing::TempDir fresh;
    contacts::ContactBook hostile;
    // The bad contact comes last: the good ones before it get no item either.
    hostile.assign({contact("Jean", "jean@x.fr", "Clients"), contact("Anne", std::string(t.email), "Clients")});
    request.from = t.from;
    const auto result = queueMailing(request, hostile, fresh.path(), {}, kNow);
    // The bad address is reported and nothing at all is queued, not even for the good contact
    // listed before it.
    EXPECT_FALSE(result.refusedAddress.empty());
    EXPECT_EQ(result.queued, 0u);
    EXPECT_TRUE(engine::listOutboxItems(fresh.path()).empty());
    EXPECT_TRUE(mailingReport(result).error);
  }
}

TEST_F(MailingQueue, AStoppedMailingRunAgainQueuesOnlyWhatIsMissing) {
  std::vector<contacts::Contact> many;
  for (int i = 0; i < 20; ++i) many.push_back(contact("C" + std::to_string(i), "c" + std::to_string(i) + "@x.fr", "Clients"));
  book.assign(many);
  // The callback gets the recipient's index, and returning false stops the run before that item.
  // The first 7 are queued, then the run stops.
  const auto first = queueMailing(request, book, dir.path(), [](std::size_t index, std::size_t) { return index < 7; }, kNow);
  EXPECT_TRUE(first.stopped);
  EXPECT_EQ(first.queued, 7u);
  EXPECT_EQ(engine::listOutboxItems(dir.path()).size(), 7u);

  // The second run without a callback adds the 13 missing items and counts the 7 already queued
  // ones.
  const auto second = queueMailing(request, book, dir.path(), {}, kNow);
  EXPECT_FALSE(second.stopped);
  EXPECT_EQ(second.queued, 13u);
  EXPECT_EQ(second.alreadyQueued, 7u);
  std::multiset<std::string> recipients;
  for (const auto& mail : items()) recipients.insert(mail.fields.to);
  EXPECT_EQ(recipients.size(), 20u);
  // 20 items for 20 distinct recipients means no one is queued twice.
  EXPECT_EQ(std::set<std::string>(recipients.begin(), recipients.end()).size(), 20u);

  // Another mailing (another subject) is a mailing of its own.
  request.subject = "Relance";
  // Changing the subject makes it a separate mailing, so all 20 are queued again.
  EXPECT_EQ(queueMailing(request, book, dir.path(), {}, kNow).queued, 20u);
}

TEST_F(MailingQueue, AThousandRecipientsAreQueuedInSeconds) {
  std::vector<contacts::Contact> many;
  for (int i = 0; i < 1000; ++i) many.push_back(contact("C" + std::to_string(i), "c" + std::to_string(i) + "@x.fr", "G"));
  book.assign(std::move(many));
  // "all" takes every contact, whatever their group "G".
  request.group = "all";
  const auto start = std::chrono::steady_clock::now();
  const auto result = queueMailing(request, book, dir.path(), {}, kNow);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.queued, 1000u);
  EXPECT_EQ(engine::listOutboxItems(dir.path()).size(), 1000u);
  std::printf("1000 items queued in %.2f s\n", seconds);
  // The 30-second bound leaves room for slow builds.
  EXPECT_LT(seconds, 30.0);  // sanitizers on; a few seconds without them
}

}  // namespace
}  // namespace plumeroc::compose
