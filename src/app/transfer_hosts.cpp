/*
 * Implements the four engine host interfaces (check, retrieval, deletion, sending) by turning each
 * call into a change on the Application or on the shared TransferModels. The Application side
 * covers its log and status bar, the running flags, the account summary, server listing and
 * anti-spam tabs, the left-on-server set, the configuration and the anti-spam lists. Dialogs go
 * through UiCallbacks. The two Hooks let a check start a retrieval and re-enable the check timer.
 * Every account status is also kept in models_.lastStatus, so noteAccountStatus can tell a failed
 * connection or login from a success and collect the failing account indices.
 */
#include "app/transfer_hosts.h"

#include <algorithm>

#include "engine/engine_texts.h"
#include "engine/transfer_rows.h"
#include "filtering/antispam_lists.h"
#include "filtering/spam_tests.h"
#include "text/case.h"

namespace plumeroc::app {
namespace {

// Copies the column titles into owned strings for a ListModel header.
std::vector<std::string> columnNames(std::initializer_list<std::string_view> names) {
  std::vector<std::string> out;
  for (const auto n : names) out.emplace_back(n);
  return out;
}

// Send is returned after the switch, so any value other than the first three cases also maps to
// Send.
Operation appOperation(engine::Operation op) {
  switch (op) {
    case engine::Operation::Check:
      return Operation::Check;
    case engine::Operation::Retrieve:
      return Operation::Retrieve;
    case engine::Operation::Delete:
      return Operation::Delete;
    case engine::Operation::Send:
      break;
  }
  return Operation::Send;
}

// Overwrites every label field, so nothing from the previous progress event survives.
void setLabels(TransferLabels& labels, const engine::TransferProgress& p) {
  labels.counter = p.counter;
  labels.speed = p.speed;
  labels.timeLeft = p.timeLeft;
  labels.received = p.received;
  labels.size = p.size;
}

// Removes the first row whose cells match; false when none does.
template <typename Match>
bool removeFirst(ListModel& list, Match match) {
  // Returns right after the first removal, so the loop never reads indices shifted by removeAt.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (match(list.row(i))) {
      list.removeAt(i);
      return true;
    }
  return false;
}

// A missing cell reads as an empty view, so a short row compares unequal to any non-empty text
// instead of reading past the end.
std::string_view subItem(const ListRow& row, std::size_t i) {
  return i < row.subItems.size() ? std::string_view(row.subItems[i]) : std::string_view();
}

}  // namespace

// Names the two lists and gives the junk list seven column titles: the server caption plus the six
// cells addJunkRow stores.
TransferModels::TransferModels()
    : junk("JunkList", columnNames({"Serveur", "Username", "Titre :", "De :", "Date :", "ID :", "Bytes :"})),
      receivedJournal("Journal", columnNames({"Journal"})) {}

TransferHosts::TransferHosts(Application& app, UiCallbacks& ui, TransferModels& models, Hooks hooks)
    : app_(app), ui_(ui), models_(models), hooks_(std::move(hooks)) {}

void TransferHosts::log(const std::string& text) { app_.log().AjouterLog(text); }
void TransferHosts::logOnly(const std::string& text) { app_.log().AjouterLog2(text); }
void TransferHosts::status(const std::string& text) { app_.log().setStatusText(text); }
void TransferHosts::progress(int position, int maximum) { app_.statusProgress().set(position, maximum); }

// Any icon other than Searching shows the idle tray state.
void TransferHosts::trayIcon(engine::TrayIcon icon) {
  models_.newMail.setTray(icon == engine::TrayIcon::Searching ? NewMailState::Tray::Searching
                                                              : NewMailState::Tray::Idle);
}

// TransferOperations reads these same flags in busy() and its refusals.
void TransferHosts::setRunning(engine::Operation operation, bool running) {
  app_.flags().flag(appOperation(operation)) = running;
}

void TransferHosts::inform(const std::string& caption, const std::string& text) {
  ui_.inform(caption, text, MessageIcon::Information);
}

// Records the status for failure detection first, then shows it in cell 1 of the account's summary
// row.
void TransferHosts::accountStatus(std::size_t account, const std::string& text) {
  noteAccountStatus(account, text);
  setAccountCell(account, 1, text);
}

void TransferHosts::accountSenders(std::size_t account, const std::string& text) { setAccountCell(account, 2, text); }

// An account with no summary row is skipped. The row is copied, resized to exactly three sub-items
// so cells 1 and 2 exist (extra sub-items are dropped), and written back whole through replace.
void TransferHosts::setAccountCell(std::size_t account, std::size_t cell, const std::string& text) {
  ListModel& rows = app_.tabs().accountSummary();
  if (account >= rows.size()) return;
  ListRow row = rows.row(account);
  row.subItems.resize(3);
  row.subItems[cell] = text;
  rows.replace(account, std::move(row));
}

