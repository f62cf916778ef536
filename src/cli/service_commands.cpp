// mailing / service accounts / service list: the customer-service window's mass mailing and its
// lists of messages not yet handled.
#include "app/customer_service.h"
#include "app/message_catalog.h"
#include "cli/cli_command.h"
#include "compose/mailing.h"
#include "contacts/contact_file.h"
#include "store/store_layout.h"

namespace plumeroc::cli {
namespace {

// 16 << 20 bytes (16 MiB), the largest body file readTextFile is asked to accept.
constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;

void mailing(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--group", "--subject", "--body-file", "--from"}, {"--html"});
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  compose::MailingRequest request;
  request.group = opts.required("--group");
  request.subject = opts.required("--subject");
  request.body = readTextFile(opts.required("--body-file"), kMaxBodyBytes);
  request.html = opts.flag("--html");
  const auto* from = opts.value("--from");
  // Without --from, the sender is the first SMTP identity of the loaded configuration.
  request.from = from ? *from : config::firstSmtpIdentity(configuration);
  contacts::ContactBook book;
  contacts::loadContactFile(ctx.files.path(contacts::kContactFileName), book);
  // The queued result is turned into a report, and only its error flag decides failure. On success
  // the printed number is result.total(), the items of this mailing now in the outbox.
  const auto result = compose::queueMailing(request, book, ctx.files.dataDir);
  const auto report = compose::mailingReport(result);
  if (report.error) throw CliError(report.text);
  printLine(ctx.out, std::to_string(result.total()));
}

void serviceAccounts(CliContext& ctx, const Arguments& args) {
  // Any argument at all is refused; the list needs only the configuration.
  if (!args.empty()) throw UsageError("service accounts takes no argument");
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  for (const auto& account : app::serviceAccounts(configuration.accounts))
    printLine(ctx.out, account.caption + '\t' + account.folder);
}

void serviceList(CliContext& ctx, const Arguments& args) {
  if (args.size() > 1) throw UsageError("service list takes at most one ACCOUNT");
  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  const auto accounts = app::serviceAccounts(configuration.accounts);
  // By default the half-open range [0, size) covers every service account; an ACCOUNT argument
  // narrows it to a single one.
  std::size_t first = 0, last = accounts.size();
  if (!args.empty()) {
    const std::string& n = args[0];
    // ACCOUNT counts from 1. Only one to five digits are parsed, so stoul stays small; any other
    // text becomes 0 and gets the same error as an out-of-range number. Example with three
    // accounts: "2" gives first 1, last 2; "0", "4" or "x" fail.
    const bool digits = !n.empty() && n.size() < 6 && n.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t index = digits ? std::stoul(n) : 0;
    if (index == 0 || index > accounts.size()) throw CliError("Compte de service client\xE8le inconnu : " + n);
    first = index - 1;
    last = index;
  }
  app::MessageCatalog catalog;
  // The catalogue is loaded once from the data directory's database file and used for every
  // account in the range.
  catalog.loadFile(ctx.files.dataDir + std::string(store::kDatabaseFileName));
  for (std::size_t a = first; a < last; ++a)
    for (const auto& row : app::unhandledMessages(catalog, ctx.files.dataDir, accounts[a].folder)) {
      std::string line = printableColumn(accounts[a].folder);
      // After the folder, the columns come in this fixed order: identifier, sender, subject, date,
      // base name, each through printableColumn.
      for (const auto* cell : {&row.identifier, &row.sender, &row.subject, &row.date, &row.baseName})
        line += '\t' + printableColumn(*cell);
      printLine(ctx.out, line);
    }
}

}  // namespace

// Each entry gives the command words, the usage text, the help text and the handler.
std::vector<Command> serviceCommands() {
  return {
      {"mailing", "--group G --subject S --body-file F [--html] [--from F]",
       "queues one message per contact of group G (ALL: every contact) in the outbox, the variables %nom% .. %autre% "
       "filled; prints the number of items of this mailing in the outbox. Run again after an interruption, it "
       "queues only the missing items",
       mailing},
      {"service accounts", "", "the customer-service accounts: caption and folder (tab), in account order",
       serviceAccounts},
      {"service list", "[ACCOUNT]",
       "the messages not yet handled of every customer-service account (or of the ACCOUNT-th, from 1): folder, ID, "
       "sender, subject, date, file (tabs)",
       serviceList},
  };
}

}  // namespace plumeroc::cli
