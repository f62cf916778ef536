/*
 * Runs the spam tests against a fixture holding blocked senders, blocked titles, a whitelist, a
 * whitened size and a one-contact book. blockedLine and burst each return a SpamVerdict of hit,
 * marked and log lines. trustedAtCheck and trustedAtRetrieval match the whitelist, while
 * decideAtCheck and decideAtRetrieval combine the tests. The check time is pinned to 09/12/2026
 * 12:00:00 so the age and burst cases give the same result on every run.
 */
#include "filtering/spam_tests.h"

#include <gtest/gtest.h>

#include "filtering/filtering_texts.h"
#include "platform/date_text.h"

namespace plumeroc::filtering {
namespace {

// The parsed optional is dereferenced unchecked, so every date text given here must parse.
std::time_t at(const char* dateText) { return *platform::parseDateText(dateText); }

class SpamTests : public ::testing::Test {
 protected:
  // The first whitelist entry packs two addresses into one string, and the third is a lower-case
  // name with a cut address. The contact's mixed-case address lets the cases show that contact
  // matching ignores case.
  SpamTests() {
    lists.blockedSenders.assign({"viagra"});
    lists.blockedTitles.assign({"promo"});
    lists.whitelist.assign({"ami@exemple.fr, autre@exemple.fr", "Projet", "jean dupont <jd"});
    lists.whitenedSizes = {"4242"};
    contacts::Contact jean;
    jean.email = "Contact@Exemple.fr";
    book.append(jean);
  }
  // The flag is the third SpamContext member; it switches on the empty-subject and old-date tests
  // that the cases label "Blank on".
  SpamContext context(bool blank) const { return {lists, book, blank}; }

