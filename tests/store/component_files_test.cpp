/*
 * Tests the component files of a message: the three-line info file and its parsing, the
 * case-insensitive search for a component by base path and extension, and conversion between a
 * base path and its .pvlx container path.
 */
#include "store/component_files.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

TEST(InfoFile, HoldsThreeLines) {
  // The info file is identifier, read flag and notification, each ended by CRLF, in that order.
  EXPECT_EQ(formatInfoFile({"123456", "0", "00"}), "123456\r\n0\r\n00\r\n");
  const InfoFile info = parseInfoFile("123456\r\n1\r\n10\r\n");
  EXPECT_EQ(info.identifier, "123456");
  EXPECT_EQ(info.readFlag, "1");
  EXPECT_EQ(info.notification, "10");
  // Missing lines parse as empty strings, so a one-line file still yields an identifier.
  const InfoFile spam = parseInfoFile("pop.example.org\r\n");
  EXPECT_EQ(spam.identifier, "pop.example.org");
  EXPECT_EQ(spam.readFlag, "");
}

TEST(ComponentFiles, ExtensionsMatchInAnyLetterCase) {
  testing::TempDir dir;
  const std::string base = dir.file("m");
  // The extension matches in any letter case but the base must match exactly, so "mm.info" is
  // never found for "m". With two case variants present, m.INFO is expected.
  EXPECT_FALSE(findComponentFile(base, ".info"));
  testing::writeBytes(dir.file("m.Info"), "x");
  testing::writeBytes(dir.file("mm.info"), "x");
  EXPECT_EQ(findComponentFile(base, ".info"), dir.file("m.Info"));
  testing::writeBytes(dir.file("m.INFO"), "x");
  EXPECT_EQ(findComponentFile(base, ".info"), dir.file("m.INFO"));
  // The base path is the container path without ".pvlx", and containerPath adds it back.
  EXPECT_EQ(basePathOf("/d/m.pvlx"), "/d/m");
  EXPECT_EQ(containerPath("/d/m"), "/d/m.pvlx");
}

}  // namespace
}  // namespace plumeroc::store
