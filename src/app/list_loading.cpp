#include "app/list_loading.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/app_texts.h"
#include "filtering/cleanup.h"
#include "filtering/cleanup_take.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/container_summary.h"
#include "store/header_block.h"
#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::app {
namespace {

// An outbox header file is read up to this size: its header comes first and is far shorter.
constexpr std::size_t kOutboxHeaderRead = std::size_t{1} << 20;

// The containers of a folder in name order, so that a folder lists the same way every time.
std::vector<std::string> containersInNameOrder(std::string_view folder) {
  auto paths = store::listContainers(folder);
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Whether the clean-up takes the message; a date that cannot be read cannot make it old.
bool cleanupTakes(const ListLoadContext& c, const std::optional<filtering::CleanupFacts>& facts) {
  return facts && filtering::shouldTake(c.settings, c.exemptions, c.contacts, c.storedCount, *facts, c.now);
}

enum class RowKind { Message, Spam };

LoadCounts fill(ListLoadContext& c, ListModel& list, std::string_view folder, std::string_view origin, RowKind kind) {
  LoadCounts counts;
  const bool cleanup = kind == RowKind::Message && c.settings.nettoyageUse == 0;
  const std::string loadedOn = loadedOnText(c.now);
  std::vector<ListRow> rows;
  const auto addRow = [&](const store::TVENCODE& record, const std::string& containerPath) {
    rows.push_back(kind == RowKind::Spam ? spamRow(record, loadedOn) : messageRow(record, loadedOn));
    const std::string key = PathIndex::key(record.identifier, record.date);
    if (!c.pathIndex.holds(key, containerPath)) c.pathIndex.add(key, containerPath);
  };
  const auto take = [&](const std::string& basePath, const filtering::CleanupFacts& facts) {
    filtering::takeMessage(c.dataDir, basePath, c.settings.nettoyageDossier, facts, c.now);
    ++counts.archived;
  };

  const auto paths = store::isMessageFolderName(folder)
                         ? containersInNameOrder(store::messageFolder(c.dataDir, folder))
                         : std::vector<std::string>{};
  rows.reserve(paths.size());
  for (const auto& path : paths) {
    c.progress.step();
    const std::string basePath = store::basePathOf(path);
    try {
      store::TVENCODE record;
      if (c.database.mailexistedansdatabase2(path, record)) {
        // A line marked "DANGER" is gone now; the fields that could be read still make the row.
        if (cleanup) {
          const auto facts = filtering::CleanupFacts::fromDatabaseLine(record.date, record.sender);
          if (cleanupTakes(c, facts)) {
            take(basePath, *facts);
            continue;
          }
        }
        addRow(record, path);
        ++counts.fromDatabase;
        continue;
      }
      const auto summary = store::readContainerSummary(path);
      if (!summary) {
        // Left where it is for the repair; only the list leaves it out.
        c.log.addAttention(std::string(store::kCorruptMessagePrefix) + basePath);
        c.ui.showAttention();
        ++counts.corrupted;
        continue;
      }
      if (cleanup && summary->header.date) {
        const auto facts =
            filtering::CleanupFacts::fromHeader(*summary->header.date, summary->header.from, summary->header.fromAddress);
        if (cleanupTakes(c, facts)) {
          take(basePath, facts);
          continue;
        }
      }
      record = store::databaseRecord(*summary, path, origin);
      if (!c.database.mailexistedansdatabase(path)) c.database.databaseencode(record);
      addRow(record, path);
      ++counts.readDirectly;
    } catch (const std::exception&) {
      ++counts.failed;
      c.ui.inform(texts::kCaptionError, texts::kBadMailFile, MessageIcon::Error);
    }
  }
  list.assign(std::move(rows));
  sortByDate(list, c.sortDirection, c.log);
  return counts;
}

}  // namespace

std::string loadedOnText(std::time_t now) {
  const std::string when = platform::dateText(now);
  std::string s(texts::kLoadedOn);
  s += std::string_view(when).substr(0, 10);
  s += texts::kLoadedAt;
  s += std::string_view(when).substr(11);
  return s;
}

int messageIcon(std::string_view readFlag, std::string_view attachments) {
  const bool read = readFlag == "1";
  const bool attached = attachments == "1";
  return attached ? (read ? 4 : 5) : (read ? 0 : 1);
}

ListRow messageRow(const store::TVENCODE& r, std::string_view loadedOn) {
  return {r.priority.empty() ? std::string(texts::kNoPriority) : r.priority,
          messageIcon(r.readFlag, r.attachments),
          {r.identifier, r.date, r.subject, r.sender, r.recipients, std::string(loadedOn)}};
}

ListRow spamRow(const store::TVENCODE& r, std::string_view loadedOn) {
  return {std::string(texts::kSpamCaption),
          messageIcon(r.readFlag, r.attachments),
          {r.sender, r.recipients, r.subject, r.date, std::string(texts::kRecoverable), r.identifier,
           std::string(loadedOn)}};
}

void sortByHeaderClick(ListModel& list, std::size_t column, text::ColumnSortDirection& direction, ActivityLog& log) {
  log.setStatusText(text::kColumnsSortedStatus);
  list.sortByColumn(column, direction.click());
}

void sortByDate(ListModel& list, text::ColumnSortDirection& direction, ActivityLog& log) {
  const auto column = list.columnOf(text::kDateColumnCaption);
  if (!column) return;
  sortByHeaderClick(list, *column, direction, log);
  sortByHeaderClick(list, *column, direction, log);
}

LoadCounts chargerlesmailsnormaux(ListLoadContext& context, ListModel& list, std::string_view folder,
                                  std::string_view origin) {
  return fill(context, list, folder, origin, RowKind::Message);
}

LoadCounts chargerlespam(ListLoadContext& context, ListModel& spamList) {
  return fill(context, spamList, store::kSpamFolder, store::kOriginSpam, RowKind::Spam);
}

void ChargerBOITEENVOIE(std::string_view dataDir, ListModel& outbox, std::vector<std::string>& headerPaths) {
  headerPaths.clear();
  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  auto names = platform::listDirectory(folder);
  std::sort(names.begin(), names.end());
  std::vector<ListRow> rows;
  for (const auto& name : names) {
    if (name.size() <= store::kHeaderExtension.size() || !text::endsWithIgnoreCase(name, store::kHeaderExtension))
      continue;
    const std::string path = folder + name;
    const auto head = platform::readFileHead(path, kOutboxHeaderRead);
    if (!head) continue;
    const auto header = store::parseHeaderBlock(*head);
    if (!header) continue;
    rows.push_back({header->from, -1, {header->to, header->subject}});
    headerPaths.push_back(path);
  }
  outbox.assign(std::move(rows));
}

}  // namespace plumeroc::app