  AntispamLists lists;
  contacts::ContactBook book;
  const std::time_t now = at("09/12/2026 12:00:00");
};

TEST_F(SpamTests, BlockedLineAtCheckTime) {
  struct Case {
    const char* name;
    const char* sender;
    const char* subject;
    const char* date;
    bool blank, hit, marked;
  } const cases[] = {
      {"lower-case entry, upper-case sender", "VIAGRA <x@y.fr>", "Bonjour", "09/12/2026 11:00:00", false, true, true},
      {"blocked title", "x@y.fr", "Une PROMO du jour", "09/12/2026 11:00:00", false, true, true},
      {"clean", "x@y.fr", "Bonjour", "09/12/2026 11:00:00", true, false, false},
      {"empty subject, Blank on", "x@y.fr", "", "09/12/2026 11:00:00", true, true, false},
      {"empty subject, Blank off", "x@y.fr", "", "09/12/2026 11:00:00", false, false, false},
      {"two years back, Blank on", "x@y.fr", "Bonjour", "01/01/2024 11:00:00", true, true, true},
      {"two years back, Blank off", "x@y.fr", "Bonjour", "01/01/2024 11:00:00", false, false, false},
      {"last year, Blank on", "x@y.fr", "Bonjour", "01/01/2025 11:00:00", true, false, false},
  };
  // Senders and titles match as case-blind substrings: "PROMO" inside "Une PROMO du jour" hits. An
  // empty subject hits without marking, and only with Blank on. 01/01/2024 is old enough to hit
  // but 01/01/2025 is not, so the age cut lies between them.
  for (const auto& c : cases) {
    const SpamVerdict v = blockedLine(context(c.blank), c.sender, c.subject, at(c.date), now);
    EXPECT_EQ(v.hit, c.hit) << c.name;
    EXPECT_EQ(v.marked, c.marked) << c.name;
    // A hit writes exactly one log line; a miss writes none.
    EXPECT_EQ(v.logLines.size(), c.hit ? 1u : 0u) << c.name;
  }
  // The log line is the shared text constant, not a message built per call.
  EXPECT_EQ(blockedLine(context(false), "viagra", "", now, now).logLines.at(0), texts::kBlockedLineLog);
}

// Rows of both lists count only for the exact same sender text within less than 60 seconds before
// the checked date: 59 seconds hits and 60 does not. A row in the same second counts from the
// new-messages list but not from the anti-spam list.
TEST_F(SpamTests, BurstOfTheSameSenderWithinAMinute) {
  const SenderAndDate newMessages[] = {{"a@x.fr", "09/12/2026 11:59:30"}, {"b@x.fr", "09/12/2026 11:58:30"},
                                       {"c@x.fr", "09/12/2026 12:00:00"}, {"d@x.fr", "08/12/2026 11:59:50"}};
  const SenderAndDate spamList[] = {{"e@x.fr", "09/12/2026 12:00:00"}, {"f@x.fr", "09/12/2026 11:59:59"},
                                    {"g@x.fr", "09/12/2026 11:59:01"}, {"h@x.fr", "09/12/2026 11:59:00"}};
  struct Case {
    const char* sender;
    bool hit;
  } const cases[] = {
      {"a@x.fr", true},   // 30 seconds before
      {"b@x.fr", false},  // 90 seconds before
      {"c@x.fr", true},   // same second, new messages list
      {"A@X.FR", false},  // the sender must be the same text exactly
      {"d@x.fr", false},  // another day
      {"e@x.fr", false},  // same second, anti-spam list
      {"f@x.fr", true},   // 1 second
      {"g@x.fr", true},   // 59 seconds
      {"h@x.fr", false},  // 60 seconds
  };
  for (const auto& c : cases) {
    const SpamVerdict v = burst(c.sender, "09/12/2026 12:00:00", newMessages, spamList);
    EXPECT_EQ(v.hit, c.hit) << c.sender;
  }
  const SpamVerdict hit = burst("a@x.fr", "09/12/2026 12:00:00", newMessages, {});
  // A burst hit logs two lines, the burst line and then the spam-detected line.
  EXPECT_EQ(hit.logLines, (std::vector<std::string_view>{texts::kBurstLog, texts::kSpamDetectedLog}));
  EXPECT_FALSE(burst("a@x.fr", "09/12/2026 11:59:00", newMessages, {}).hit);  // the row is later
}

TEST_F(SpamTests, TrustComparesTheWhitelistInOppositeDirections) {
  struct Case {
    const char* name;
    const char* senderAddress;
    const char* senderText;
    const char* subject;
    const char* size;
    bool atCheck, atRetrieval;
  } const cases[] = {
      {"contact, in another case", "contact@exemple.fr", "<CONTACT@EXEMPLE.FR>", "Bonjour", "1", true, true},
      {"one word of the subject", "x@y.fr", "x@y.fr", "Projet Alpha", "1", false, true},
      {"whole subject inside an entry", "x@y.fr", "x@y.fr", "projet", "1", true, true},
      {"address inside a list of addresses", "autre@exemple.fr", "Autre <autre@exemple.fr>", "Bonjour", "1", true,
       false},
      {"subject in the whitelist but no address", "", "", "Projet", "1", false, true},
      {"sender text without its double quotes", "jd@x.fr", "\"Jean Dupont\" <jd@x.fr>", "Bonjour", "1", false, true},
      {"whitened size", "x@y.fr", "x@y.fr", "Bonjour", "4242", true, true},
      {"stranger", "x@y.fr", "x@y.fr", "Bonjour", "1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trustedAtCheck(context(false), c.senderAddress, c.subject, c.size), c.atCheck) << c.name;
    EXPECT_EQ(trustedAtRetrieval(context(false), c.senderText, c.subject, c.size), c.atRetrieval) << c.name;
  }
}

// At retrieval an empty subject, or one of blanks only, is spam only when Blank is on and the
// blocked-title list is not empty.
TEST_F(SpamTests, AnEmptySubjectIsSpamAtCheckTimeOnlyWithoutBlockedTitles) {
  lists.blockedTitles.clear();
  // The fields are sender text, sender address, subject, date, date text and size; the date equals
  // now, so the age test cannot hit.
  const CheckedHeader header{"x@y.fr", "x@y.fr", "", now, "09/12/2026 12:00:00", "1"};
  EXPECT_TRUE(decideAtCheck(context(true), header, {}, {}, now).hit);
  EXPECT_FALSE(decideAtRetrieval(context(true), "x@y.fr", "", "1"));
  lists.blockedTitles.assign({"promo"});
  EXPECT_TRUE(decideAtRetrieval(context(true), "x@y.fr", " ", "1"));
  EXPECT_FALSE(decideAtRetrieval(context(false), "x@y.fr", "", "1"));
}

// The blocked sender "Viagra" and a burst row 10 seconds earlier both fire. The contact address
// still makes the verdict trusted: it is no hit, but it stays marked and keeps all three log lines
// (one blocked, two burst).
TEST_F(SpamTests, TrustWinsOverTheBlockedTestsButTheLogLinesRemain) {
  const SenderAndDate newMessages[] = {{"Viagra <contact@exemple.fr>", "09/12/2026 11:59:50"}};
  CheckedHeader header{"Viagra <contact@exemple.fr>", "contact@exemple.fr", "Bonjour", now, "09/12/2026 12:00:00",
                       "1"};
  const SpamVerdict trusted = decideAtCheck(context(false), header, newMessages, {}, now);
  EXPECT_FALSE(trusted.hit);
  EXPECT_TRUE(trusted.marked);
  EXPECT_EQ(trusted.logLines.size(), 3u);

  header.senderAddress = "x@y.fr";
  EXPECT_TRUE(decideAtCheck(context(false), header, newMessages, {}, now).hit);
  EXPECT_TRUE(decideAtRetrieval(context(false), "Viagra <x@y.fr>", "Bonjour", "1"));
  EXPECT_FALSE(decideAtRetrieval(context(false), "Viagra <contact@exemple.fr>", "Bonjour", "1"));
}

}  // namespace
}  // namespace plumeroc::filtering
