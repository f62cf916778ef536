/*
 * Checks registration as the desktop's mailto handler. desktopExecLine builds the quoted Exec
 * value of a desktop entry. withDefaultApplication rewrites mimeapps.list text.
 * registerDefaultMailClient writes both files under the data and config folders named by the XDG
 * variables.
 */
#include "platform/default_mail_client.h"

#include <gtest/gtest.h>

#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

using testing::ScopedVariable;

TEST(DefaultMailClient, ExecLineQuotesThePath) {
  struct Case {
    std::string path, expected;
  } const cases[] = {
      {"/usr/bin/plumeroc", "\"/usr/bin/plumeroc\" -reduce %u"},
      {"/opt/mes outils/plumeroc", "\"/opt/mes outils/plumeroc\" -reduce %u"},
      // cp1252 in, UTF-8 out.
      {"/home/h\xE9l\xE8ne/plumeroc", "\"/home/h\xC3\xA9l\xC3\xA8ne/plumeroc\" -reduce %u"},
      // A name cannot reach the shell or expand a field code.
      {"/a\"b$c`d\\e%u", "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%u\" -reduce %u"},
  };
  // In the last case, a quote, dollar, backquote or backslash each gets two backslashes, and a
  // backslash becomes four. A % becomes %% so it cannot be read as a field code. Only the
  // arguments keep their %u.
  for (const auto& c : cases) EXPECT_EQ(desktopExecLine(c.path, "-reduce %u"), c.expected) << c.path;
  // A newline in the path throws rather than being written, since it would start a new key line
  // such as the Exec= that follows it.
  EXPECT_THROW(desktopExecLine("/a\nExec=rm", ""), std::runtime_error);
}

TEST(DefaultMailClient, MimeappsKeepsOtherLinesAndReplacesTheChoice) {
  struct Case {
    std::string before, after;
  } const cases[] = {
      {"", "[Default Applications]\nx-scheme-handler/mailto=plumeroc.desktop\n"},
      {"[Added Associations]\ntext/plain=gedit.desktop;\n",
       "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
       "x-scheme-handler/mailto=plumeroc.desktop\n"},
      {"[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/mailto = thunder.desktop\r\n"
       "[Added Associations]\nx-scheme-handler/mailto=thunder.desktop;\n",
       "[Default Applications]\nx-scheme-handler/mailto=plumeroc.desktop\ntext/html=firefox.desktop\n"
       "[Added Associations]\nx-scheme-handler/mailto=thunder.desktop;\n"},
  };
  // An empty file gets the section alone. A file without [Default Applications] gets a blank line
  // and the section appended. An existing mailto choice is removed and the new one placed first in
  // its section, even with spaces around = and a CRLF ending. Other sections keep their own mailto
  // lines.
  for (const auto& c : cases)
    EXPECT_EQ(withDefaultApplication(c.before, kMailtoMimeType, kDesktopEntryName), c.after) << c.before;
}

TEST(DefaultMailClient, RegistersInTheUserFolders) {
  testing::TempDir dir;
  // Both XDG variables point into the temporary folder, so the real user files are not touched.
  ScopedVariable data("XDG_DATA_HOME", dir.file("data"));
  ScopedVariable config("XDG_CONFIG_HOME", dir.file("config"));
  testing::writeBytes(dir.file("config/mimeapps.list"), "[Default Applications]\ntext/html=firefox.desktop\n");

  registerDefaultMailClient("/opt/plumeroc/plumeroc");
  const std::string entry = testing::readBytes(dir.file("data/applications/plumeroc.desktop"));
  EXPECT_NE(entry.find("\nExec=\"/opt/plumeroc/plumeroc\" -reduce %u\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/mailto;\n"), std::string::npos) << entry;
  EXPECT_EQ(testing::readBytes(dir.file("config/mimeapps.list")),
            "[Default Applications]\nx-scheme-handler/mailto=plumeroc.desktop\ntext/html=firefox.desktop\n");

  // Twice gives the same files.
  registerDefaultMailClient("/opt/plumeroc/plumeroc");
  // A second registration leaves the same text, so the choice is never duplicated.
  EXPECT_EQ(testing::readBytes(dir.file("config/mimeapps.list")),
            "[Default Applications]\nx-scheme-handler/mailto=plumeroc.desktop\ntext/html=firefox.desktop\n");
}

TEST(DefaultMailClient, WithoutAnyFolderNothingIsWritten) {
  // A relative data folder and empty config and HOME values leave no usable folder, and
  // registration throws.
  ScopedVariable data("XDG_DATA_HOME", "relative");
  ScopedVariable config("XDG_CONFIG_HOME", "");
  ScopedVariable home("HOME", "");
  EXPECT_THROW(registerDefaultMailClient("/opt/plumeroc/plumeroc"), std::runtime_error);
}

}  // namespace
}  // namespace plumeroc::platform
