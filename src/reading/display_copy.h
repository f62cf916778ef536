#pragma once
// The display copy of a stored message's body (B + ".html"): its "cid:" references turned into
// the names of the image attachments, and the charset the view reads it in.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::reading {

// Whether an attachment is an image the body may show (".GIF", ".JPG", ".PNG", ".JPEG", ".BMP",
// any case).
bool isImageAttachment(std::string_view name);

// Replaces, from the start of the text, each "cid:" reference (up to the next double quote, not
// included) by the next image name, in the order given. Stops when no "cid:" is left, when the
// names are used up (the remaining references stay as they are) or at a reference without a
// closing quote.
std::string rewriteCidReferences(std::string_view html, const std::vector<std::string>& imageNames);

// The charset the view reads a body in: the one the body declares (a byte-order mark, or a
// <meta> charset in its head), else "utf-8" when the bytes are valid UTF-8 and not all ASCII,
// else "windows-1252".
std::string displayCharset(std::string_view html);

// Whether a name read from an attachment pack can be written into the attachment folder as it
// is: not empty, not "." or "..", no '/' and no NUL. Packs come from received mail.
bool isSafeAttachmentName(std::string_view name);

}  // namespace plumeroc::reading
