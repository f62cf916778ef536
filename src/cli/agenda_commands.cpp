// agenda list / add / remove: the notes of calendar.dat.
#include "cli/cli_command.h"
#include "contacts/agenda.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::cli {
namespace {

// Each note prints a line of date and title separated by a tab, then each line of its text with a
// leading tab.
void agendaList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("agenda list takes no argument");
  for (const auto& note : contacts::loadCalendar(ctx.files.path("calendar.dat"))) {
    printLine(ctx.out, note.date + '\t' + note.title);
    for (const auto& line : text::splitLines(note.text)) printLine(ctx.out, '\t' + line);
  }
}

void agendaAdd(CliContext& ctx, const Arguments& args) {
  if (args.size() != 3) throw UsageError("agenda add takes DD/MM/YYYY TITLE TEXT");
  const std::string& date = args[0];
  // The date must be exactly ten characters and must also be accepted by parseDateText. Otherwise
  // the command fails before anything is loaded or written.
  if (date.size() != 10 || !platform::parseDateText(date)) throw CliError("Date incorrecte (JJ/MM/AAAA) : " + date);
  // Line breaks as the agenda window keeps them.
  std::string noteText = text::joinLines(text::splitLines(args[2]));
  // The last two bytes are cut, so the text ends without the break after its final line. A text
  // shorter than two bytes is kept as it is.
  if (noteText.size() >= 2) noteText.resize(noteText.size() - 2);

  const std::string path = ctx.files.path("calendar.dat");
  auto notes = contacts::loadCalendar(path);
  // A day has one note: an existing note of that day takes the new title and text.
  contacts::setNote(notes, date, args[1], std::move(noteText));
  // The data directory is created only when a note is about to be saved. The load above runs on a
  // path that may not exist yet.
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  contacts::saveCalendar(path, notes);
}

void agendaRemove(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("agenda remove takes DD/MM/YYYY");
  const std::string path = ctx.files.path("calendar.dat");
  auto notes = contacts::loadCalendar(path);
  // findNote gives no index when the date has no note, and that is the command's error. The date's
  // form is not checked here, so a malformed date simply finds no note.
  const auto index = contacts::findNote(notes, args[0]);
  if (!index) throw CliError("Aucune note pour le " + args[0]);
  contacts::removeNote(notes, *index);
  contacts::saveCalendar(path, notes);
}

}  // namespace

std::vector<Command> agendaCommands() {
  return {
      {"agenda list", "", "one note per day: date and title (tab), then its text lines indented by a tab", agendaList},
      {"agenda add", "DD/MM/YYYY TITLE TEXT", "sets the note of that day (replacing its title and text)", agendaAdd},
      {"agenda remove", "DD/MM/YYYY", "removes the note of that day", agendaRemove},
  };
}

}  // namespace plumeroc::cli
