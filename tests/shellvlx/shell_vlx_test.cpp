// The C interface of libShellVlx; the hand-over itself is shown with the real program in
// tests/ui/hand_over_test.cpp.
#include "shellvlx/shell_vlx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShellVlx, TheRequestListsEveryFileInOrderEachEndedByABar) {
  // Paths as a file manager hands them; nothing is read from them.
  const char* paths[] = {"docs/a.pdf", "docs/Été 2026/b c.jpg", "x"};
  char buffer[128];
  const size_t length = shellvlx_request(paths, 3, buffer, sizeof buffer);
  const std::string expected = "FILETOSEND" "docs/a.pdf|docs/Été 2026/b c.jpg|x|";
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  // Too small a buffer is left alone and told the length it needs.
  char small[8] = "intact";
  EXPECT_EQ(shellvlx_request(paths, 3, small, sizeof small), expected.size());
  EXPECT_EQ(std::string(small), "intact");
  EXPECT_EQ(shellvlx_request(paths, 0, nullptr, 0), std::string("FILETOSEND").size());
}

TEST(ShellVlx, TheEntryAndNothingToSend) {
  EXPECT_EQ(std::string(shellvlx_menu_caption()), "Envoyer par e-mail");
  EXPECT_EQ(std::string(shellvlx_help_text()), "Un test d'extension du shell");
  EXPECT_EQ(shellvlx_send_files(nullptr, 0), SHELLVLX_NOTHING);
}

}  // namespace
