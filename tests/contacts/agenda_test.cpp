/*
 * Checks the calendar notes, each a date, a title and a text. On file each note is the date, then
 * the text with no separator, a NUL, the title and a NUL. parseCalendar reads damaged bytes as far
 * as they go. createAlert, setNote, alertNote, dismissAlert and removeNote change the list in
 * memory, and saveCalendar and loadCalendar move it to and from disk.
 */
#include "contacts/agenda.h"

#include <gtest/gtest.h>

#include "platform/date_text.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::contacts {
namespace {

using namespace std::string_literals;

TEST(Agenda, TheFileIsDateTextNulTitleNulPerNote) {
  const NoteList notes{{"25/12/2026", "No\xEBl", "Ligne 1\r\nLigne 2\r\nLigne 3"}, {"31/12/2026", "Soir", ""}};
  // The text comes before the title, so a note with an empty text has its date followed straight
  // by a NUL.
  const std::string bytes = "25/12/2026Ligne 1\r\nLigne 2\r\nLigne 3\0No\xEBl\0"s + "31/12/2026\0Soir\0"s;
  EXPECT_EQ(serializeCalendar(notes), bytes);
  EXPECT_EQ(parseCalendar(bytes), notes);
  // A CR LF after the last note is ignored rather than read as a new note.
  EXPECT_EQ(parseCalendar(bytes + "\r\n"), notes);  // a final line break is nothing

  testing::TempDir dir;
  saveCalendar(dir.file("calendar.dat"), notes);
  EXPECT_EQ(platform::readFile(dir.file("calendar.dat")), bytes);
  EXPECT_EQ(loadCalendar(dir.file("calendar.dat")), notes);
  // Saving an empty list writes an empty file rather than removing it.
  saveCalendar(dir.file("calendar.dat"), {});
  EXPECT_EQ(platform::readFile(dir.file("calendar.dat")), "");
  EXPECT_TRUE(loadCalendar(dir.file("none.dat")).empty());
}

TEST(Agenda, DamagedFilesLoadWhatIsThere) {
  struct Case {
    std::string name;
    std::string bytes;
    NoteList notes;
  } const cases[] = {
      {"empty", "", {}},
      {"last title without its NUL", "01/01/2027a\0t\0" "02/01/2027b\0tit"s,
       {{"01/01/2027", "t", "a"}, {"02/01/2027", "tit", "b"}}},
      {"last note cut in its text", "01/01/2027a\0t\0" "02/01/2027bc"s,
       {{"01/01/2027", "t", "a"}, {"02/01/2027", "", "bc"}}},
      {"short date", "1/1\0x\0"s, {{"1/1", "x", ""}}},
      {"lone line feeds become CR LF", "01/01/2027a\nb\0t\0"s, {{"01/01/2027", "t", "a\r\nb"}}},
  };
  // The cases show how damage is handled. A final title without its NUL is kept as far as it goes.
  // A note cut inside its text gets an empty title. The date "1/1" ends at the first NUL and
  // leaves the text empty. A lone LF in a text becomes CR LF.
  for (const auto& c : cases) EXPECT_EQ(parseCalendar(c.bytes), c.notes) << c.name;
}

TEST(Agenda, AnAlertIsCreatedOnlyForADayWithoutANote) {
  NoteList notes{{"01/01/2027", "t", "x"}};
  // 02/01/2027 has no note, so an alert is made at the front of the list with a fixed title and a
  // text naming the date.
  EXPECT_TRUE(createAlert(notes, "02/01/2027"));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], (Note{"02/01/2027", "Titre de l'alerte", "Alerte du 02/01/2027"}));
  // A day that already has a note gets no alert, and the list keeps two notes.
  EXPECT_FALSE(createAlert(notes, "01/01/2027"));
  EXPECT_EQ(notes.size(), 2u);
  removeNote(notes, 0);
  EXPECT_EQ(notes, (NoteList{{"01/01/2027", "t", "x"}}));
}

TEST(Agenda, NotesFromOutsideNeedATenCharacterDate) {
  NoteList notes;
  // "1/2/2005" is eight characters long and is refused.
  EXPECT_FALSE(setNote(notes, "1/2/2005", "t", "x"));
  EXPECT_TRUE(setNote(notes, "01/02/2005", "t", "x"));
  EXPECT_TRUE(setNote(notes, "02/02/2005", "u", "y"));
  // A date already present is replaced where it stands, while a new date is appended at the end.
  EXPECT_TRUE(setNote(notes, "01/02/2005", "t2", "x2"));  // the same day: replaced in place
  EXPECT_EQ(notes, (NoteList{{"01/02/2005", "t2", "x2"}, {"02/02/2005", "u", "y"}}));
}

TEST(Agenda, DismissingTodaysAlertRemovesItsNote) {
  const std::time_t now = *platform::parseDateText("09/12/2026 10:00:00");
  NoteList notes{{"08/12/2026", "hier", ""}, {"09/12/2026", "Aujourd'hui", "Rendez-vous"}};
  // Index 1 holds the note dated the same day as now, so it is the alert. The note from the day
  // before is not one.
  EXPECT_EQ(alertNote(notes, now), 1u);
  EXPECT_TRUE(dismissAlert(notes, now));
  EXPECT_FALSE(alertNote(notes, now));
  // Once dismissed, no alert is left, so a second dismissal returns false and removes nothing.
  EXPECT_FALSE(dismissAlert(notes, now));
  EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
}  // namespace plumeroc::contacts
