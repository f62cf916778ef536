/*
 * Forwards a stored message. forwardFromList unpacks the message's container unless a reading
 * window already holds its component files. forwardStoredMessage reads the header, applies the
 * protected-message rule and opens the forward dialog, and each press of the dialog's button calls
 * writeForwardItem. That function builds an outbox message from the first SMTP identity, the typed
 * recipients and the stored body, copies the message's attachment pack beside it and writes the
 * ".mail" last. Its outcome tells the dialog callback whether to keep the dialog open, report an
 * error or reload the outbox list.
 */
#include "compose/forward.h"

#include <exception>

#include "compose/compose_html.h"
#include "compose/compose_texts.h"
#include "compose/queueing.h"
#include "compose/recipients.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/password_rule.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::compose {
namespace {

// Scans the open reading windows and compares each one's key with the base path exactly; a
// different spelling of the same path counts as not open.
bool openInReadingWindow(app::Application& app, std::string_view basePath) {
  for (const auto& entry : app.windows().reading)
    if (entry.first == basePath) return true;
  return false;
}

}  // namespace

std::string forwardCaption(const store::ParsedHeader& header) {
  return std::string(texts::kForwardCaption) + "\"" + header.subject + "\"" + std::string(texts::kForwardCaptionFrom) +
         header.from;
}

ForwardResult writeForwardItem(std::string_view basePath, const store::ParsedHeader& header, std::string_view recipients,
                               const config::Configuration& config, std::string_view dataDir,
                               const store::RandomSource& random, std::time_t now) {
  const std::string identity = config::firstSmtpIdentity(config);
  // A blank identity is the only case that returns NoSmtpIdentity; every other early return below
  // gives the default result, whose outcome is Unreadable.
  if (text::trim(identity).empty()) return {ForwardOutcome::NoSmtpIdentity, {}};

  // The body is optional: a missing or unreadable text file leaves it empty and the forward goes
  // on, whereas a missing pack stops it.
  std::string body;
  if (const auto path = store::findComponentFile(basePath, store::kTextExtension))
    if (auto text = platform::readFile(*path, kMaxAttachmentBytes)) body = std::move(*text);
  const auto pack = store::findComponentFile(basePath, store::kPackExtension);
  if (!pack) return {};

  engine::OutboxMessage outgoing;
  outgoing.from = headerMailboxList(identity);
  outgoing.to = headerMailboxList(recipients);
  outgoing.subject = std::string(texts::kForwardSubjectPrefix) + header.subject;
  outgoing.date = header.date.value_or(now);
  outgoing.priority = header.priority;
  // The same CRLF-converted body fills both parts.
  const std::string html = crLfLines(body);
  outgoing.parts = {{"text/html", html}, {"text/html", html}};

  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  // The name comes from the message's own date, and from the time of forwarding only when the
  // header has no date.
  const std::string name = outboxItemName(folder, header.date.value_or(now), random);
  const std::string mailPath = folder + name + std::string(engine::kOutboxMailExtension);
  const std::string packPath = folder + name + std::string(store::kPackExtension);
  try {
    if (!platform::ensureDirectory(folder)) return {};
    // The pack first: an item exists once its ".mail" does, and then it is whole.
    if (!platform::copyFileNoReplace(*pack, packPath)) return {};
    // The MIME boundary number is drawn below 1000000000 from the same random source as the name.
    const std::string mail = engine::formatOutboxMail(outgoing, engine::mimeBoundary(random(1000000000u)), now);
    platform::writeFileAtomically(mailPath, mail);
  } catch (const std::exception&) {
    // An exception removes whatever of the item already exists, reached through its ".mail" path,
    // and the outcome is Unreadable.
    engine::removeOutboxItem(mailPath);
    return {};
  }
  return {ForwardOutcome::Queued, name};
}

std::optional<std::string> forwardStoredMessage(ForwardServices& services, std::string_view basePath) {
  app::Application& app = services.app;
  const auto header = store::readHeaderFile(basePath);
  if (!header) {
    services.ui.inform(texts::kCaptionError, texts::kForwardUnreadable, app::MessageIcon::Error);
    return std::nullopt;
  }
  if (!reading::protectedMessageMayBeRead(app.config().configuration(), app.config().files(), services.password,
                                          services.ui, basePath, header->password))
    return std::nullopt;
  // Resolved once per dialog, so every press of the button in this run draws from the same source.
  const store::RandomSource random = services.random ? services.random : store::systemRandomSource();
  std::optional<std::string> queued;
  // The callback may run several times while the modal dialog stays open; queued keeps the last
  // queued name and is read only after the dialog returns.
  services.dialog.showForwardDialog(forwardCaption(*header), [&](const std::string& recipients) {
    // The time is taken at each attempt, so a retry after configuring an identity gets a fresh
    // stamp.
    const std::time_t now = services.clock ? services.clock() : std::time(nullptr);
    const ForwardResult result = writeForwardItem(basePath, *header, recipients, app.config().configuration(),
                                                  app.config().files().dataDir, random, now);
    switch (result.outcome) {
      case ForwardOutcome::NoSmtpIdentity:
        // The user may still cancel, or configure an identity and come back.
        services.ui.inform(texts::kCaptionError, texts::kForwardNoSmtp, app::MessageIcon::Error);
        // Returning false keeps the dialog open.
        return false;
      case ForwardOutcome::Unreadable:
        services.ui.inform(texts::kCaptionError, texts::kForwardUnreadable, app::MessageIcon::Error);
        // Unreadable closes the dialog after the error, because other recipients would meet the
        // same missing pack or failed write.
        return true;
      case ForwardOutcome::Queued:
        queued = result.itemName;
        app.presentation().reloadOutbox();
        return true;
    }
    // Reached by no listed outcome; it closes the dialog.
    return true;
  });
  return queued;
}

std::optional<std::string> forwardFromList(ForwardServices& services, std::string_view basePath) {
  // A reading window works on the component files: unpacking again or removing them afterwards
  // would pull them from under it.
  if (openInReadingWindow(services.app, basePath)) return forwardStoredMessage(services, basePath);
  // When unpacking fails, the message is reported empty and any component files already unpacked
  // are removed.
  if (!store::unpackComponentFiles(basePath)) {
    services.ui.inform(store::kEmptyMessageCaption, store::kEmptyMessageText, app::MessageIcon::Error);
    store::removeComponentFiles(basePath);
    return std::nullopt;
  }
  auto queued = forwardStoredMessage(services, basePath);
  // Removed whatever the forward returned, including a cancel or a refused password.
  store::removeComponentFiles(basePath);
  return queued;
}

}  // namespace plumeroc::compose
