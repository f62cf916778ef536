/*
 * Implements the spam tab's commands using the application's presentation, catalogue and anti-spam
 * lists. recoverableSpam reduces the selected rows to container paths whose status cell reads
 * recoverable and which lie directly in SPAM/. spamToRecover and spamDeletion build on it.
 * recoveryRequest checks the target and each path, may whitelist senders, and returns a move
 * request for the mover task. applySpamFiltering brings the spam tab in line with the setting.
 */
#include "app/spam_recovery.h"

#include <stdexcept>

#include "app/antispam_texts.h"
#include "app/app_texts.h"
#include "store/container_summary.h"
#include "store/header_block.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::app {
namespace {

// The status column of the spam list ("Récupérable ?"), after the caption and four texts.
constexpr std::size_t kStatusColumn = 5;

// A case-insensitive prefix match, followed by a check that no '/' comes after the folder's
// prefix, so a container in a subfolder of SPAM/ is refused.
bool inSpamFolder(const Application& app, std::string_view path) {
  const std::string folder = store::messageFolder(app.paths().dataDir, store::kSpamFolder);
  return text::startsWithIgnoreCase(path, folder) && path.find('/', folder.size()) == std::string_view::npos;
}

// The catalogue's typed message, read from the container for a line when it has none yet.
std::optional<store::StoredMessage> catalogued(Application& app, const std::string& path) {
  // A message already in the catalogue is returned as it is; otherwise the container is read and
  // its message is added with the spam origin, so later lookups find it.
  MessageCatalog& catalog = app.storedMail().catalog();
  if (auto known = catalog.find(path)) return known;
  const auto summary = store::readContainerSummary(path);
  // An unreadable container yields nothing and adds no catalogue line.
  if (!summary) return std::nullopt;
  store::StoredMessage message = store::storedMessageOf(*summary, path, store::kOriginSpam);
  catalog.add(message);
  return message;
}

}  // namespace

std::vector<std::string> recoverableSpam(const Application& app, const std::vector<std::size_t>& rows) {
  const ListModel& list = app.presentation().tabs().spamList();
  std::vector<std::string> messages;
  // Rows out of range, rows without a message path, rows not marked recoverable and paths outside
  // SPAM/ are skipped silently; the order of the rows is kept.
  for (const std::size_t row : rows)
    if (row < list.size() && list.cell(row, kStatusColumn) == texts::kRecoverable &&
        !list.row(row).messagePath.empty() && inSpamFolder(app, list.row(row).messagePath))
      messages.push_back(list.row(row).messagePath);
  return messages;
}

std::optional<std::vector<std::string>> spamToRecover(Application& app, const std::vector<std::size_t>& rows) {
  auto messages = recoverableSpam(app, rows);
  if (messages.empty()) {
    app.ui().inform(texts::kNothingRecoverableCaption, texts::kNothingRecoverable, MessageIcon::Information);
    return std::nullopt;
  }
  return messages;
}

const std::vector<TransferTarget>& recoveryTargets(const Application& app) {
  return app.presentation().transferTargetTable();
}

MoveRequest recoveryRequest(Application& app, const std::string& folder, const std::vector<std::string>& messages,
                            bool whitelistSenders) {
  MoveRequest request{MoveKind::Folder, folder, {}};
  // Called only for its check: it throws for a folder without a list before any whitelist change
  // is made or any request is built.
  moveTarget(app, request);  // a folder without a list is refused before anything changes
  filtering::AntispamLists& lists = app.userData().antispam();
  bool whitened = false;
  for (const auto& path : messages) {
    // Each path is checked again here, because the caller may pass any list of paths.
    if (!inSpamFolder(app, path)) throw std::invalid_argument(std::string(texts::kNotSetAsideSpam) + path);
    const auto message = catalogued(app, path);
    if (whitelistSenders && message) {
      const std::string address = store::addressOf(message->sender);
      // Blank addresses and addresses already whitelisted (ignoring case) are skipped, so the
      // lists are saved only when something was added.
      if (!text::trim(address).empty() && !lists.whitelist.containsIgnoreCase(address)) {
        lists.whitelist.append(address);
        whitened = true;
      }
    }
    request.messages.push_back(path);
  }
  if (whitened) {
    // A failed save is logged and shown but not thrown: the request is still returned, and the
    // whitelist keeps its additions in memory.
    try {
      app.userData().saveAntispam(app.config().files(), app.log());
    } catch (const std::exception& e) {
      app.log().logAndShow(e.what());
    }
  }
  return request;
}

std::optional<MoveRequest> spamDeletion(const Application& app, const std::vector<std::size_t>& rows) {
  auto messages = recoverableSpam(app, rows);
  // Unlike spamToRecover, deletion shows no box when nothing qualifies; it just returns nothing.
  if (messages.empty()) return std::nullopt;
  return MoveRequest{MoveKind::Delete, {}, std::move(messages)};
}

void applySpamFiltering(Application& app) {
  const bool on = app.config().configuration().settings.spamFiltering;
  // When the tab already matches the setting the call does nothing, so calling it again with an
  // unchanged setting neither logs nor rebuilds anything.
  if (on == app.presentation().tabs().hasSpamTab()) return;
  ActivityLog& log = app.log();
  if (on) {
    log.setStatusText(texts::kSpamFilteringOn);
    log.setStatusText(texts::kLoadingFiles);
  } else {
    log.setStatusText(texts::kSpamFilteringOff);
  }
  app.presentation().setSpamTab(on);
  log.logOnly(on ? texts::kSpamEngineOn : texts::kSpamEngineOff);
}

}  // namespace plumeroc::app
