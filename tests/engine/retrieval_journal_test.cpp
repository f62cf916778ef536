/*
 * Checks the retrieval journal, which maps a message id to the container that message was stored
 * in. A record is found again after the journal is reopened, but only while its container file
 * exists. A last line cut short by a crash is ignored, the next record starts on a fresh line, and
 * clear deletes the journal file.
 */
#include "engine/retrieval_journal.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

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
  // The appended fragment has an id and a tab but a shortened path and no line end, as if writing
  // had stopped mid-line.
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