void TransferHosts::noteAccountStatus(std::size_t account, const std::string& status) {
  auto& last = models_.lastStatus;
  // Grows on demand, so any index works: account 4 with an empty vector resizes it to 5 entries.
  if (last.size() <= account) last.resize(account + 1);
  const bool afterConnecting = last[account] == engine::texts::kConnecting;
  last[account] = status;
  // A check shows a connection error as it is, right after "Connexion en cours..."; the other
  // failures have their own texts. Success texts start with the time.
  const bool failed = status == engine::texts::kIdentificationImpossible ||
                      status == engine::texts::kNotEnoughInformation ||
                      status.starts_with(engine::texts::kUnknownError) ||
                      status.starts_with(engine::texts::kCannotConnect) ||
                      (afterConnecting && (status.empty() || status[0] < '0' || status[0] > '9'));
  // Each failing account is listed once, however many failing statuses it gets; TransferOperations
  // clears the list when a check or retrieval starts.
  auto& failures = models_.failedAccounts;
  if (failed && std::find(failures.begin(), failures.end(), account) == failures.end()) failures.push_back(account);
}

// Marks the account failed as though identification had failed, then asks for a new password.
// Every configured account with the same server and user, compared without case, gets the
// password, not just this index. The configuration is saved only when one matched, and a save
// error goes to the log instead of the caller.
void TransferHosts::askPassword(std::size_t account, const std::string& server, const std::string& user) {
  noteAccountStatus(account, std::string(engine::texts::kIdentificationImpossible));
  const auto password = ui_.askNewPassword(server, user);
  // A cancelled prompt leaves the configuration untouched.
  if (!password) return;
  bool changed = false;
  for (auto& a : app_.configuration().accounts)
    if (text::equalsIgnoreCase(a.server, server) && text::equalsIgnoreCase(a.user, user)) {
      a.password = *password;
      changed = true;
    }
  if (!changed) return;
  try {
    app_.SAVECONF();
  } catch (const std::exception& e) {
    app_.log().AjouterLog(e.what());
  }
}

void TransferHosts::clearServerListing() { app_.tabs().serverListing().clear(); }
void TransferHosts::clearJunkList() { models_.junk.clear(); }

// Blanks the senders cell of every summary row.
void TransferHosts::clearAccountSenders() {
  for (std::size_t i = 0; i < app_.tabs().accountSummary().size(); ++i) accountSenders(i, "");
}

// Collects the sender and date of every row already in the server listing and in the anti-spam
// list, so decideAtCheck can compare the header against both at the current time.
filtering::SpamVerdict TransferHosts::testSpamAtCheck(const filtering::CheckedHeader& header) {
  const filtering::SpamContext context{app_.antispam(), app_.contacts(), app_.configuration().settings.spamExtremeBlocking};
  std::vector<filtering::SenderAndDate> listed, spam;
  for (const auto& row : app_.tabs().serverListing().rows())
    listed.push_back({subItem(row, kListingSender), subItem(row, kListingDate)});
  // The anti-spam list: sender and date after the server caption.
  for (const auto& row : app_.tabs().spamList().rows()) spam.push_back({subItem(row, 0), subItem(row, 3)});
  return filtering::decideAtCheck(context, header, listed, spam, std::time(nullptr));
}

// The caption is empty, and the eight cells follow ListingColumn's order, so the kListing* indices
// find them.
void TransferHosts::addListingRow(const engine::ServerListingRow& r) {
  app_.tabs().serverListing().append(
      {"", r.icon, {r.server, r.user, r.subject, r.sender, r.dateText, r.number, r.size, r.priority}});
}

// The server is the caption, with icon -1. The cells are sender, recipients, subject, date,
// recoverable and identifier, which is why testSpamAtCheck reads cells 0 and 3. The message path
// travels with the row.
void TransferHosts::addAntispamRow(const engine::AntispamRow& r) {
  app_.tabs().spamList().append(
      {r.server, -1, {r.sender, r.recipients, r.subject, r.dateText, r.recoverable, r.identifier}, r.messagePath});
}

void TransferHosts::addJunkRow(const engine::JunkRow& r) {
  // Rows enter ticked (icon 1). With the caption at cell 0, the sender lands at cell 3, the date
  // at 4 and the size at 6, the cells TransferOperations reads back.
  models_.junk.append({r.server, 1, {r.user, r.subject, r.sender, r.dateText, r.number, r.size}});
}

void TransferHosts::showJunkAssistant() { ui_.showJunkAssistant(); }

// Does nothing when no hook was given.
void TransferHosts::startRetrievalAfterCheck() {
  if (hooks_.retrieveAfterCheck) hooks_.retrieveAfterCheck();
}

void TransferHosts::notifyNewMail(const engine::NewMailNotice& notice) {
  models_.newMail.raise(app_.configuration().settings, notice, app_.tabs().serverListing().size());
}

// Matches on the size text alone and removes only the first match. For size 2048, the first row
// whose size cell is "2048" goes, and a second message of that size stays listed.
void TransferHosts::removeListingRowOfSize(std::uint64_t size) {
  const std::string text = std::to_string(size);
  removeFirst(app_.tabs().serverListing(), [&](const ListRow& row) { return subItem(row, kListingSize) == text; });
}

