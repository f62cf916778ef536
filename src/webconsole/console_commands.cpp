/*
 * Handles one console request on the main thread. It logs the request and checks the token for
 * commands that change something, then dispatches on the document path and the enabled
 * ConsoleFunction, either to a page builder or to an action on the application. The stored-mail
 * list pages are read from a CatalogSnapshot cached in snapshot_. The catalogue observer drops
 * that snapshot on every change, and the next such request takes a new copy. Those pages go back
 * as a render closure holding the snapshot, while every other page is built here.
 */
#include "webconsole/console_commands.h"

#include <random>
#include <system_error>

#include "config/identities.h"
#include "contacts/agenda.h"
#include "contacts/contact_file.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/store_layout.h"
#include "webconsole/catalog_snapshot.h"
#include "webconsole/console_forms.h"
#include "webconsole/console_pages.h"
#include "webconsole/form_decoder.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::webconsole {
namespace {

// Strips leading and trailing spaces, tabs, CR and LF, so "  a b \r\n" gives "a b". An empty or
// all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// A single generator, seeded once from random_device and shared by every call. The callers pass
// 8000 and 1000000000, which give values 0..7999 and 0..999999999.
unsigned randomBelow(unsigned bound) {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<unsigned>(0, bound - 1)(generator);
}

}  // namespace

ConsoleCommands::ConsoleCommands(app::Application& app, const ConsoleSettings& settings, RequestLog& log,
                                 const std::vector<std::string>& addresses)
    : app_(app), settings_(settings), log_(log), addresses_(addresses) {
  // The observer only resets the cached pointer. A render closure already handed to a connection
  // thread holds its own shared_ptr, so it finishes on the old copy.
  catalogObserver_ = app_.storedMail().catalog().subscribe([this](const auto&) { snapshot_.reset(); });
}

// Unsubscribes so that the lambda capturing this cannot run after the object is gone.
ConsoleCommands::~ConsoleCommands() { app_.storedMail().catalog().unsubscribe(catalogObserver_); }

// The copy is made lazily. After a change has reset snapshot_, the first Reading request pays for
// the copy, and later requests share it until the next change.
std::shared_ptr<const CatalogSnapshot> ConsoleCommands::catalogSnapshot() {
  if (!snapshot_) snapshot_ = std::make_shared<const CatalogSnapshot>(app_.storedMail().catalog(), app_.paths().programDir);
  return snapshot_;
}

