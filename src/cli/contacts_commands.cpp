// contacts list / add: the address book (carnadr.dat) with the edit page's checks.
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

void contactsList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("contacts list takes no argument");
  const auto book = loadBook(ctx);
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
  const Options opts(args, {"--name", "--email", "--group"}, {});
  contacts::Contact contact;
  contact.name = opts.required("--name");
  contact.email = opts.required("--email");
  if (const auto* group = opts.value("--group")) contact.group = *group;
  // The e-mail field does not take these letters as they are typed.
  for (const char c : contact.email)
    if (contacts::isRefusedEmailCharacter(static_cast<unsigned char>(c)))
      throw CliError(std::string(contacts::texts::kAccentsRefused));
  if (const auto refusal = contacts::acceptContact(contact)) throw CliError(std::string(*refusal));

  auto book = loadBook(ctx);
  book.append(std::move(contact));
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  contacts::saveContactFile(ctx.files.path("carnadr.dat"), book);
}

}  // namespace

std::vector<Command> contactsCommands() {
  return {
      {"contacts list", "",
       "one contact per line: name, address, group, reply address, postal address, telephone, other (tabs)",
       contactsList},
      {"contacts add", "--name N --email E [--group G]", "adds a contact to the address book (group G\xE9n\xE9ral by default)",
       contactsAdd},
  };
}

}  // namespace plumeroc::cli
