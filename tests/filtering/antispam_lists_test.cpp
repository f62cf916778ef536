/*
 * Tests how the antispam lists are stored and loaded. In antispam.dat, a 0x01 or 0x02 marker opens
 * a sender or title entry, and a NUL ends it. The tests also cover a save and reload round trip
 * that writes Whitelist.ovt as CRLF lines, loading when only the whitelist exists, and merging a
 * downloaded CRLF list into a match list. The parser cases pin edge behaviour such as stray text
 * before a marker and a cut last entry.
 */
#include "filtering/antispam_lists.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::filtering {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

TEST(AntispamLists, TheFileIsReadByteByByte) {
  // Each case gives raw file bytes and the sender and title lists the parser must return. The s
  // suffix on the literals keeps the embedded NULs that a plain char literal would cut short.
  struct Case {
    std::string name;
    std::string bytes;
    Strings senders, titles;
  } const cases[] = {
      {"one of each", "\x01viagra\0\x02promo\0"s, {"viagra"}, {"promo"}},
      {"0x03 is ignored, line breaks are text", "\x01vi\x03""agra\0\x02pro\r\nmo\0"s, {"viagra"}, {"pro\r\nmo"}},
      {"an entry without a marker of its own joins the last list", "\x02""a\0b\0"s, {}, {"a", "b"}},
      {"text before any marker belongs to no list", "stray\0\x01x\0"s, {"x"}, {}},
      {"a cut last entry is dropped", "\x01x\0\x02via"s, {"x"}, {}},
      {"a marker starts the entry anew", "\x01""ab\x02""cd\0"s, {}, {"cd"}},
      {"empty entries are kept", "\x01\0"s, {""}, {}},
      {"empty file", "", {}, {}},
  };
  for (const auto& c : cases) {
    const auto lists = parseAntispamFile(c.bytes);
    EXPECT_EQ(lists.senders, c.senders) << c.name;
    EXPECT_EQ(lists.titles, c.titles) << c.name;
  }
  // Serializing writes one marker per entry, so two senders give two 0x01 markers, even though
  // parsing also accepts entries that rely on the previous marker.
  EXPECT_EQ(serializeAntispamFile({"a", "b"}, {"c"}), "\x01""a\0\x01""b\0\x02""c\0"s);
}

TEST(AntispamLists, SavedListsReloadIdentically) {
  testing::TempDir dir;
  AntispamLists lists;
  lists.blockedSenders.assign({"viagra", "casino"});
  lists.blockedTitles.assign({"promo"});
  lists.whitelist.assign({"ami@exemple.fr, autre@exemple.fr", "Projet"});
  // Set only to show that it does not survive the save and reload below.
  lists.whitenedSizes = {"1234"};
  saveAntispamLists(dir.path(), lists);
  // Each whitelist item is written as typed on its own CRLF-ended line, so a comma inside an item
  // stays within that item.
  EXPECT_EQ(platform::readFile(dir.file("Whitelist.ovt")), "ami@exemple.fr, autre@exemple.fr\r\nProjet\r\n");
  EXPECT_EQ(platform::readFile(dir.file("antispam.dat")), "\x01viagra\0\x01""casino\0\x02promo\0"s);

  AntispamLists loaded;
  loadAntispamLists(dir.path(), loaded);
  EXPECT_EQ(loaded.blockedSenders.items(), lists.blockedSenders.items());
  EXPECT_EQ(loaded.blockedTitles.items(), lists.blockedTitles.items());
  EXPECT_EQ(loaded.whitelist.items(), lists.whitelist.items());
  EXPECT_TRUE(loaded.whitenedSizes.empty());  // memory only
}

// A missing antispam.dat leaves the block lists empty instead of stopping the whitelist from
// loading.
TEST(AntispamLists, TheWhitelistIsReadEvenWithoutAntispamDat) {
  testing::TempDir dir;
  platform::writeFileAtomically(dir.file("Whitelist.ovt"), "ami@exemple.fr\r\n");
  AntispamLists lists;
  loadAntispamLists(dir.path(), lists);
  EXPECT_EQ(lists.whitelist.items(), Strings{"ami@exemple.fr"});
  EXPECT_TRUE(lists.blockedSenders.empty());
}

TEST(AntispamLists, ADownloadedListAddsNewLinesAtTheTop) {
  text::MatchList senders({"Viagra"});
  // VIAGRA matches the existing Viagra regardless of case. The blank line and the repeated casino
  // are skipped. The new lines are returned in file order but each is inserted at the front, so
  // loterie, the last new line, ends up first.
  const auto added = mergeDownloadedList(senders, "casino\r\nVIAGRA\r\n  \r\nloterie\r\ncasino\r\n");
  EXPECT_EQ(added, (Strings{"casino", "loterie"}));
  EXPECT_EQ(senders.items(), (Strings{"loterie", "casino", "Viagra"}));
}

}  // namespace
}  // namespace plumeroc::filtering