// All three raw parts are logged before the token check, so refused requests also appear in the
// log page.
ConsoleResponse ConsoleCommands::handle(const ConsoleRequest& r) {
  log_.add(std::string(texts::kFileLine) + r.document);
  log_.add(std::string(texts::kParametersLine) + r.query);
  log_.add(std::string(texts::kFormLine) + r.body);

  const PageSources sources{app_, settings_, log_.entries(), addresses_, r.token};
  const auto on = [&](ConsoleFunction f) { return settings_.on(f); };
  const bool hasBody = !r.body.empty();
  const std::string& d = r.document;
  const auto page = [](const Page& lines) { return ConsoleResponse{200, joined(lines)}; };
  // The body stays empty and render produces it later. The lambdas below capture the snapshot by
  // value, so it outlives a reset of snapshot_.
  const auto built = [](std::function<std::string()> render) {
    return ConsoleResponse{200, {}, false, false, std::move(render)};
  };
  // The commands that change something need the token of the page that leads to them.
  const bool changing =
      (d == "/exit2.ovt" && r.body == "fermer=on&Submit=Suite") ||
      (hasBody && ((d == "/adr.ovt" && on(ConsoleFunction::AddressBook)) ||
                   ((d == "/addnote.ovt" || d == "/deletenote.ovt") && on(ConsoleFunction::Agenda)) ||
                   (d == "/verifgone.ovt" && on(ConsoleFunction::Checking) && r.body == "Verifier=on&Submit=Verifier") ||
                   (d == "/telegone.ovt" && on(ConsoleFunction::Downloading) &&
                    r.body == "Telecharger=on&Submit=Telecharger") ||
                   (d == "/aenvoyer.ovt" && on(ConsoleFunction::Writing))));
  // For exit, check and download, changing needs the exact body of a ticked box plus its button.
  // An unticked submit is not a change and falls through to the index page. A changing request
  // without the token gets 403.
  if (changing && !r.tokenGiven) return refused(r);

  if (d == "/log.ovt" && on(ConsoleFunction::Logs)) return page(logPage(sources));
  if (d == "/exit.ovt") return page(shutDownPage(sources));
  // shutDown tells the caller to close the program once this page has been answered.
  if (d == "/exit2.ovt" && changing) return {200, std::string(texts::kClosingPage), false, true};
  // A body means the contact form was posted. Either way the updated address list is shown.
  if (d == "/adr.ovt" && on(ConsoleFunction::AddressBook)) {
    if (hasBody) addContact(r.body);
    return page(addressPage(sources));
  }
  if (d == "/addcc.ovt" && on(ConsoleFunction::AddressBook)) return page(contactForm(sources));
  // All agenda paths need the Agenda function; when it is off they reach the index page.
  if (on(ConsoleFunction::Agenda)) {
    if (d == "/agenda.ovt") return page(agendaPage(sources));
    if (d == "/addnote.ovt") {
      if (!hasBody) return page(noteForm(sources));
      setNote(r.body);
      return page(agendaPage(sources));
    }
    if (d == "/deletenote.ovt") {
      if (!hasBody) return page(deleteNoteForm(sources));
      deleteNote(r.body);
      return page(agendaPage(sources));
    }
  }
  if (on(ConsoleFunction::Reading)) {
    // The lists of a whole store: built on the connection thread from the catalogue's copy.
    if (d == "/lectu.ovt") return built([snapshot = catalogSnapshot()] { return *snapshot->folderListBody(); });
    // Pages that name a folder or a message need a query; without one they fall through to the
    // index page.
    if (!r.query.empty()) {
      if (d == "/opendir.ovt")
        return built([snapshot = catalogSnapshot(), folder = queryValue(r.query)] { return *snapshot->folderBody(folder); });
      if (d == "/liremail.ovt") return page(mailPage(sources, queryValue(r.query)));
      if (d == "/read.ovt") return {200, mailTextPage(sources, queryValue(r.query)), true, false};
    }
  }
  // May be null. The start commands then still answer with their started page but begin nothing.
  auto* operations = app_.transfers().serverOperations();
  if (on(ConsoleFunction::Checking)) {
    if (d == "/verif.ovt") return page(checkPage(sources));
    if (d == "/verifgone.ovt" && changing) {
      // The started page refreshes toward the progress page, which keeps reloading while any
      // transfer flag is set.
      auto response = page(checkStartedPage(sources));
      if (operations) operations->check();
      return response;
    }
    if (d == "/verifgone2.ovt") return page(checkProgressPage(sources));
  }
  if (on(ConsoleFunction::Downloading)) {
    if (d == "/tele.ovt") return page(downloadPage(sources));
    if (d == "/telegone.ovt" && changing) {
      auto response = page(downloadStartedPage(sources));
      if (operations) operations->retrieveAll();
      return response;
    }
    if (d == "/telegone2.ovt") return page(downloadProgressPage(sources));
  }
  if (d == "/ecr.ovt" && on(ConsoleFunction::Writing)) return page(composePage(sources, queryValue(r.query)));
  // changing already includes the Writing check and a non-empty body.
  if (d == "/aenvoyer.ovt" && changing) return page(sendResultPage(sources, sendMail(r.body)));
  // An unknown document, a disabled function or an unmatched body all end here, with status 200.
  return page(indexPage(sources));
}

// Logs the peer's address and port for a changing request that lacked the token.
ConsoleResponse ConsoleCommands::refused(const ConsoleRequest& r) {
  log_.add(fillIn(texts::kTokenRefused, {r.peer, std::to_string(r.peerPort)}));
  return {403, std::string(texts::kRefusedPage)};
}

