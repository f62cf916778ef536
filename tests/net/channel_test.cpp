/*
 * Checks MemoryChannel line and exact reads, feeding a fixed input in chunks of a chosen size so
 * that line ends and counted data fall across chunk boundaries. The end of input surfaces as a
 * NetError of kind Closed, which the helper uses to stop.
 */
#include "net/channel.h"

#include <gtest/gtest.h>

#include "net/net_error.h"

namespace plumeroc::net {
namespace {

// Reads lines until the channel throws; a NetError of any kind other than Closed fails the check.
std::vector<std::string> allLines(MemoryChannel& channel, std::size_t maxLength = 100) {
  std::vector<std::string> lines;
  try {
    for (;;) lines.emplace_back(channel.readLine(maxLength));
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Closed);
  }
  return lines;
}

TEST(Channel, LinesEndWithCrLfOrLfWhateverTheSplitOfTheStream) {
  const std::string input = "first\r\nsecond\n\r\nlast line\r\n";
  // Chunks of 1 to 7 bytes split CRLF pairs at every offset, and 4096 delivers everything at once;
  // "second\n" shows a bare LF also ends a line.
  for (std::size_t chunk : {1, 2, 3, 7, 4096}) {
    MemoryChannel channel(input, chunk);
    EXPECT_EQ(allLines(channel), (std::vector<std::string>{"first", "second", "", "last line"})) << chunk;
  }
}

TEST(Channel, LineLongerThanTheLimitIsRefusedWithoutReadingItAll) {
  // A line exactly at the limit, arriving three bytes at a time, is accepted, so the limit counts
  // content without the line end.
  MemoryChannel exact(std::string(10, 'a') + "\r\n", 3);
  EXPECT_EQ(exact.readLine(10), std::string(10, 'a'));

  // 10 MB without a line end: refused once the limit is passed, long before the end.
  MemoryChannel endless(std::string(10 << 20, 'a'), 4096);
  try {
    endless.readLine(1000);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::TooLarge);
  }
  // Fewer than 100,000 of the 10 MB received shows the read stopped soon after passing the
  // 1000-byte limit.
  EXPECT_LT(endless.bytesReceived(), 100'000u);
}

TEST(Channel, LineCutByTheEndOfTheStreamIsAnError) {
  MemoryChannel channel("+OK\r\nhalf a li", 5);
  EXPECT_EQ(channel.readLine(100), "+OK");
  try {
    channel.readLine(100);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Closed);
  }
}

TEST(Channel, ExactReadsCrossChunksAndReportProgress) {
  MemoryChannel channel("{10}\r\n0123456789 rest\r\n", 4);
  EXPECT_EQ(channel.readLine(100), "{10}");
  std::string out;
  std::uint64_t last = 0;
  // The callback gets the running byte count, which must rise on each call and finish at the
  // requested 10.
  channel.readExact(10, out, [&](std::uint64_t n) {
    EXPECT_GT(n, last);
    last = n;
  });
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(last, 10u);
  // The exact read takes only the 10 bytes, leaving the leading blank to the next line read.
  EXPECT_EQ(channel.readLine(100), " rest");
}

}  // namespace
}  // namespace plumeroc::net
