#pragma once
// Secured texts ("Texte-Sécurisé.mds"): a short text enciphered in the format of
// format_cipher.h. The plain text is built and read in memory only: it never reaches the disk.
#include <cstddef>
#include <string>
#include <string_view>

namespace plumeroc::secure {

// A secured text is what someone typed; a larger file is not read.
inline constexpr std::size_t kMaxSecuredTextBytes = std::size_t{16} << 20;

// The plain content: the first line "Ultra sécurisé par Plumeroc :", the rule of 40
// dashes, then the typed lines, every line ended by CR LF (typed lines may end in CR LF, LF or CR).
std::string securedTextContent(std::string_view typed);
// The bytes of the secured text file for the typed text, with a new header.
std::string encipherSecuredText(std::string_view typed, std::string_view passPhrase);

enum class SecuredTextOutcome { Read, WrongPassPhrase, Unreadable };

struct SecuredTextReading {
  SecuredTextOutcome outcome = SecuredTextOutcome::Unreadable;
  std::string text;  // Read: the whole deciphered text, its two first lines included
  // What the reader shows instead of the text, and the box's caption (the outcome is not Read).
  std::string_view message() const;
  std::string_view caption() const;
};

// The first line tells a right pass phrase: with a wrong one the content is noise (WrongPassPhrase,
// and no text). Bytes too short to hold the header are Unreadable.
SecuredTextReading readSecuredText(std::string_view fileBytes, std::string_view passPhrase);
// The same from a file; a missing, unreadable or oversized file is Unreadable.
SecuredTextReading readSecuredTextFile(std::string_view path, std::string_view passPhrase);

}  // namespace plumeroc::secure
