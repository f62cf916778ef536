/*
 * Checks that registering the message file type writes a shared-MIME package, a desktop entry and
 * a default-application line under the XDG folders, and that the MIME database update goes through
 * the injected runner only when something changed. A second test compares the shipped definition
 * file byte for byte with the one the program generates.
 */
#include "platform/message_file_type.h"

#include <gtest/gtest.h>

#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(MessageFileType, TheTypeItsEntryAndTheDefaultAreWrittenAndTheDatabaseUpdatedOnChangeOnly) {
  testing::TempDir dir;
  // Both XDG variables point into the temporary folder, so every write stays out of the real home;
  // ScopedVariable puts them back when the test ends.
  testing::ScopedVariable data("XDG_DATA_HOME", dir.file("data"));
  testing::ScopedVariable config("XDG_CONFIG_HOME", dir.file("config"));
  // An existing default for another type must survive: the expected file keeps it and inserts the
  // new line before it in the same section.
  testing::writeBytes(dir.file("config/mimeapps.list"), "[Default Applications]\ntext/html=firefox.desktop\n");
  std::vector<std::vector<std::string>> runs;
  // The runner records each argv instead of running anything, so the number of runs shows whether
  // an update was asked for.
  const ProgramRunner runner = [&runs](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return std::optional<std::string>();  // as if the program were missing: not our failure
  };

  registerMessageFileType("/opt/plumeroc/plumeroc", runner);
  const std::string type = testing::readBytes(dir.file("data/mime/packages/plumeroc.xml"));
  EXPECT_NE(type.find("<mime-type type=\"application/x-plumeroc-message\">"), std::string::npos) << type;
  EXPECT_NE(type.find("<glob pattern=\"*.pvlx\"/>"), std::string::npos) << type;
  const std::string entry = testing::readBytes(dir.file("data/applications/plumeroc-message.desktop"));
  EXPECT_NE(entry.find("\nExec=\"/opt/plumeroc/plumeroc\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-plumeroc-message;\n"), std::string::npos) << entry;
  EXPECT_EQ(testing::readBytes(dir.file("config/mimeapps.list")),
            "[Default Applications]\napplication/x-plumeroc-message=plumeroc-message.desktop\n"
            "text/html=firefox.desktop\n");
  // Exactly one update, with the mime folder under the data home as its only argument.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{"update-mime-database", dir.file("data/mime")}));

  // Every later start finds everything in place.
  registerMessageFileType("/opt/plumeroc/plumeroc", runner);
  // With every file already as it should be, registration asks for no update and the count stays
  // at one.
  EXPECT_EQ(runs.size(), 1u);
}

// The installed definition is the one the program writes for its user.
TEST(MessageFileType, TheInstalledDefinitionIsTheProgramsOwn) {
  // PLUMEROC_TEST_DATA is a build-time path; the comparison fails as soon as the shipped XML and
  // messageMimeTypeDefinition differ.
  EXPECT_EQ(testing::readBytes(PLUMEROC_TEST_DATA "/../../data/plumeroc.xml"), messageMimeTypeDefinition());
}

}  // namespace
}  // namespace plumeroc::platform
