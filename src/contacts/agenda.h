#pragma once
// The agenda: at most one note per day, each a date text, a title and a text, kept in
// calendar.dat; and the decision of the alert that shows the note of the day.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::contacts {

struct Note {
  std::string date;  // "dd/mm/yyyy"; notes are found by this text, without regard to case
  std::string title;
  std::string text;  // line breaks as CR LF

  bool operator==(const Note&) const = default;
};

using NoteList = std::vector<Note>;

// The agenda timer's periods and how long an alert stays.
inline constexpr int kAgendaTimerMs = 20000;
inline constexpr int kAgendaTimerAfterAlertMs = 1800000;
inline constexpr int kAlertShownMs = 10000;

// calendar.dat: per note, date text + note text, NUL, title, NUL; nothing between notes. The
// date is the first 10 characters before the first NUL. The file's lines are joined with CR LF
// first, so a lone CR or LF inside a text reads back as CR LF. A note whose title lacks its NUL
// (a cut file) keeps the title that is there; a last note cut before its first NUL keeps its date
// and text.
NoteList parseCalendar(std::string_view bytes);
std::string serializeCalendar(const NoteList& notes);

// A missing file gives no notes. Throws std::system_error when the file exists
// but cannot be read (so that nobody saves over it).
NoteList loadCalendar(std::string_view path);
// The file is rewritten whole; an empty agenda writes an empty file.
void saveCalendar(std::string_view path, const NoteList& notes);

std::optional<std::size_t> findNote(const NoteList& notes, std::string_view date);

// "&Créer une alerte": when the date has no note, a note with the title "Titre de l'alerte" and
// the text "Alerte du " + date goes to the top; true then. A date with a note changes nothing.
bool createAlert(NoteList& notes, std::string_view date);

// The date test of notes added from outside the window: 3rd and 6th characters "/" and exactly
// 10 characters once trimmed.
bool acceptsNoteDate(std::string_view date);
// Adds a note at the end, or replaces the title and text of the date's note. False, and nothing
// changed, when the date is refused.
bool setNote(NoteList& notes, std::string_view date, std::string title, std::string text);

void removeNote(NoteList& notes, std::size_t index);

// The alert check of each agenda tick: the note of today's date, if any. The timer's period
// becomes kAgendaTimerAfterAlertMs when there is one.
std::optional<std::size_t> alertNote(const NoteList& notes, std::time_t now);
// "Ne plus afficher cette alerte !": removes today's note (the caller saves); true when removed.
bool dismissAlert(NoteList& notes, std::time_t now);

}  // namespace plumeroc::contacts
