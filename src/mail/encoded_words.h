#pragma once
// Non-ASCII text in header lines (RFC 2047 encoded words), read from any charset into the
// program's cp1252 and written as UTF-8 so that any mail program can read it back.
#include <string>
#include <string_view>

namespace plumeroc::mail {

// Encoded words of at most 75 characters each, separated by one blank, holding the whole text;
// the text unchanged when it is plain printable ASCII. Nothing is lost on the way back:
// decodeEncodedWords(encodeEncodedWords(t)) == t for every cp1252 text.
std::string encodeEncodedWords(std::string_view cp1252);

// Decodes every encoded word of a header value (the blanks between two adjacent words go) and
// converts its charset to cp1252 (characters without a cp1252 form become '?'). Text outside
// encoded words is taken as UTF-8 when it is valid UTF-8 with non-ASCII bytes, else as cp1252.
// A malformed encoded word stays as it stands. Line breaks and other control characters in the
// result become blanks: a header value is one line wherever it goes.
std::string decodeEncodedWords(std::string_view value);

// True when the value holds something shaped like an encoded word that cannot be decoded (an
// encoding other than Q or B, or a B text that is not base64): the message writer then shows
// "Non Conforme" as the subject.
bool hasUndecodableWord(std::string_view value);

// Bytes in a named charset to cp1252; the bytes as they are when the charset is unknown.
std::string charsetToCp1252(std::string_view bytes, std::string_view charset);

}  // namespace plumeroc::mail
