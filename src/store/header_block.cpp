/*
 * Writes and reads a message's header block. generateHeaderBlock starts from the raw lines, sets
 * or removes From, Subject, To, the extra fields, Date and X-Priority in that order, and folds
 * each line. parseHeaderBlock splits a block into named fields, unfolds continuation lines and
 * derives sender, recipients, subject, date, priority and password. addressOf takes the bare
 * address out of a mailbox text, and replyThreadingOf hands Message-ID and References to
 * mail::replyThreading.
 */
#include "store/header_block.h"

#include "platform/date_text.h"
#include "mail/encoded_words.h"
#include "mail/rfc822_date.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

// Lines longer than 78 characters, this width plus two, are folded.
constexpr std::size_t kFoldWidth = 76;

// A header value is one line: a line break or NUL inside it would start a new header line.
std::string oneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return out;
}

std::string_view nameOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  // A line without a colon has an empty name, so setField never matches it.
  return colon == std::string_view::npos ? std::string_view{} : text::trim(line.substr(0, colon));
}

// The first line with that name, case ignored, takes the new value, and every later line with the
// same name is erased; an empty value erases them all. Two "To:" lines set to "a@b" leave a single
// "To: a@b" where the first one was.
void setField(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
  bool placed = false;
  for (std::size_t i = 0; i < lines.size();) {
    if (!text::equalsIgnoreCase(nameOf(lines[i]), name)) {
      ++i;
    } else if (!placed && !value.empty()) {
      lines[i] = std::string(name) + ": " + oneLine(value);
      placed = true;
      ++i;
    } else {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (!placed && !value.empty()) lines.push_back(std::string(name) + ": " + oneLine(value));
}

// Long lines are folded before a blank, so that unfolding gives the line back exactly.
void appendFolded(std::string& out, std::string_view line) {
  // The first break may not come before the blank after "Name:", so a name stays on the line with
  // its colon. Later pieces begin with their blank and may break from their second character.
  const std::size_t nameEnd = line.find(':') + 1;
  std::size_t minBreak = nameEnd + 1;
  while (line.size() > kFoldWidth + 2) {
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = kFoldWidth; i >= minBreak; --i)
      if ((line[i] == ' ' || line[i] == '\t') && line[i - 1] != ' ' && line[i - 1] != '\t') {
        cut = i;
        break;
      }
    if (cut == std::string_view::npos) {
      // No blank early enough: break at the first one further on, if any.
      for (std::size_t i = kFoldWidth + 1; i < line.size(); ++i)
        if ((line[i] == ' ' || line[i] == '\t') && line[i - 1] != ' ' && line[i - 1] != '\t') {
          cut = i;
          break;
        }
    }
    // With no blank at all, or only one at the very end, the rest stays as one long line.
    if (cut == std::string_view::npos || cut + 1 >= line.size()) break;
    out.append(line.substr(0, cut));
    out += "\r\n";
    line = line.substr(cut);
    minBreak = 1;
  }
  out.append(line);
  out += "\r\n";
}

bool validName(std::string_view name) {
  if (name.empty()) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string generateHeaderBlock(const HeaderBlock& block, std::time_t now) {
  std::vector<std::string> lines;
  lines.reserve(block.rawLines.size() + 8);
  for (const auto& raw : block.rawLines) lines.push_back(oneLine(raw));
  setField(lines, "From", block.from);
  setField(lines, "Subject", mail::encodeEncodedWords(oneLine(block.subject)));
  setField(lines, "To", block.to);
  for (const auto& field : block.more) setField(lines, field.name, field.value);
  // A date of zero means now.
  setField(lines, "Date", mail::formatRfc822Date(block.date != 0 ? block.date : now));
  // Priority 3, or any value outside 1..5, writes no X-Priority line and removes any found in the
  // raw lines.
  const bool special = block.priority >= 1 && block.priority <= 5 && block.priority != 3;
  setField(lines, "X-Priority", special ? std::string(1, static_cast<char>('0' + block.priority)) : std::string());
  std::string out;
  for (const auto& line : lines) appendFolded(out, line);
  // The empty line ends the header block.
  out += "\r\n";
  return out;
}

std::string ParsedHeader::dateText() const { return date ? platform::dateText(*date) : std::string(); }

const std::string* ParsedHeader::field(std::string_view name) const {
  for (const auto& f : fields)
    if (text::equalsIgnoreCase(f.name, name)) return &f.value;
  return nullptr;
}

std::optional<ParsedHeader> parseHeaderBlock(std::string_view content) {
  ParsedHeader header;
  bool continuing = false;  // the last line started a field that continuation lines extend
  std::size_t pos = 0;
  while (pos < content.size()) {
    // A plain scan: find_first_of would search its set of two at every byte.
    std::size_t end = pos;
    while (end < content.size() && content[end] != '\r' && content[end] != '\n') ++end;
    const std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    // CR, LF and CRLF each end a line.
    if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++pos;
    // An empty line ends the header, and the body after it is not read.
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      // A continuation line is appended with its leading blank. One that comes before any field,
      // or after a line that gave no valid field, is dropped.
      if (continuing) header.fields.back().value.append(line);
      continue;
    }
    const std::size_t colon = line.find(':');
    continuing = false;
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    // A name holding a blank, a control byte or a byte of 0x7F or above is skipped, together with
    // its continuations.
    if (!validName(name)) continue;
    header.fields.push_back({std::string(name), std::string(line.substr(colon + 1))});
    continuing = true;
  }
  // A block without any "Name:" line gives nothing.
  if (header.fields.empty()) return std::nullopt;
  // Values are trimmed only after unfolding, so blanks inside a folded value stay.
  for (auto& f : header.fields) f.value = std::string(text::trim(f.value));

  if (const auto* from = header.field("From")) {
    header.from = std::string(text::trim(mail::decodeEncodedWords(*from)));
    header.fromAddress = addressOf(header.from);
  }
  // Every To line counts, joined with ", ", and empty ones are skipped.
  for (const auto& f : header.fields) {
    if (!text::equalsIgnoreCase(f.name, "To")) continue;
    const std::string to(text::trim(mail::decodeEncodedWords(f.value)));
    if (to.empty()) continue;
    if (!header.to.empty()) header.to += ", ";
    header.to += to;
  }
  if (const auto* subject = header.field("Subject"))
    header.subject = std::string(text::trim(mail::decodeEncodedWords(*subject)));
  if (const auto* date = header.field("Date")) header.date = mail::parseRfc822Date(*date);
  if (const auto* priority = header.field("X-Priority"))
    if (!priority->empty() && (*priority)[0] >= '1' && (*priority)[0] <= '5') header.priority = (*priority)[0] - '0';
  if (const auto* password = header.field("PASSWORD")) header.password = *password;
  return header;
}

mail::ReplyThreading replyThreadingOf(const ParsedHeader& answered) {
  const std::string* id = answered.field("Message-ID");
  const std::string* references = answered.field("References");
  return mail::replyThreading(id ? std::string_view(*id) : std::string_view(),
                              references ? std::string_view(*references) : std::string_view());
}

std::string addressOf(std::string_view mailbox) {
  const std::size_t open = mailbox.rfind('<');
  if (open != std::string_view::npos) {
    const std::size_t close = mailbox.find('>', open);
    if (close != std::string_view::npos) return std::string(text::trim(mailbox.substr(open + 1, close - open - 1)));
  }
  std::size_t start = 0;
  while (start < mailbox.size()) {
    while (start < mailbox.size() && static_cast<unsigned char>(mailbox[start]) <= 0x20) ++start;
    std::size_t end = start;
    while (end < mailbox.size() && static_cast<unsigned char>(mailbox[end]) > 0x20) ++end;
    const std::string_view word = mailbox.substr(start, end - start);
    if (word.find('@') != std::string_view::npos) return std::string(word);
    start = end;
  }
  return {};
}

}  // namespace plumeroc::store