void TransferHosts::transferProgress(const engine::TransferProgress& progress) {
  setLabels(models_.reception, progress);
}
void TransferHosts::clearTransfer() { models_.reception.clear(); }

// isKept and keep share the left-on-server set; keep adds a key only when it is absent.
bool TransferHosts::isKept(const std::string& key) { return app_.leftOnServer().contains(key); }
void TransferHosts::keep(const std::string& key) {
  if (!app_.leftOnServer().contains(key)) app_.leftOnServer().add(key);
}

engine::DownloadAnswer TransferHosts::askDownload(const engine::DownloadQuestion& question) {
  return ui_.askDownload(question);
}

// With no matching rule the result is default-constructed. Otherwise it carries the rule's target
// and name, marked ArchiveFolder or Folder according to the rule.
engine::RuleResult TransferHosts::askRules(const std::string& from, const std::string& subject) {
  const auto& rules = app_.rules();
  const auto index = filtering::matchRule(rules, from, subject);
  if (!index) return {};
  const auto& rule = rules[*index];
  return {rule.isArchive() ? engine::RuleResult::Kind::ArchiveFolder : engine::RuleResult::Kind::Folder, rule.target,
          rule.name};
}

// Uses the same context as the check-time test, here on the raw from, subject and size texts.
bool TransferHosts::isSpamAtRetrieval(const std::string& from, const std::string& subject, const std::string& size) {
  const filtering::SpamContext context{app_.antispam(), app_.contacts(), app_.configuration().settings.spamExtremeBlocking};
  return filtering::decideAtRetrieval(context, from, subject, size);
}

// Hands the stored message to the application with its folder, server, user and journal line,
// records the rule for the report, and appends the journal line when there is one.
void TransferHosts::registerMessage(const engine::Registration& r) {
  const engine::WrittenMessage& m = r.message;
  app_.registerStoredMessage(m.stored, {m.folder, r.server, r.user, m.journalLine});
  // The rule's name travels with the message: the rules may have been asked about the next
  // messages already.
  if (m.rule.kind != engine::RuleResult::Kind::None && !m.rule.name.empty()) models_.ruleRun.record(m.rule.name, m.basePath);
  if (!m.journalLine.empty()) models_.receivedJournal.append({m.journalLine, -1, {}});
}

void TransferHosts::outboxChanged() { app_.ChargerBOITEENVOIE(); }

// Archive filings go into the same run record as the rules recorded by registerMessage.
void TransferHosts::recordFiledInArchive(const std::string& ruleName, const std::string& basePath) {
  models_.ruleRun.record(ruleName, basePath);
}

// The record is reset after the report is taken, so the next retrieval starts empty; the report
// stays until the next call.
void TransferHosts::showFilterReport() {
  models_.ruleReports = models_.ruleRun.reports(app_.rules());
  models_.ruleRun = {};
}

// Writes through AjouterLog2 and also adds the line to the attention list.
void TransferHosts::logHighlighted(const std::string& text) {
  app_.log().AjouterLog2(text);
  app_.log().addAttention(text);
}

// Unlike removeListingRowOfSize, the size and the date must both match.
void TransferHosts::removeListingRow(std::uint64_t size, const std::string& dateText) {
  const std::string text = std::to_string(size);
  removeFirst(app_.tabs().serverListing(), [&](const ListRow& row) {
    return subItem(row, kListingSize) == text && subItem(row, kListingDate) == dateText;
  });
}

void TransferHosts::sendingProgress(const engine::TransferProgress& progress) {
  setLabels(models_.sending, progress);
}
void TransferHosts::sendingState(const std::string& text) { models_.sendingState = text; }
// Clears the labels and the state text together.
void TransferHosts::clearSending() {
  models_.sending.clear();
  models_.sendingState.clear();
}

// Adds the whole recipients text as one whitelist item unless an identical item exists; the
// comparison is exact, case included.
void TransferHosts::whitelistRecipients(const std::string& recipients) {
  auto& whitelist = app_.antispam().whitelist;
  for (const auto& item : whitelist.items())
    if (item == recipients) return;
  whitelist.append(recipients);
}

void TransferHosts::enableCheckTimer() {
  if (hooks_.checkTimerEnabled) hooks_.checkTimerEnabled();
}

// Writes the lists into the data folder; a failure is logged and not passed back to the sending
// job.
void TransferHosts::saveAntispamLists() {
  try {
    filtering::saveAntispamLists(app_.paths().dataDir, app_.antispam());
  } catch (const std::exception& e) {
    app_.log().AjouterLog(e.what());
  }
}

// Adds every line to the attention list first, then shows the attention view once.
void TransferHosts::reportFailures(const std::vector<std::string>& lines) {
  for (const auto& line : lines) app_.log().addAttention(line);
  ui_.showAttention();
}

}  // namespace plumeroc::app
