// db list / db purge: the message database (database.OVT) of the current user.
#include "cli/cli_command.h"
#include "platform/main_thread.h"
#include "store/database_purge.h"
#include "store/message_database.h"
#include "store/store_layout.h"

namespace plumeroc::cli {
namespace {

// Reads database.OVT from the data directory. A file that cannot be read is the command's error.
void load(CliContext& ctx, store::MessageDatabase& database) {
  const std::string path = ctx.files.path(store::kDatabaseFileName);
  if (!database.loadFile(path)) throw CliError("Impossible de lire " + path);
}

void dbList(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("db list takes no argument");
  store::MessageDatabase database;
  load(ctx, database);
  // Each line of the database is decoded into a record, and its eleven fields are printed in a
  // fixed order. Tabs inside a field become blanks so the columns stay aligned.
  for (const auto line : database.lines()) {
    const store::DatabaseRecord r = store::decodeDatabaseLine(line);
    std::string out;
    for (const auto* field : {&r.readFlag, &r.identifier, &r.date, &r.sender, &r.recipients, &r.subject, &r.path,
                              &r.origin, &r.attachments, &r.priority, &r.notification}) {
      // Only the first field, the read flag, has no tab before it.
      if (field != &r.readFlag) out += '\t';
      out += printableColumn(*field);
    }
    printLine(ctx.out, out);
  }
}

void dbPurge(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("db purge takes no argument");
  store::MessageDatabase database;
  load(ctx, database);
  // Run here, on the thread that owns the database: every step runs at once.
  platform::HeadlessMainThread owner;
  // The file is written back only when the purge reports at least one dropped line.
  if (store::purgeMissingContainers(database, owner) > 0)
    database.saveFile(ctx.files.path(store::kDatabaseFileName));
}

}  // namespace

std::vector<Command> dbCommands() {
  return {
      {"db list", "",
       "prints database.OVT, one record per line: read flag, identifier, date, sender, recipients, subject, "
       "path, origin, attachments, priority, notification, separated by tabs",
       dbList},
      {"db purge", "", "drops the lines of database.OVT whose container no longer exists", dbPurge},
  };
}

}  // namespace plumeroc::cli
