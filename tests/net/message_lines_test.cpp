// The lines of a received message kept in one buffer.
#include "net/message_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plumeroc::net {
namespace {

// Every case is built twice, once line by line and once through the constructor. Both must give
// back each line unchanged, and a join in which every line, the last one included, ends in CR LF;
// for example, {"", ""} joins to "\r\n\r\n". The cases cover no lines, only empty lines, a
// 100000-character line, and a line with an embedded NUL that the explicit length of 10 keeps.
TEST(MessageLines, KeepsEveryLineAsGivenAndJoinsThemWithCrLf) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"", "", ""},
      {"Subject: un", "", "corps", ""},
      {std::string(100000, 'a'), "b", std::string("nul\0dedans", 10)},
  };
  for (const auto& given : cases) {
    MessageLines lines;
    lines.reserve(16);  // smaller than most: a hint, never a limit
    for (const auto& line : given) lines.push_back(line);
    ASSERT_EQ(lines.size(), given.size());
    EXPECT_EQ(lines.empty(), given.empty());
    std::string joined;
    for (std::size_t i = 0; i < given.size(); ++i) {
      EXPECT_EQ(lines[i], given[i]) << i;
      joined += given[i] + "\r\n";
    }
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), given.begin(), given.end()));
    EXPECT_EQ(std::distance(lines.begin(), lines.end()), static_cast<std::ptrdiff_t>(given.size()));
    EXPECT_EQ(lines.joined(), joined);
    EXPECT_EQ(MessageLines(given).joined(), joined);
  }
}

// After clear(), joined() is empty and the next push lands at index 0. The copy keeps its single
// line after the original grows, so the two do not share their lines.
TEST(MessageLines, ClearedBufferIsReusedWithoutOldLines) {
  MessageLines lines{"premier", "second"};
  lines.clear();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(lines.joined(), "");
  lines.push_back("seul");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "seul");
  const MessageLines copy = lines;  // a copy owns its own buffer
  lines.push_back("encore");
  EXPECT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0], "seul");
}

}  // namespace
}  // namespace plumeroc::net
