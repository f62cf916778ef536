#pragma once
// Secured attachments (".mdf"): any file enciphered in the format of format_cipher.h, streamed
// through one fixed buffer, so that a file of any size takes the same small memory.
#include <string>
#include <string_view>

namespace plumeroc::secure {

// Enciphers source into target with a new header. The target is written under a temporary name
// and takes its name only once whole (mode 0600). Throws std::system_error when a file cannot be
// read or written.
void encipherFile(std::string_view source, std::string_view target, std::string_view passPhrase);

// Deciphers source into target the same way (mode 0600, named once whole): the plain bytes reach
// the disk only there. The format cannot tell a wrong pass phrase: it gives unreadable bytes.
// Throws DecipherError for a file shorter than its header, std::system_error when a file cannot
// be read or written.
void decipherFile(std::string_view source, std::string_view target, std::string_view passPhrase);

// The name a file is attached under once enciphered ("plan.pdf" -> "plan.pdf.mdf"), and the name
// proposed when saving a secured attachment deciphered: its name without the last four
// characters (the ".mdf").
std::string securedAttachmentName(std::string_view fileName);
std::string plainAttachmentName(std::string_view securedName);

}  // namespace plumeroc::secure
