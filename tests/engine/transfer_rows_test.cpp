/*
 * Tests the text helpers behind the transfer rows. One builds the counter, speed and time-left
 * labels from the bytes received, the total size and the elapsed milliseconds. Another reads a
 * header's facts and builds the keep key from them. A last case repeats the retrieval journal's
 * recovery after a cut line.
 */
#include "engine/transfer_rows.h"

#include <gtest/gtest.h>

#include "engine/retrieval_journal.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

TEST(TransferRows, TransferLabels) {
  struct Case {
    std::uint64_t received, size, ms;
    std::string counter, speed, timeLeft;
  };
  // Traced: 5000 bytes in 10 ms is 500 Ko/sec, with nothing left to wait. 1000 bytes in 1000 ms is
  // 1 Ko/sec, so the 4599000 bytes left take 4599 s, which is 01:16:39. 100 bytes in 1000 ms
  // rounds down to 0 Ko/sec, and the label then has no time. Zero time gives empty labels.
  const Case cases[] = {
      {0, 0, 0, "0 / 0", "", ""},
      {5000, 10000, 10, "5000 / 10000", "500 Ko/sec", "Transfert du mail - Tps restant : 00:00:00"},
      {1000, 4600000, 1000, "1000 / 4600000", "1 Ko/sec", "Transfert du mail - Tps restant : 01:16:39"},
      {100, 1000, 1000, "100 / 1000", "0 Ko/sec", "Transfert du mail"},
  };
  for (const auto& c : cases) {
    const auto p = transferProgress(c.received, c.size, c.ms);
    EXPECT_EQ(p.counter, c.counter);
    EXPECT_EQ(p.speed, c.speed) << c.counter;
    EXPECT_EQ(p.timeLeft, c.timeLeft) << c.counter;
  }
}

TEST(TransferRows, HeaderFactsAndTheirPlaceholder) {
  // The encoded From is decoded to Latin-1, and the bare address comes from inside the angle
  // brackets.
  const auto facts = readHeaderFacts({"From: =?ISO-8859-1?Q?Andr=E9?= <andre@example.org>", "To: x@y.z",
                                      "Subject: Essai", "Date: Tue, 13 May 2025 08:00:00 +0000", "X-Priority: 2", ""},
                                     true, 100);
  EXPECT_TRUE(facts.readable);
  EXPECT_EQ(facts.from, "Andr\xE9 <andre@example.org>");
  EXPECT_EQ(facts.fromAddress, "andre@example.org");
  EXPECT_EQ(facts.priority, 2);
  EXPECT_EQ(facts.dateText, platform::dateText(1747123200));
  // The keep key joins the date text, the subject and the number passed, here 1234, with no
  // separator.
  EXPECT_EQ(keepKey(facts, 1234), facts.dateText + "Essai1234");

  // Without a Date the check, the retrieval and the deletion must agree on the date text.
  EXPECT_EQ(readHeaderFacts({"Subject: sans date", ""}, true, 100).dateText, platform::dateText(0));
  // With readable false, the date text comes from the third argument, and the subject is a fixed
  // notice.
  const auto unreadable = readHeaderFacts({}, false, 1747123200);
  EXPECT_FALSE(unreadable.readable);
  EXPECT_EQ(unreadable.dateText, platform::dateText(1747123200));
  EXPECT_EQ(unreadable.subject, "Mail mal cod\xE9 -> vous pouvez quand m\xEAme le t\xE9l\xE9""charger !");
  // A first line that is not a header field makes the facts unreadable, even though true was
  // passed.
  EXPECT_FALSE(readHeaderFacts({"pas un en-tete", ""}, true, 5).readable);
}

TEST(RetrievalJournal, RecordsSurviveAndACutLineIsIgnored) {
  ::plumeroc::testing::TempDir dir;
  const std::string container = dir.file("m.pvlx");
  platform::writeFileAtomically(container, "x");
  {
    RetrievalJournal journal(dir.file("retrieval.journal"));
    journal.load();
    EXPECT_FALSE(journal.exists());
    journal.record("u-1", container);
    journal.record("u-2", dir.file("never-written.pvlx"));
  }
  // A crash in the middle of a line.
  auto content = *platform::readFile(dir.file("retrieval.journal"));
  // The fragment has no line end, so load must drop it, and record must not append to it.
  platform::writeFileAtomically(dir.file("retrieval.journal"), content + "u-3\t" + container.substr(0, 5));
  RetrievalJournal journal(dir.file("retrieval.journal"));
  journal.load();
  EXPECT_EQ(journal.storedContainer("u-1"), container);
  EXPECT_FALSE(journal.storedContainer("u-2"));  // its container never came
  EXPECT_FALSE(journal.storedContainer("u-3"));
  journal.record("u-4", container);  // not glued to the cut line
  RetrievalJournal again(dir.file("retrieval.journal"));
  again.load();
  EXPECT_EQ(again.storedContainer("u-4"), container);
  again.clear();
  EXPECT_FALSE(platform::fileExists(dir.file("retrieval.journal")));
}

}  // namespace
}  // namespace plumeroc::engine
