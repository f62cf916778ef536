/*
 * Drives MboxReader over fixture files and in-memory text to check how an mbox is cut into
 * messages. readAll pulls next() until it returns nothing and only then reads problem(), because a
 * file-level problem is known once reading stops. Each message carries a 1-based number, the byte
 * offset of its separator, its text without the "From " line, and its own problem when it is
 * skipped. The quoting mode decides how many '>' are taken off quoted "From" lines.
 */
#include "importers/mbox_reader.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// maxMessage defaults to the reader's own limit; a test lowers it to reach the too-large path
// without building huge input.
std::vector<MboxMessage> readAll(const ByteSource& file, MboxQuoting quoting, std::string* problem = nullptr,
                                 std::size_t maxMessage = MboxReader::kMaxMessage) {
  MboxReader reader(file, quoting, maxMessage);
  std::vector<MboxMessage> messages;
  while (auto message = reader.next()) messages.push_back(std::move(*message));
  if (problem) *problem = reader.problem();
  return messages;
}

std::vector<MboxMessage> readFixture(const std::string& relative, MboxQuoting quoting, std::string* problem = nullptr) {
  const auto file = FileSource::open(importerFixture(relative));
  EXPECT_TRUE(file) << relative;
  return readAll(*file, quoting, problem);
}

TEST(MboxReader, SplitsAtTheSeparatorLinesAndDropsTheFormatsEmptyLine) {
  std::string problem;
  const auto messages = readFixture("mbox/inbox.mbox", MboxQuoting::Mboxo, &problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].number, 1u);
  // Offset 0 because the first separator opens the file; the text starts at the header line after
  // it.
  EXPECT_EQ(messages[0].offset, 0u);
  EXPECT_EQ(messages[0].text.substr(0, 23), "From: alice@exemple.fr\n");
  // The format's empty line before the next separator is not part of the text, so the message ends
  // with its own last line.
  EXPECT_TRUE(messages[0].text.ends_with("\n\nFrom the start, this line needs quoting.\n"
                                         "From here it was quoted already.\nFin.\n"));
  EXPECT_NE(messages[1].text.find("filename=\"note.bin\""), std::string::npos);
  EXPECT_TRUE(messages[1].text.ends_with("--==fixture-boundary==--\n"));
  EXPECT_TRUE(messages[2].text.ends_with("Le dernier message.\n"));
  EXPECT_GT(messages[2].offset, messages[1].offset);
}

TEST(MboxReader, TheTwoQuotings) {
  struct Case {
    MboxQuoting quoting;
    const char* body;
  };
  const Case cases[] = {
      // mboxo: only ">From " was quoted; mboxrd: one '>' more on any ">...>From ".
      {MboxQuoting::Mboxo, "From the start.\n>>From quoted once.\n>>>From quoted twice.\n"},
      {MboxQuoting::Mboxrd, "From the start.\n>From quoted once.\n>>From quoted twice.\n"},
  };
  for (const auto& c : cases) {
    const auto messages = readFixture("mbox/mboxrd.mbox", c.quoting);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.ends_with(std::string("\n\n") + c.body)) << messages[0].text;
    EXPECT_EQ(messages[1].text, "From: bob@exemple.fr\nSubject: Second\n\nCorps.\n");
  }
}

TEST(MboxReader, AFileThatIsNoMboxIsReported) {
  std::string problem;
  EXPECT_TRUE(readFixture("mbox/not_mbox.mbox", MboxQuoting::Mboxo, &problem).empty());
  EXPECT_EQ(problem, "ce fichier n'est pas au format mbox (pas de ligne \"From \" au d\xE9""but)");
  // An empty source is no error: it gives no messages and an empty problem, unlike text that does
  // not start with a separator.
  const MemorySource empty("");
  EXPECT_TRUE(readAll(empty, MboxQuoting::Mboxo, &problem).empty());
  EXPECT_EQ(problem, "");
}

TEST(MboxReader, AMessageTooLargeIsSkippedAndTheNextOneRead) {
  // The 5000-byte body is over the limit of 1000 passed below, so message one keeps its place but
  // has empty text and a problem, and reading resumes at "From b".
  const std::string mbox = "From a\nSubject: gros\n\n" + std::string(5000, 'x') + "\n\nFrom b\nSubject: petit\n\nok\n";
  const MemorySource file(mbox);
  const auto messages = readAll(file, MboxQuoting::Mboxo, nullptr, 1000);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].problem, "message de plus de 512 Mo");
  EXPECT_EQ(messages[0].text, "");
  EXPECT_EQ(messages[1].text, "Subject: petit\n\nok\n");
}

TEST(MboxReader, LinesLongerThanAReadAndCrLfLineEnds) {
  // A 3 MB line comes in pieces: a "From " inside it is no separator.
  const std::string longLine(3u << 20, 'y');
  const std::string mbox = "From a\r\nSubject: long\r\n\r\n" + longLine + "From z\r\n\r\nFrom b\r\nSubject: 2\r\n\r\n";
  const MemorySource file(mbox);
  const auto messages = readAll(file, MboxQuoting::Mboxo);
  ASSERT_EQ(messages.size(), 2u);
  // "From z" follows the long line with no line end, so it stays in the text; the CRLF empty line
  // before "From b" and the one at the end of the file are both dropped.
  EXPECT_EQ(messages[0].text, "Subject: long\r\n\r\n" + longLine + "From z\r\n");
  EXPECT_EQ(messages[1].text, "Subject: 2\r\n");
}

TEST(MboxReader, AHundredThousandTinyMessages) {
  const auto file = FileSource::open(testing::largeImporterFixture("tiny_100k.mbox"));
  ASSERT_TRUE(file);
  const auto messages = readAll(*file, MboxQuoting::Mboxrd);
  ASSERT_EQ(messages.size(), 100000u);
  EXPECT_EQ(messages.back().text, "Subject: 99999\n\nx\n");
}

}  // namespace
}  // namespace plumeroc::importers
