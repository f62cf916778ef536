// compose: writes a message into the outbox through the compose window's queueing, and sends it
// at once on request with the sending thread.
#include <chrono>
#include <iostream>

#include "cli/cli_command.h"
#include "cli/server_operation.h"
#include "compose/compose_html.h"
#include "compose/queueing.h"
#include "contacts/contact_file.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

// The boxes the window would show: refusals become the command's error; a question is answered
// no (a message without a subject needs --subject).
class CliUi final : public app::UiCallbacks {
 public:
  std::string last;
  app::Answer ask(std::string_view, std::string_view text, app::MessageIcon, app::MessageButtons) override {
    last = text;
    return app::Answer::No;
  }
  void inform(std::string_view, std::string_view text, app::MessageIcon) override { last = text; }
};

// Sends the one item at once, as "plumeroc-cli send --item" does.
void sendNow(CliContext& ctx, const std::string& mailPath) {
  runServerOperation(ctx, false, false,
                     [&](app::Application&, app::TransferOperations& ops) { ops.sendItem(mailPath); }, std::cerr);
  if (platform::fileExists(mailPath)) throw CliError("Message non envoy\xE9 : " + mailPath);
}

void compose(CliContext& ctx, const Arguments& args) {
  compose::ComposedMessage message;
  bool html = false, send = false;
  std::string bodyFile;
  bool subjectGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
      return args[++i];
    };
    if (a == "--to") message.to = value();
    else if (a == "--cc") message.cc = value();
    else if (a == "--from") message.from = value();
    else if (a == "--subject") message.subject = value(), subjectGiven = true;
    else if (a == "--body-file") bodyFile = value();
    else if (a == "--attach") message.attachments.push_back(value());
    else if (a == "--html") html = true;
    else if (a == "--send") send = true;
    else throw UsageError("unknown argument " + a);
  }
  if (message.to.empty() || !subjectGiven || bodyFile.empty()) throw UsageError("compose needs --to, --subject and --body-file");

  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  contacts::ContactBook book;
  contacts::loadContactFile(ctx.files.path("carnadr.dat"), book);
  if (message.from.empty())
    message.from = !configuration.identities.empty()
                       ? configuration.identities.front()
                       : config::identityLine(configuration.settings.smtpDisplayName, configuration.settings.smtpEmail);
  const std::string body = readTextFile(bodyFile, compose::kMaxAttachmentBytes);
  if (html) {
    message.sourceVisible = true;  // the file is the HTML source as the source editor holds it
    message.sourceText = body;
    message.visualText = compose::htmlToText(body);
  } else {
    message.plain = true;
    message.visualText = body;
  }
  // The window refuses a second file of one name; so does the command.
  std::vector<std::string> attachments;
  for (const auto& path : message.attachments)
    if (!compose::addAttachment(attachments, path)) throw CliError("Pi\xE8""ce jointe en double : " + path);
  message.attachments = std::move(attachments);

  CliUi ui;
  const compose::QueueServices services{configuration, book, ctx.files.dataDir, ui, {}, {}, 0, {}};
  const auto result = compose::queueComposed(message, services);
  if (result.outcome != compose::QueueOutcome::Queued) throw CliError(ui.last);
  printLine(ctx.out, result.mailPath);
  if (send) sendNow(ctx, result.mailPath);
}

}  // namespace

std::vector<Command> composeCommands() {
  return {{"compose", "--to A --subject S --body-file F [--html] [--attach FILE]... [--cc C] [--from F] [--send]",
           "queues a message in the outbox as the compose window does (the body file is plain text, or HTML "
           "with --html; images it shows by file name are attached files); prints the item's .mail path; "
           "--send sends it at once",
           compose}};
}

}  // namespace plumeroc::cli
