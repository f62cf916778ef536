#pragma once
// The additive scrambling of the few secret values in the settings files: byte i of the result is
// (text[i] + key[i mod key length]) mod 256. It only keeps the values from being read at a glance;
// it is not encryption (the files are private to the user for that).
#include <string>
#include <string_view>

namespace plumeroc::config {

std::string scramble(std::string_view text, std::string_view key);
std::string unscramble(std::string_view scrambled, std::string_view key);

// How a secret is written into its file. The scrambled bytes go in as they are whenever the place
// holds them back unchanged: that is the files' own form, which other programs read. An INI value
// cannot hold CR or LF and loses bytes <= 0x20 at its ends; a line of a list file cannot hold CR
// or LF. Any other value is written as
//   '#', then the byte that a text byte 0 scrambles to at position 1 (key[1 mod length], or 0
//   without a key), then the scrambled bytes in hexadecimal (two digits each, upper case).
// No secret holds a byte 0 (each byte is 0x01-0xFF), so no value written the old way has that
// second byte, and every such value reads exactly as before; a stored value is read in the escaped
// form only when it has that shape whole. A value that would itself look escaped is escaped too,
// so that every byte string round-trips. An empty key stands for a value kept in clear.
enum class StoredIn { IniValue, Line };
std::string storedForm(std::string_view text, std::string_view key, StoredIn where);
std::string fromStoredForm(std::string_view stored, std::string_view key);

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
