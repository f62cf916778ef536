#pragma once
// Header text with encoded words ("=?charset?Q?...?=" and "=?charset?B?...?="), decoded to cp1252.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::mail {

// Decodes every encoded word; blanks between two adjacent encoded words are dropped. A word in a
// charset the system does not know stays as it is. Raw header text that is valid UTF-8 with
// characters above ASCII is converted too. Nothing when an encoded word cannot be decoded
// (an encoding other than Q or B, or a B text that is not base64): the caller shows
// "Non Conforme".
std::optional<std::string> decodeEncodedWords(std::string_view header);

}  // namespace plumeroc::mail