// A form that does not decode to exactly eight lines adds nothing and saves nothing.
void ConsoleCommands::addContact(const std::string& body) {
  auto contact = contactFromForm(body);
  if (!contact) return;
  app_.userData().contacts().append(std::move(*contact));
  saveContacts();
}

// The agenda file is written only when contacts::setNote returns true.
void ConsoleCommands::setNote(const std::string& body) {
  auto note = noteFromForm(body);
  if (contacts::setNote(app_.userData().agenda(), note.date, std::move(note.title), std::move(note.text))) saveAgenda();
}

// A note with that date must exist and acceptsNoteDate must accept the date; otherwise nothing is
// removed or saved.
void ConsoleCommands::deleteNote(const std::string& body) {
  const std::string date = noteDateFromForm(body);
  auto& notes = app_.userData().agenda();
  const auto index = contacts::findNote(notes, date);
  if (!index || !contacts::acceptsNoteDate(date)) return;
  contacts::removeNote(notes, *index);
  saveAgenda();
}

// values[0], values[1] and values[2] are the recipient, title and text fields of composePage, read
// by position. A blank recipient is answered before the outbox is touched.
std::string ConsoleCommands::sendMail(const std::string& body) {
  const auto values = positionalValues(body, {2, 6, 6});
  const std::string recipients = decodeForm(values[0]);
  if (trimmed(recipients).empty()) return std::string(texts::kNoRecipient);
  try {
    const auto& configuration = app_.config().configuration();
    engine::OutboxMessage message;
    // The sender is the first configured identity, or else a line built from the SMTP display name
    // and address.
    message.from = !configuration.identities.empty()
                       ? configuration.identities.front()
                       : config::identityLine(configuration.settings.smtpDisplayName, configuration.settings.smtpEmail);
    // The addresses found by addressesOf are joined with ", " and no separator comes before the
    // first.
    for (const auto& address : engine::addressesOf(recipients))
      message.to += (message.to.empty() ? "" : ", ") + address;
    message.subject = decodeForm(values[1]);
    std::string text;
    // Each line of the decoded text is ended with CRLF, the line ending of mail text.
    for (const auto& line : formLines(decodeForm(values[2]))) text += line + "\r\n";
    message.parts = {{"text/plain", text}, {"text/plain", text}};
    const std::string& dataDir = app_.paths().dataDir;
    const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
    std::string name;
    // Draws "Webserver N" with N below 8000 until no outbox file with that name and the outbox
    // extension exists.
    do {
      name = "Webserver " + std::to_string(randomBelow(8000));
    } while (platform::fileExists(folder + name + std::string(engine::kOutboxMailExtension)));
    const std::time_t now = std::time(nullptr);
    engine::writeOutboxItem(dataDir, name, engine::formatOutboxMail(message, engine::mimeBoundary(randomBelow(1000000000u)), now),
                            store::kEmptyPack);
    // The outbox view is reloaded first so the new item shows. Sending starts only when server
    // operations exist.
    app_.presentation().reloadOutbox();
    if (auto* operations = app_.transfers().serverOperations())
      operations->sendItem(folder + name + std::string(engine::kOutboxMailExtension));
    return std::string(texts::kSending);
  } catch (const std::exception&) {
    return std::string(texts::kSendError);
  }
}

// Only system errors are caught here; they are logged and shown, and the change stays in memory.
void ConsoleCommands::saveContacts() {
  try {
    contacts::saveContactFile(app_.config().files().path(contacts::kContactFileName), app_.userData().contacts());
  } catch (const std::system_error& e) {
    app_.log().logAndShow(e.what());
  }
}

void ConsoleCommands::saveAgenda() {
  try {
    contacts::saveCalendar(app_.config().files().path("calendar.dat"), app_.userData().agenda());
  } catch (const std::system_error& e) {
    app_.log().logAndShow(e.what());
  }
}

}  // namespace plumeroc::webconsole
