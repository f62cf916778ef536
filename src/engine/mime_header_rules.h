#pragma once
// The small rules the message writer applies to header lines: boundary values, the quoting of
// To's display part, the transfer encoding, attachment names.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::engine {

enum class TransferEncoding { None, QuotedPrintable, Base64, Uuencode };

// The value of a "boundary=" parameter in the line, or nothing (no parameter, or an empty value,
// which would match every line). A quoted value ends at its closing quote; an unquoted one at ";"
// or the end of the line.
std::optional<std::string> boundaryValue(std::string_view line);

// The encoding a Content-Transfer-Encoding line names; the tests run in order and the last that
// matches wins.
TransferEncoding encodingOfLine(std::string_view upperLine);

// When the first "@" stands before the first "<" (and before the first double quote, if any),
// the display part is put in double quotes, the blank before "<" inside them.
std::string quoteDisplayPart(std::string to);

// The value after `NAME="` (to the closing quote) or, failing that, after "NAME=" (to the end of
// the line); nothing when the line names none.
std::optional<std::string> partNameOf(std::string_view line);

// An attachment name made safe to be a file of the working folder: no folder part, no "..", no
// control characters, not empty.
std::string safeAttachmentName(std::string_view name, std::string_view fallback);

// The identifier of an "[ID=...]" tag of the subject, if any and not blank.
std::optional<std::string> identifierTag(std::string_view subject);

}  // namespace plumeroc::engine
