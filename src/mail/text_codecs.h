#pragma once
// The small text conversions the message writer applies to message text. Each is a pure function.
#include <string>
#include <string_view>

namespace plumeroc::mail {

// Runs in front of every quoted-printable decoding: "=0" followed by anything but 1-9 or A-F gets
// a blank after the "=", so that "=00" and the like are no longer decoded. An "=0" with fewer than
// two characters after the "0" is left as it stands.
std::string quotedPrintablePrepass(std::string_view text);

// Quoted-printable decoding: "=XX" (hex digits in either case) gives the byte, "=" at the end of a
// line (blanks may follow) joins the line with the next; any other "=" stays as it is.
std::string decodeQuotedPrintable(std::string_view text);

// One base64 line by itself: groups of four characters from the line start, "=" ends the data,
// characters outside the alphabet are skipped, a short last group gives the whole bytes it holds.
std::string decodeBase64Line(std::string_view line);
// The same, appended to out (no allocation per line for a long attachment).
void appendBase64Line(std::string_view line, std::string& out);

// Quoted-printable encoding of a text for a message body: CR LF, LF or CR end lines (written CR
// LF), "=", control characters and bytes above 126 become "=XX", a blank or tab that ends a line
// too, and lines longer than 76 characters are broken with a soft break ("=" at the line end).
std::string encodeQuotedPrintable(std::string_view text);
// Base64 of the bytes, in lines of 76 characters ended by CR LF.
std::string encodeBase64(std::string_view bytes);
// One uuencoded line: the first character gives the byte count, then groups of four characters.
std::string uudecodeLine(std::string_view line);

// Plain text as HTML: "&", "<" and ">" written as entities (so that text shows as written and
// cannot carry markup), and every "http://" address a link <a href="address">address</a>, except
// one right after src=".
std::string plainTextToHtml(std::string_view text);

// The text with "&", "<" and ">" written as entities, for text put into a page.
std::string escapeHtml(std::string_view text);

// The content of a ".ATT" attachment (a web form): "&" gives "<br>", "+" a blank, "%XX" the
// character of a fixed table (upper-case codes only), any other code nothing.
std::string decodeFormText(std::string_view text);

}  // namespace plumeroc::mail
