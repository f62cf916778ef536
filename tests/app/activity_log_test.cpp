/*
 * Checks ActivityLog against a fixed clock in UTC. Each logged message becomes a timestamped line
 * and the lines are kept newest first. Only logAndShow changes the status text. Trace marks keep a
 * five-entry history. The log file is created, loaded into the attention list and removed.
 * Observers hear each change in order.
 */
#include "app/activity_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::app {
namespace {

// SetUp runs after the members are built. The expected timestamp text therefore holds only while
// the log formats its time when a line is logged, after TZ is set.
class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  testing::TempDir dir;
  ActivityLog log{dir.path(), [] { return std::time_t{1796821509}; }};  // 09/12/2026 13:05:09 UTC
};

TEST_F(Log, LinesAreDatedNewestFirstAndTheStatusFollowsLogAndShowOnly) {
  log.logAndShow("Chargement de la configuration de plumeroc");
  log.logOnly("Le logiciel a sauvegard\xE9 ses param\xE8tres");
  // An empty message still gets the full prefix and leaves the status text empty.
  log.logAndShow("");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "09/12/2026 13:05:09 ----> ");
  EXPECT_EQ(log.lines()[1], "09/12/2026 13:05:09 ----> Le logiciel a sauvegard\xE9 ses param\xE8tres");
  EXPECT_EQ(log.lines()[2], "09/12/2026 13:05:09 ----> Chargement de la configuration de plumeroc");
  EXPECT_EQ(log.statusText(), "");

  log.logAndShow("Fin de la sauvegarde");
  // logOnly leaves the status text that the previous logAndShow set.
  log.logOnly("sans statut");
  EXPECT_EQ(log.statusText(), "Fin de la sauvegarde");
}

TEST_F(Log, TracePositionsKeepTheLastFiveNewestFirst) {
  // Before any mark, all five positions hold "1".
  EXPECT_EQ(log.tracePositions(), (std::deque<std::string>{"1", "1", "1", "1", "1"}));
  // Seven marks push the two oldest, 1 and 2, out of the five-entry history.
  for (int i = 1; i <= 7; ++i) log.markTrace("Tform1 " + std::to_string(i));
  EXPECT_EQ(log.tracePositions(),
            (std::deque<std::string>{"Tform1 7", "Tform1 6", "Tform1 5", "Tform1 4", "Tform1 3"}));
}

TEST_F(Log, LogFileIsCreatedLoadedAndCleaned) {
  // A missing file makes loadLogFile return false and add no log line.
  EXPECT_FALSE(log.loadLogFile());  // no LOG.OVT: nothing shown, nothing logged
  EXPECT_TRUE(log.lines().empty());

  log.ensureLogFile();
  EXPECT_EQ(platform::readFile(log.logFilePath()), "");
  // Lines end in CRLF, and loading splits them without the separators.
  platform::writeFileAtomically(log.logFilePath(), "ligne 1\r\nligne 2\r\n");
  log.ensureLogFile();  // an existing file is left alone
  // Loading replaces this entry with the file's lines.
  log.addAttention("Mail corrompu -> /x.pvlx");

  EXPECT_TRUE(log.loadLogFile());
  EXPECT_EQ(log.attention(), (std::vector<std::string>{"ligne 1", "ligne 2"}));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "09/12/2026 13:05:09 ----> Chargement du Log total -> termin\xE9");
  EXPECT_EQ(log.lines()[1], "09/12/2026 13:05:09 ----> Chargement du Log total");

  log.cleanLog();
  EXPECT_TRUE(log.attention().empty());
  EXPECT_FALSE(platform::fileExists(log.logFilePath()));
}

TEST_F(Log, ObserversHearChangesAndAFailingOneCannotBreakLogAndShow) {
  std::vector<ActivityLog::Change> heard;
  const int id = log.subscribe([&](ActivityLog::Change c) { heard.push_back(c); });
  log.logAndShow("a");
  log.addAttention("b");
  EXPECT_EQ(heard, (std::vector<ActivityLog::Change>{ActivityLog::Change::StatusText, ActivityLog::Change::LogLine,
                                                      ActivityLog::Change::Attention}));
  log.unsubscribe(id);
  // A throwing observer shows how each call treats observer failures: logAndShow swallows the
  // exception, while logOnly lets it propagate.
  log.subscribe([](ActivityLog::Change) { throw std::runtime_error("fenetre fermee"); });
  EXPECT_NO_THROW(log.logAndShow("c"));
  EXPECT_THROW(log.logOnly("d"), std::runtime_error);
}

}  // namespace
}  // namespace plumeroc::app
