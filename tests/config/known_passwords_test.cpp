/*
 * Tests the known-passwords list, which is scrambled with the passwords key followed by the user
 * folder name. A file therefore reads back only with its own user's key, and an absent file loads
 * as an empty list.
 */
#include "config/known_passwords.h"

#include <gtest/gtest.h>

#include "config/scramble.h"
#include "support/temp_dir.h"

namespace plumeroc::config {
namespace {

TEST(KnownPasswords, EachUserScramblesWithTheirOwnKey) {
  const std::string base = ScrambleKeys::defaults().passwords;
  // The user folder name follows the 34 fixed bytes of the key, so only the characters from the
  // 35th on differ between two users.
  const std::string longPassword = "une phrase de passe de plus de trente-quatre caract\xE8res";
  const KnownPasswordList list{longPassword, "\xE9t\xE9 2026"};
  const std::string jean = serializeKnownPasswords(list, base + "jean");
  const std::string paul = serializeKnownPasswords(list, base + "paul");
  EXPECT_NE(jean.substr(0, longPassword.size()), paul.substr(0, longPassword.size()));
  EXPECT_EQ(jean.substr(0, 34), paul.substr(0, 34));
  // The serialized text begins with the first password, scrambled byte for byte with the user's
  // key.
  EXPECT_EQ(jean.substr(0, longPassword.size()), scramble(longPassword, base + "jean"));
  EXPECT_EQ(parseKnownPasswords(jean, base + "jean"), list);
  // Parsing with another user's key does not give the list back.
  EXPECT_NE(parseKnownPasswords(jean, base + "paul"), list);
}

TEST(KnownPasswords, SaveAndLoadAFile) {
  testing::TempDir dir;
  const std::string key = ScrambleKeys::defaults().passwords + "jean";
  saveKnownPasswords(dir.file("password.kif"), key, {"a", "b"});
  EXPECT_EQ(loadKnownPasswords(dir.file("password.kif"), key), (KnownPasswordList{"a", "b"}));
  EXPECT_TRUE(loadKnownPasswords(dir.file("none.kif"), key).empty());
}

}  // namespace
}  // namespace plumeroc::config
