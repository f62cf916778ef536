#include "oauth/token_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::oauth {
namespace {

using testing::fileMode;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(FileTokenStore, KeepsOneTokenPerProviderAndUserInAFileOfTheUserAlone) {
  TempDir dir;
  const std::string path = dir.file(kTokenFile);
  // A file left readable by others is replaced, not rewritten in place.
  writeBytes(path, "");
  ::chmod(path.c_str(), 0644);
  auto store = fileTokenStore(dir.path());
  store->save("Google", "a@gmail.com", "rt-1");
  store->save("Microsoft", "a@gmail.com", "rt-2");
  store->save("Google", "a@gmail.com", "rt-3");
  EXPECT_EQ(fileMode(path), 0600u);
  EXPECT_EQ(store->load("Google", "a@gmail.com"), "rt-3");
  EXPECT_EQ(store->load("Microsoft", "a@gmail.com"), "rt-2");
  EXPECT_EQ(store->load("Google", "b@gmail.com"), std::nullopt);
  EXPECT_EQ(fileTokenStore(dir.path())->load("Google", "a@gmail.com"), "rt-3");
  store->erase("Google", "a@gmail.com");
  store->erase("Microsoft", "a@gmail.com");
  EXPECT_FALSE(platform::fileExists(path));
  // A field that would break the file's lines is refused, nothing written.
  EXPECT_THROW(store->save("Google", "a\tb", "rt"), std::runtime_error);
  EXPECT_FALSE(platform::fileExists(path));
}

// Run by the test oauth.secret_service on a bus of its own with gnome-keyring; skipped elsewhere.
TEST(SecretService, HoldsTheTokenAndLeavesNoFile) {
  if (!secretServiceTokenStore()) {
    if (std::getenv("PLUMEROC_SECRET_SERVICE")) FAIL() << "with_keyring.sh started no Secret Service";
    GTEST_SKIP() << "no Secret Service on the session bus";
  }
  TempDir dir;
  // A token the file held from before the secret store ran is still found, then replaced.
  fileTokenStore(dir.path())->save("Google", "a@gmail.com", "rt-old");
  auto store = openTokenStore(dir.path());
  EXPECT_EQ(store->load("Google", "a@gmail.com"), "rt-old");
  store->save("Google", "a@gmail.com", "rt-secret");
  EXPECT_FALSE(platform::fileExists(dir.file(kTokenFile)));
  EXPECT_EQ(secretServiceTokenStore()->load("Google", "a@gmail.com"), "rt-secret");
  EXPECT_EQ(openTokenStore(dir.path())->load("Google", "a@gmail.com"), "rt-secret");
  store->erase("Google", "a@gmail.com");
  EXPECT_EQ(store->load("Google", "a@gmail.com"), std::nullopt);
}

}  // namespace
}  // namespace plumeroc::oauth
