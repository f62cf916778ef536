/*
 * Tests the automatic clean-up. shouldTake decides from the settings, the exemption list, the
 * contact book, the store's message count and one message's date and sender. archiveFolderName
 * builds the archive folder name from a pattern, and takeMessage moves a message's container file
 * under ARCHIVE. The last test covers adding exemptions and saving the clean-up settings. Dates
 * are parsed in day/month/year order, and every decision case is measured against one fixed now.
 */
#include "filtering/cleanup.h"

#include <gtest/gtest.h>

#include "filtering/cleanup_take.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::filtering {
namespace {

// The parsed date is dereferenced without a check, so every literal passed here must parse.
std::time_t at(const char* dateText) { return *platform::parseDateText(dateText); }

TEST(Cleanup, TheDecisionTakesOnlyOldMessagesOfALargeStoreThatNoExemptionKeeps) {
  const std::time_t now = at("09/12/2026 12:00:00");
  contacts::ContactBook book;
  contacts::Contact contact;
  contact.email = "ami@exemple.fr";
  book.append(contact);
  // Exemptions keep their typed form, so the leading blank of " martin" is part of the match. The
  // empty entry must not exempt every sender, as the stranger case below shows.
  const text::MatchList exemptions({"dupont", " martin", ""});

  // mode 1 switches the clean-up off and 0 leaves it on. count is the store's message count and
  // take is the expected decision. With now at 09/12/2026 12:00 and an age of 30 days, 08/11/2026
  // 12:00 is 31 days old and is taken, while 13:00 that day is 30 days 23 hours old and is kept. A
  // store of exactly 200 against a limit of 200 is kept, so the count must exceed the limit. A
  // date 31 days ahead is expected to be taken as well.
  struct Case {
    const char* name;
    int mode, ageDays, minimumCount;
    bool sparesContacts, sparesListed;
    std::size_t count;
    const char* date;
    const char* sender;
    bool take;
  } const cases[] = {
      {"clean-up off", 1, 30, 200, false, false, 201, "01/01/2020 00:00:00", "x@y.fr", false},
      {"old, store over the limit", 0, 30, 200, false, false, 201, "08/11/2026 12:00:00", "x@y.fr", true},
      {"store exactly at the limit", 0, 30, 200, false, false, 200, "01/01/2020 00:00:00", "x@y.fr", false},
      {"30 days and 23 hours", 0, 30, 200, false, false, 201, "08/11/2026 13:00:00", "x@y.fr", false},
      {"31 days in the future", 0, 30, 200, false, false, 201, "09/01/2027 12:00:00", "x@y.fr", true},
      {"TXT in another case", 0, 30, 200, false, true, 201, "01/01/2020 00:00:00", "Jean DUPONT <j@x.fr>", false},
      {"TXT switched off", 0, 30, 200, false, false, 201, "01/01/2020 00:00:00", "Jean DUPONT <j@x.fr>", true},
      {"leading blank kept: blank before", 0, 30, 200, false, true, 201, "01/01/2020 00:00:00", "Paul Martin", false},
      {"leading blank kept: no blank", 0, 30, 200, false, true, 201, "01/01/2020 00:00:00", "paul.martin@x.fr", true},
      {"ADR, contact in another case", 0, 30, 200, true, false, 201, "01/01/2020 00:00:00", "<AMI@Exemple.FR>", false},
      {"ADR, stranger", 0, 30, 200, true, true, 201, "01/01/2020 00:00:00", "inconnu@x.fr", true},
  };
  for (const auto& c : cases) {
    config::Settings settings;
    settings.cleanupMode = c.mode;
    settings.cleanupAgeDays = c.ageDays;
    settings.cleanupMinimumCount = c.minimumCount;
    settings.cleanupSparesContacts = c.sparesContacts;
    settings.cleanupSparesListedAddresses = c.sparesListed;
    // fromDatabaseLine takes the date and sender text as stored. The assertion stops a case whose
    // date fails to parse before shouldTake is reached.
    const auto facts = CleanupFacts::fromDatabaseLine(c.date, c.sender);
    ASSERT_TRUE(facts) << c.name;
    // The store count is passed apart from the message facts, so the size limit applies to the
    // whole store rather than to the message.
    EXPECT_EQ(shouldTake(settings, exemptions, book, c.count, *facts, now), c.take) << c.name;
  }
  EXPECT_FALSE(CleanupFacts::fromDatabaseLine("32/13/2026 00:00:00", "x"));  // an error of that file
}

TEST(Cleanup, TheArchiveFolderNameComesFromThePattern) {
  const std::time_t today = at("09/12/2026 08:00:00");
  struct Case {
    const char* pattern;
    const char* sender;
    const char* folder;
  } const cases[] = {
      {"D\xE9lestage %date%", "x", "D\xE9lestage 09 12 2026"},
      {"D\xE9lestage automatique", "x", "D\xE9lestage automatique"},
      {"D\xE9lestage %expediteur%", "Jean Dupont <jean@x.fr>", "D\xE9lestage Jean Dupont  jean@x.fr"},
      {"D\xE9lestage %expediteur%", "jean@x.fr", "D\xE9lestage jean@x.fr"},
      {"%EXPEDITEUR%", "x", "%EXPEDITEUR%"},  // exact case only
      {"%expediteur%", "..", ""},             // the archive root, not its parent
      {"", "x", ""},
  };
  // %date% becomes day, month and year separated by blanks. %expediteur% becomes the sender with
  // the '<' turned into a blank and nothing left of the '>', so name and address end up two blanks
  // apart. The tokens are recognised in lower case only, and a sender of .. gives the archive
  // root.
  for (const auto& c : cases) EXPECT_EQ(archiveFolderName(c.pattern, c.sender, today), c.folder) << c.pattern;
}

TEST(Cleanup, TakeMovesTheContainerWithoutReplacingOneOfTheSameName) {
  testing::TempDir dir;
  const std::string data = dir.path();
  const std::time_t today = at("09/12/2026 08:00:00");
  testing::writeBytes(data + "compte/msg10.pvlx", "premier");
  testing::writeBytes(data + "compte/msg10.mail", "companion");
  const auto facts = CleanupFacts::fromHeader(today, "Jean <jean@x.fr>", "jean@x.fr");

  // The message is named by its base path without extension. Only the .pvlx container moves into
  // ARCHIVE/<folder>, and the returned value is the new base path.
  EXPECT_EQ(takeMessage(data, data + "compte/msg10", "D\xE9lestage %expediteur%", facts, today),
            data + "ARCHIVE/D\xE9lestage jean@x.fr/msg10");
  EXPECT_EQ(platform::readFile(data + "ARCHIVE/D\xE9lestage jean@x.fr/msg10.pvlx"), "premier");
  EXPECT_FALSE(platform::fileExists(data + "compte/msg10.pvlx"));
  EXPECT_TRUE(platform::fileExists(data + "compte/msg10.mail"));  // only the container moves

  // Another account's message with the same base name: both are kept.
  testing::writeBytes(data + "autre/msg10.pvlx", "second");
  // A second message with the same base name gets the suffix -2 instead of overwriting the first,
  // whose content is checked right after.
  EXPECT_EQ(takeMessage(data, data + "autre/msg10", "D\xE9lestage %expediteur%", facts, today),
            data + "ARCHIVE/D\xE9lestage jean@x.fr/msg10-2");
  EXPECT_EQ(platform::readFile(data + "ARCHIVE/D\xE9lestage jean@x.fr/msg10.pvlx"), "premier");
  EXPECT_EQ(platform::readFile(data + "ARCHIVE/D\xE9lestage jean@x.fr/msg10-2.pvlx"), "second");

  // An empty pattern puts the message in the archive root.
  testing::writeBytes(data + "compte/msg20.pvlx", "x");
  EXPECT_EQ(takeMessage(data, data + "compte/msg20", "", facts, today), data + "ARCHIVE/msg20");
}

TEST(Cleanup, AFailedTakeLeavesTheSourceWhereItWas) {
  testing::TempDir dir;
  const std::string data = dir.path();
  const std::time_t today = at("09/12/2026 08:00:00");
  const auto facts = CleanupFacts::fromHeader(today, "x", "x");
  testing::writeBytes(data + "compte/msg.pvlx", "contenu");
  // A plain file occupies the folder path ARCHIVE/Bloque, so creating the folder fails and the
  // take must throw with the source still in place.
  testing::writeBytes(data + "ARCHIVE/Bloque", "a file where the folder should be");
  EXPECT_THROW(takeMessage(data, data + "compte/msg", "Bloque", facts, today), std::system_error);
  EXPECT_EQ(platform::readFile(data + "compte/msg.pvlx"), "contenu");
  // A missing source also throws, and the folder it would have gone to is expected to list nothing
  // afterwards.
  EXPECT_THROW(takeMessage(data, data + "compte/absent", "Ailleurs", facts, today), std::system_error);
  EXPECT_TRUE(platform::listDirectory(data + "ARCHIVE/Ailleurs").empty());
}

TEST(Cleanup, ExemptionsAreKeptAsTypedAndSavedEvenWhenEmpty) {
  std::vector<std::string> list;
  // A blank-only exemption is refused, while one with a leading blank is stored unchanged.
  EXPECT_FALSE(addExemption(list, "   "));
  EXPECT_TRUE(addExemption(list, " martin"));
  EXPECT_TRUE(addExemption(list, " martin"));  // duplicates are allowed
  EXPECT_EQ(list, (std::vector<std::string>{" martin", " martin"}));

  testing::TempDir dir;
  config::ConfigFiles files{dir.path(), "user", config::ScrambleKeys::defaults()};
  config::Configuration configuration;
  // Saving a default configuration still writes Confnett.cof, empty, and conf.ini is written as
  // well.
  saveCleanupSettings(files, configuration);
  EXPECT_EQ(platform::readFile(dir.file("Confnett.cof")), "");
  EXPECT_TRUE(platform::fileExists(dir.file("conf.ini")));
}

}  // namespace
}  // namespace plumeroc::filtering
