#include "engine/remembered_messages.h"

#include <gtest/gtest.h>

#include "engine/retrieval_journal.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

TEST(RememberedMessages, KeepsIdsAndDatesUntilTheListingNoLongerShowsThem) {
  ::plumeroc::testing::TempDir dir;
  const std::string path = dir.file("kept.list");
  RememberedMessages list(path);
  EXPECT_FALSE(list.load());
  list.save();
  EXPECT_FALSE(platform::fileExists(path));  // nothing to remember, no file
  list.save(true);
  EXPECT_EQ(platform::readFile(path), "");
  list.add({"u-1", "ignored with an id", 10});
  list.add({"", "13/05/2025 10:00:00", 20});
  list.add({"", "", 30});  // a header that could not be read
  list.add({"u-1", "", 99});
  list.save();
  EXPECT_EQ(platform::readFile(path), "U u-1\r\nD 20 13/05/2025 10:00:00\r\nD 30 \r\n");

  RememberedMessages again(path);
  EXPECT_TRUE(again.load());
  EXPECT_TRUE(again.contains({"u-1", "", 0}));
  EXPECT_TRUE(again.contains({"", "13/05/2025 10:00:00", 20}));
  EXPECT_FALSE(again.contains({"", "13/05/2025 10:00:01", 20}));
  EXPECT_TRUE(again.contains({"", "", 30}));

  // A server that gives no ids: the ids stay; the sizes no message has any more go.
  again.forgetMissing({{1, 20}, {2, 99}}, nullptr);
  EXPECT_TRUE(again.contains({"u-1", "", 0}));
  EXPECT_TRUE(again.contains({"", "13/05/2025 10:00:00", 20}));
  EXPECT_FALSE(again.contains({"", "", 30}));
  // With its ids, the listing decides for them too; an empty mailbox forgets everything.
  const std::vector<net::Pop3Uid> uids = {{1, "u-2"}};
  again.forgetMissing({{1, 20}}, &uids);
  EXPECT_FALSE(again.contains({"u-1", "", 0}));
  EXPECT_EQ(again.size(), 1u);
  const std::vector<net::Pop3Uid> none;
  again.forgetMissing({}, &none);
  again.save();
  EXPECT_EQ(platform::readFile(path), "");
}

TEST(RememberedMessages, ForgetsTheOldestPastItsBound) {
  ::plumeroc::testing::TempDir dir;
  RememberedMessages list(dir.file("refused.list"));
  for (std::size_t i = 0; i <= RememberedMessages::kMaxEntries; ++i) list.add({"u-" + std::to_string(i), "", 0});
  EXPECT_EQ(list.size(), RememberedMessages::kMaxEntries);
  EXPECT_FALSE(list.contains({"u-0", "", 0}));
  EXPECT_TRUE(list.contains({"u-1", "", 0}));
}

TEST(RetrievalJournal, GoesOnlyByIdsThatNameOneMessage) {
  const std::vector<net::Pop3Uid> listing = {
      {1, "same"}, {2, "same"},           // one id for two messages
      {3, "ok-3"},                        //
      {4, "a"}, {4, "b"},                 // two ids for one number
      {5, std::string(70, 'x')},          // the longest an id may be
      {6, std::string(71, 'y')},          // longer
      {7, "tab\there"}, {8, "\xE9t\xE9"}, // not printable ASCII
  };
  const auto uids = unambiguousUids(listing);
  EXPECT_EQ(uids.size(), 2u);
  EXPECT_EQ(uids.at(3), "ok-3");
  EXPECT_EQ(uids.at(5), std::string(70, 'x'));
}

}  // namespace
}  // namespace plumeroc::engine
