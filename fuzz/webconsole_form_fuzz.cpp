// Any bytes as what a browser sends the web console: a form body, a query string, an
// Authorization value and a Cookie field. Decoding never grows a text beyond two bytes per byte,
// the values taken by position come from the body, a value encoded for a link decodes back (but
// for its NULs), and a note posted through its form is that one note in calendar.dat once written
// and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "contacts/agenda.h"
#include "webconsole/console_forms.h"
#include "webconsole/form_decoder.h"
#include "webconsole/html_text.h"
#include "webconsole/request_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc;
  using namespace plumeroc::webconsole;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = decodeForm(text);
  if (decoded.size() > 2 * size) __builtin_trap();
  for (const auto& line : formLines(decoded))
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();

  std::size_t taken = 0;
  for (const auto& value : positionalValues(text, {2, 6, 6})) {
    if (text.find(value) == std::string_view::npos) __builtin_trap();
    taken += value.size();
  }
  if (taken > size) __builtin_trap();

  (void)queryValue(text);
  (void)queryParameter(text, "jeton");
  std::string withoutNul(text);
  std::erase(withoutNul, '\0');
  if (decodeForm(encodeQueryValue(text)) != withoutNul) __builtin_trap();
  if (escapeHtml(text).find_first_of("<>\"'") != std::string::npos) __builtin_trap();

  contacts::NoteList notes;
  auto note = noteFromForm(text);
  if (contacts::setNote(notes, note.date, note.title, note.text)) {
    const auto reread = contacts::parseCalendar(contacts::serializeCalendar(notes));
    if (reread.size() != 1 || reread[0].date != notes[0].date) __builtin_trap();
  }

  const std::string credentials = basicCredentials(text);
  if (credentials.size() > size) __builtin_trap();
  if (cookieValue(text, "plumeroc_session").size() > size) __builtin_trap();
  return 0;
}
