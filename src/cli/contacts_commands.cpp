// contacts list / add / modify / remove / groups: the address book (carnadr.dat) with the edit page's checks.
#include "cli/cli_command.h"
#include "contacts/contact_editing.h"
#include "contacts/contact_file.h"
#include "contacts/contacts_texts.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

contacts::ContactBook loadBook(CliContext& ctx) {
  contacts::ContactBook book;
  contacts::loadContactFile(ctx.files.path("carnadr.dat"), book);
  return book;
}

// INDEX as "contacts list" numbers its lines, from 1.
std::size_t contactIndex(const contacts::ContactBook& book, const std::string& text) {
  // Digits accumulate into index, and any character that comes once index already exceeds the book
  // size is refused, which keeps long input from overflowing. With 3 contacts, "12" reaches 12 and
  // fails the check below. "0" and an empty text fail as index 0.
  std::size_t index = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || index > book.size()) throw CliError("Index de contact incorrect : " + text);
    index = index * 10 + static_cast<std::size_t>(c - '0');
  }
  if (index == 0 || index > book.size()) throw CliError("Index de contact incorrect : " + text);
  // Turns the 1-based number the user gives into the book's 0-based position.
  return index - 1;
}

void saveBook(CliContext& ctx, const contacts::ContactBook& book) {
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  contacts::saveContactFile(ctx.files.path("carnadr.dat"), book);
}

void checkEmailCharacters(std::string_view email) {
  // The e-mail field does not take these letters as they are typed.
  for (const char c : email)
    if (contacts::isRefusedEmailCharacter(static_cast<unsigned char>(c)))
      throw CliError(std::string(contacts::texts::kAccentsRefused));
}

void contactsList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("contacts list takes no argument");
  const auto book = loadBook(ctx);
  // Each contact prints as kColumnCount columns joined by tabs, each rendered by columnText.
  for (const auto& contact : book.contacts()) {
    std::string line;
    for (std::size_t column = 0; column < contacts::kColumnCount; ++column) {
      if (column) line += '\t';
      line += contacts::columnText(contact, column);
    }
    printLine(ctx.out, line);
  }
}

void contactsAdd(CliContext& ctx, const Arguments& args) {
  // The options may come in any order. A repeated --name keeps its first value, because value
  // returns the first match.
  const Options opts(args, {"--name", "--email", "--group"}, {});
  contacts::Contact contact;
  contact.name = opts.required("--name");
  contact.email = opts.required("--email");
  if (const auto* group = opts.value("--group")) contact.group = *group;
  checkEmailCharacters(contact.email);
  // acceptContact returns a refusal text when it rejects the contact. The book is loaded and saved
  // only after both checks pass.
  if (const auto refusal = contacts::acceptContact(contact)) throw CliError(std::string(*refusal));

  auto book = loadBook(ctx);
  book.append(std::move(contact));
  saveBook(ctx, book);
}

void contactsModify(CliContext& ctx, const Arguments& args) {
  if (args.empty()) throw UsageError("contacts modify takes INDEX and the fields to change");
  // The first argument is INDEX and only the rest are parsed as options. An option placed before
  // INDEX is therefore read as the index and refused.
  const Options opts(Arguments(args.begin() + 1, args.end()),
                     {"--name", "--email", "--group", "--reply", "--postal", "--phone", "--other"}, {});
  auto book = loadBook(ctx);
  const std::size_t index = contactIndex(book, args[0]);
  // The edits go to a copy, so a contact that fails the checks leaves the book as it was.
  contacts::Contact contact = book[index];
  // Each option is paired with the contact field it overwrites. A field whose option is absent
  // keeps its current value.
  const std::pair<std::string_view, std::string*> fields[] = {
      {"--name", &contact.name},           {"--email", &contact.email},     {"--group", &contact.group},
      {"--reply", &contact.replyAddress}, {"--postal", &contact.postalAddress}, {"--phone", &contact.telephone},
      {"--other", &contact.other}};
  for (const auto& [option, field] : fields)
    if (const auto* value = opts.value(option)) *field = *value;
  // The checks run on the merged contact, so an email that was not changed is checked again too.
  checkEmailCharacters(contact.email);
  if (const auto refusal = contacts::acceptContact(contact)) throw CliError(std::string(*refusal));
  book.replace(index, std::move(contact));
  saveBook(ctx, book);
}

void contactsRemove(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("contacts remove takes INDEX");
  auto book = loadBook(ctx);
  // removeAt takes a list of positions; here the list holds only the resolved index.
  book.removeAt({contactIndex(book, args[0])});
  saveBook(ctx, book);
}

void contactsGroups(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("contacts groups takes no argument");
  for (const auto& group : loadBook(ctx).groupChoices()) printLine(ctx.out, group);
}

}  // namespace

std::vector<Command> contactsCommands() {
  return {
      {"contacts list", "",
       "one contact per line: name, address, group, reply address, postal address, telephone, other (tabs)",
       contactsList},
      {"contacts add", "--name N --email E [--group G]", "adds a contact to the address book (group G\xE9n\xE9ral by default)",
       contactsAdd},
      {"contacts modify", "INDEX [--name N] [--email E] [--group G] [--reply R] [--postal P] [--phone T] [--other O]",
       "changes the fields given of contact INDEX (from 1, as contacts list orders them), with the edit page's checks",
       contactsModify},
      {"contacts remove", "INDEX", "removes contact INDEX (from 1, as contacts list orders them)", contactsRemove},
      {"contacts groups", "", "the groups of the contacts, one per line, in list order (blanks trimmed, no repeat)",
       contactsGroups},
  };
}

}  // namespace plumeroc::cli
