/*
 * Checks readWabFile and wabValueText. readWabFile walks a .wab file and gives one row per live
 * record in file order, with eight text columns and the numeric object type, plus a list of
 * problems. Damaged files are reported while their sound records are still returned. wabValueText
 * turns one stored value into text according to its type code.
 */
#include "importers/wab_file.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"
#include "platform/date_text.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// Returns an empty listing when the file can't be opened, after failing the test.
WabListing read(const std::string& relative) {
  const auto file = FileSource::open(importerFixture(relative));
  EXPECT_TRUE(file) << relative;
  return file ? readWabFile(*file) : WabListing{};
}

TEST(WabFile, ReadsTheEightColumnsOfEveryLiveRecord) {
  const auto listing = read("wab/contacts.wab");
  EXPECT_TRUE(listing.problems.empty());
  // The deleted record is left out; the container record is read (it is no contact).
  ASSERT_EQ(listing.rows.size(), 5u);
  const WabRow& helene = listing.rows[0];
  EXPECT_EQ(helene.displayName, "H\xE9l\xE8ne Durand");
  EXPECT_EQ(helene.emailAddress, "helene@exemple.fr");
  EXPECT_EQ(helene.homeStreet, "12 rue des Lilas");
  EXPECT_EQ(helene.homePostalCode, "75011");
  EXPECT_EQ(helene.homeCity, "Paris");
  EXPECT_EQ(helene.homeTelephone, "01 23 45 67 89");
  EXPECT_EQ(helene.objectType, "6");
  // Binary values show their size, and for four bytes also the bytes as one hexadecimal number,
  // last byte first.
  EXPECT_EQ(helene.entryId, "[Binary - Size: 4 bytes] (00001001)");
  EXPECT_TRUE(helene.isContact());
  EXPECT_EQ(listing.rows[1].displayName, "Famille");
  EXPECT_EQ(listing.rows[1].objectTypeValue, 8u);
  EXPECT_TRUE(listing.rows[1].isContact());
  EXPECT_EQ(listing.rows[1].emailAddress, "");  // missing: empty text
  EXPECT_FALSE(listing.rows[2].isContact());     // the container
  EXPECT_EQ(listing.rows[3].displayName, "Andr\xE9 Martin");  // an 8-bit string
  // This record's name is the first one in capitals, and it is listed as a row of its own.
  EXPECT_EQ(listing.rows[4].displayName, "H\xC9L\xC8NE DURAND");
}

struct HostileWab {
  const char* file;
  std::size_t rows;
  std::vector<std::string> problems;  // what each problem starts with
};

class WabHostile : public ::testing::TestWithParam<HostileWab> {};

TEST_P(WabHostile, IsReportedAndTheSoundRecordsStillRead) {
  const HostileWab& c = GetParam();
  const auto listing = read(std::string("wab/") + c.file);
  EXPECT_EQ(listing.rows.size(), c.rows);
  ASSERT_EQ(listing.problems.size(), c.problems.size());
  for (std::size_t i = 0; i < c.problems.size(); ++i)
    EXPECT_EQ(listing.problems[i].substr(0, c.problems[i].size()), c.problems[i]) << listing.problems[i];
  // When any record survives, the first one is the Hélène record.
  if (c.rows > 0) EXPECT_EQ(listing.rows[0].displayName, "H\xE9l\xE8ne Durand");
}

INSTANTIATE_TEST_SUITE_P(
    Files, WabHostile,
    ::testing::Values(
        // Cut inside the fifth record: the deleted fourth is no problem, the sixth is gone too.
        HostileWab{"truncated.wab", 3,
                   {"fiche au-del\xE0 de la fin du fichier", "fiche au-del\xE0 de la fin du fichier"}},
        HostileWab{"past_end.wab", 1,
                   {"table d'index au-del\xE0 de la fin du fichier", "fiche au-del\xE0 de la fin du fichier"}},
        HostileWab{"bad_tag.wab", 2, {"fiche incoh\xE9rente (position 0x"}},
        HostileWab{"not_wab.wab", 0, {"ce fichier n'est pas un carnet d'adresses .wab"}}));

TEST(WabFile, AHundredThousandTinyRecords) {
  const auto file = FileSource::open(testing::largeImporterFixture("contacts_100k.wab"));
  ASSERT_TRUE(file);
  const auto listing = readWabFile(*file);
  EXPECT_TRUE(listing.problems.empty());
  ASSERT_EQ(listing.rows.size(), 100000u);
  EXPECT_EQ(listing.rows.back().displayName, "c100000");
}

TEST(WabFile, ValuesAsText) {
  struct Case {
    std::uint32_t type;
    std::string value;
    std::string text;
  };
  // The expected time is stored as a little-endian 64-bit count, built byte by byte below, that
  // must read back as dateText of the same second.
  const std::uint64_t filetime = (1700000000ULL + 11644473600ULL) * 10000000ULL;
  std::string time(8, '\0');
  for (int i = 0; i < 8; ++i) time[static_cast<std::size_t>(i)] = static_cast<char>(filetime >> (8 * i));
  // Each case traces one type: FE FF read as a signed little-endian pair gives -2; the 8-bit
  // string is cut at its first NUL, so "reste" is dropped; the UTF-16 text becomes one byte per
  // character; three binary bytes get only their size; an unhandled type prints its code in
  // hexadecimal.
  const Case cases[] = {
      {0x2, std::string("\xFE\xFF", 2), "-2"},
      {0x3, std::string("\x2A\0\0\0", 4), "42"},
      {0xB, std::string("\x01\0\0\0", 4), "1"},
      {0x5, std::string("\0\0\0\0\0\0\xF8\x3F", 8), "1.5"},
      {0xA, std::string("\x0E\x01\x04\x80", 4), ""},
      {0x1E, std::string("Caf\xE9\0reste", 10), "Caf\xE9"},
      {0x1F, std::string("C\0a\0f\0\xE9\0\0\0", 10), "Caf\xE9"},
      {0x40, time, platform::dateText(1700000000)},
      {0x102, std::string("\x01\x02\x03\x04", 4), "[Binary - Size: 4 bytes] (04030201)"},
      {0x102, std::string("\x01\x02\x03", 3), "[Binary - Size: 3 bytes]"},
      {0x48, std::string(16, '\0'), "[Unknown type 48]"},
  };
  // std::hex makes a failure name the type code in hexadecimal.
  for (const auto& c : cases) EXPECT_EQ(wabValueText(c.type, c.value), c.text) << std::hex << c.type;
}

}  // namespace
}  // namespace plumeroc::importers
