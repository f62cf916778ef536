/*
 * Turns the console's form bodies into address-book and agenda values. The contact body is decoded
 * into lines and each line loses its field-name prefix. The note forms' values are taken by
 * position.
 */
#include "webconsole/console_forms.h"

#include "webconsole/form_decoder.h"

namespace plumeroc::webconsole {
namespace {

// A blank field gives an empty value: the line is then no longer than its prefix.
std::string withoutPrefix(const std::string& line, std::size_t length) {
  return line.size() > length ? line.substr(length) : std::string();
}

}  // namespace

std::optional<contacts::Contact> contactFromForm(std::string_view body) {
  const auto lines = formLines(decodeForm(body));
  // Seven fields plus the submit button's line, which is not read.
  if (lines.size() != 8) return std::nullopt;
  contacts::Contact contact;
  // Each prefix length is the input's name plus "=": "nom=" is 4, "mail=" 5, "grp=" 4, "adrrep="
  // 7, "adresse=" 8, "telephone=" 10, "other=" 6, matching contactForm's inputs in order.
  contact.name = withoutPrefix(lines[0], 4);
  contact.email = withoutPrefix(lines[1], 5);
  contact.group = withoutPrefix(lines[2], 4);
  contact.replyAddress = withoutPrefix(lines[3], 7);
  contact.postalAddress = withoutPrefix(lines[4], 8);
  contact.telephone = withoutPrefix(lines[5], 10);
  contact.other = withoutPrefix(lines[6], 6);
  return contact;
}

contacts::Note noteFromForm(std::string_view body) {
  const auto values = positionalValues(body, {5, 6, 6});
  return {decodeForm(values[0]), decodeForm(values[1]), decodeForm(values[2])};
}

std::string noteDateFromForm(std::string_view body) { return decodeForm(positionalValues(body, {5})[0]); }

}  // namespace plumeroc::webconsole
