#pragma once
// IMAP folder names: the server's modified UTF-7 form (RFC 3501 5.1.3) and the program's cp1252
// text. A folder is always addressed by the exact name the server listed; the text is only what
// is shown. A name that is not in the canonical form, or holds characters cp1252 has not, is shown
// as the server wrote it, so it can never be mistaken for, or turned into, another folder.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::net {

// The UTF-16 units of a name in canonical modified UTF-7 (what encodeModifiedUtf7 writes back
// byte for byte), or nothing: a byte outside printable ASCII, a printable character or "&" in
// base64, padding bits that are not zero or one character too many, a lone surrogate, an
// unclosed or empty "&" sequence other than "&-", two base64 sequences back to back.
std::optional<std::u16string> decodeModifiedUtf7(std::string_view name);
std::string encodeModifiedUtf7(std::u16string_view units);

// The cp1252 text of a server name, or nothing when it does not decode or cp1252 cannot hold it.
std::optional<std::string> folderNameText(std::string_view serverName);
// What is shown for a server name: its text, else the name as the server wrote it.
std::string folderNameShown(std::string_view serverName);
// The server form of a cp1252 text.
std::string folderNameOnServer(std::string_view text);

// The last level of a server name under its hierarchy delimiter (empty delimiter: the whole name).
std::string_view folderLeaf(std::string_view serverName, std::string_view delimiter);

}  // namespace plumeroc::net
