/*
 * Keeps calendar notes in a file of NUL-separated texts: each note is its ten-character date
 * followed directly by its text, a NUL, its title and another NUL. Parsing normalises line breaks,
 * then takes the pieces two at a time. The lookup, alert and edit functions work on the loaded
 * list by date, compared without regard to case, with the alert found through today's short date
 * text.
 */
#include "contacts/agenda.h"

#include <algorithm>
#include <system_error>

#include "contacts/contacts_texts.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::contacts {
namespace {

// A note's date is exactly ten characters (see acceptsNoteDate); since date and text share one
// piece, this length is where parsing splits them.
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

Note noteFrom(std::string_view dateAndText, std::string_view title) {
  // A piece shorter than ten characters becomes the whole date with empty text instead of being
  // read past its end.
  const std::size_t d = std::min(dateAndText.size(), kDateLength);
  return {std::string(dateAndText.substr(0, d)), std::string(title), std::string(dateAndText.substr(d))};
}

}  // namespace

NoteList parseCalendar(std::string_view bytes) {
  const std::string joined = text::joinLines(text::splitLines(bytes));
  std::string_view rest = joined;
  NoteList notes;
  for (;;) {
    // Each round takes one date-and-text piece and then its title.
    const std::size_t first = rest.find('\0');
    if (first == std::string_view::npos) break;
    const std::string_view dateAndText = rest.substr(0, first);
    rest.remove_prefix(first + 1);
    const std::size_t second = rest.find('\0');
    if (second == std::string_view::npos) {
      // The last title lacks its NUL: keep what there is, without the line break the join added.
      std::string_view title = rest;
      if (title.size() >= 2 && title.substr(title.size() - 2) == "\r\n") title.remove_suffix(2);
      notes.push_back(noteFrom(dateAndText, title));
      return notes;
    }
    notes.push_back(noteFrom(dateAndText, rest.substr(0, second)));
    rest.remove_prefix(second + 1);
  }
  // What follows the last NUL is the join's final line break, or a note cut before its first NUL.
  if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "\r\n") rest.remove_suffix(2);
  // A leftover of blanks only is dropped; any other leftover becomes a note with no title, its
  // first ten characters as the date.
  if (!text::trim(rest).empty()) notes.push_back(noteFrom(rest, {}));
  return notes;
}

std::string serializeCalendar(const NoteList& notes) {
  std::string out;
  for (const auto& n : notes) {
    // No separator between date and text: parsing splits them by length, so a date of any other
    // length would shift into the text on reload.
    out += n.date;
    out += n.text;
    out += '\0';
    out += n.title;
    out += '\0';
  }
  return out;
}

NoteList loadCalendar(std::string_view path) {
  if (!platform::fileExists(path)) return {};
  const auto bytes = platform::readFile(path, kMaxFileSize);
  // A missing file gives an empty calendar, but a file that exists and cannot be read throws
  // std::system_error.
  if (!bytes) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + std::string(path));
  return parseCalendar(*bytes);
}

void saveCalendar(std::string_view path, const NoteList& notes) {
  platform::writeFileAtomically(path, serializeCalendar(notes));
}

std::optional<std::size_t> findNote(const NoteList& notes, std::string_view date) {
  for (std::size_t i = 0; i < notes.size(); ++i)
    if (text::equalsIgnoreCase(notes[i].date, date)) return i;
  return std::nullopt;
}

bool createAlert(NoteList& notes, std::string_view date) {
  // An existing note for that date is left as it is and false returned; a new alert goes first in
  // the list.
  if (findNote(notes, date)) return false;
  notes.insert(notes.begin(), Note{std::string(date), std::string(texts::kAlertTitle),
                                   std::string(texts::kAlertTextPrefix) + std::string(date)});
  return true;
}

bool acceptsNoteDate(std::string_view date) {
  const std::string_view trimmed = text::trim(date);
  // No control character inside either: a line break would not read back from calendar.dat as the
  // same date.
  const bool plain = std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  // date.size() >= 6 guards the index checks. The slashes are checked on the untrimmed date and
  // the length on the trimmed one, so leading blanks move the slashes and refuse the date, while
  // trailing blanks pass and are dropped when stored.
  return trimmed.size() == kDateLength && plain && date.size() >= 6 && date[2] == '/' && date[5] == '/';
}

bool setNote(NoteList& notes, std::string_view date, std::string title, std::string text) {
  // An existing note is updated even when its date would fail acceptsNoteDate, because findNote
  // matches it first.
  if (const auto i = findNote(notes, date)) {
    notes[*i].title = std::move(title);
    notes[*i].text = std::move(text);
    return true;
  }
  if (!acceptsNoteDate(date)) return false;
  notes.push_back({std::string(text::trim(date)), std::move(title), std::move(text)});
  return true;
}

void removeNote(NoteList& notes, std::size_t index) {
  if (index < notes.size()) notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> alertNote(const NoteList& notes, std::time_t now) {
  // The note whose date equals the short date text of now, compared without regard to case.
  return findNote(notes, platform::shortDateText(now));
}

bool dismissAlert(NoteList& notes, std::time_t now) {
  const auto i = alertNote(notes, now);
  if (!i) return false;
  // Removes the first matching note only, the one findNote returns.
  removeNote(notes, *i);
  return true;
}

}  // namespace plumeroc::contacts
