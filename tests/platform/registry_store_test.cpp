/*
 * Checks that RegistryStore keeps registry-style values in a registry.ini file in the program
 * directory, matches key paths and value names regardless of case, and lets a newly opened store
 * read back what an earlier one wrote.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(RegistryStore, KeepsValuesUnderCaseInsensitiveKeys) {
  testing::TempDir dir;
  auto store = RegistryStore::forProgramDirectory(dir.path());
  store.write(kProgramRegistryKey, "handle", "4242");
  store.write(kProgramRegistryKey, "app", "\"/usr/bin/plumeroc\"");
  store.write(kProgramRegistryKey, "isrunning", "true");
  // Upper-case key path and name replace the earlier isrunning value instead of adding a second
  // one.
  store.write("HKCU\\SOFTWARE\\TESSALINE\\VLX", "ISRUNNING", "false");  // same key, other case

  // A second store on the same folder proves the values reached the file.
  const auto again = RegistryStore::forProgramDirectory(dir.path());
  EXPECT_EQ(again.read(kProgramRegistryKey, "handle"), "4242");
  EXPECT_EQ(again.read(kProgramRegistryKey, "App"), "\"/usr/bin/plumeroc\"");
  EXPECT_EQ(again.read(kProgramRegistryKey, "isrunning"), "false");
  // An unknown name gives an empty optional.
  EXPECT_FALSE(again.read(kProgramRegistryKey, "absent").has_value());
  EXPECT_EQ(again.filePath(), dir.file("registry.ini"));
}

}  // namespace
}  // namespace plumeroc::platform
