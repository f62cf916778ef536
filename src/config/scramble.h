#pragma once
// The additive scrambling of the few secret values in the settings files: byte i of the result is
// (text[i] + key[i mod key length]) mod 256. It only keeps the values from being read at a glance;
// it is not encryption (the files are private to the user for that).
#include <string>
#include <string_view>

namespace plumeroc::config {

std::string scramble(std::string_view text, std::string_view key);
std::string unscramble(std::string_view scrambled, std::string_view key);

// The keys of each file. The defaults are the values every existing file was written with; a
// "keys.ini" in the program directory (section "keys", cp1252) may replace them.
struct ScrambleKeys {
  std::string secure;     // conf.ini: secure/mailpass and secure/openpass
  std::string dialUp;     // conf.ini: RAS/PASS
  std::string accounts;   // confpop3.ini
  std::string folders;    // dossier.ini
  std::string passwords;  // password.kif, followed by the user folder name

  static ScrambleKeys defaults();
  // The defaults, with any key "secure", "dialup", "accounts", "folders", "passwords" of
  // programDir + "keys.ini" in their place.
  static ScrambleKeys forProgramDirectory(std::string_view programDir);
};

}  // namespace plumeroc::config
