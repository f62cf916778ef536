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

// Whether the clean-up takes the message; a date that cannot be read cannot make it old.
bool cleanupTakes(const ListLoadContext& c, const std::optional<filtering::CleanupFacts>& facts) {
  return facts && filtering::shouldTake(c.settings, c.exemptions, c.contacts, c.storedCount, *facts, c.now);
}

enum class RowKind { Message, Spam };

LoadCounts fill(ListLoadContext& c, ListModel& list, const std::vector<std::string>& paths, std::string_view origin,
                RowKind kind) {
  LoadCounts counts;
  const bool cleanup = kind == RowKind::Message && c.settings.cleanupMode == 0;
  const std::string loadedOn = loadedOnText(c.now);
  std::vector<ListRow> rows;
  const auto addRow = [&](store::TVENCODE& record, const std::string& containerPath) {
    c.pathIndex.addUnlessHeld(PathIndex::key(record.identifier, record.date), containerPath);
    rows.push_back(kind == RowKind::Spam ? spamRow(std::move(record), loadedOn)
                                         : messageRow(std::move(record), loadedOn));
  };
  const auto take = [&](const std::string& basePath, const filtering::CleanupFacts& facts) {
    filtering::takeMessage(c.dataDir, basePath, c.settings.cleanupFolder, facts, c.now);
    ++counts.archived;
  };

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
        const auto facts = filtering::CleanupFacts::fromHeader(*summary->header.date, summary->header.from,
                                                               summary->header.fromAddress);
        if (cleanupTakes(c, facts)) {
          take(basePath, facts);
          continue;
        }
      }
      record = store::databaseRecord(*summary, path, origin);
      // A path indexed under a line of another path (a damaged line) keeps that line.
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

std::vector<std::string> folderContainers(std::string_view dataDir, std::string_view folder) {
  if (!store::isMessageFolderName(folder)) return {};
  auto paths = store::listContainers(store::messageFolder(dataDir, folder));
  std::sort(paths.begin(), paths.end());
  return paths;
}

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

ListRow messageRow(store::TVENCODE r, std::string_view loadedOn) {
  ListRow row;
  row.caption = r.priority.empty() ? std::string(texts::kNoPriority) : std::move(r.priority);
  row.icon = messageIcon(r.readFlag, r.attachments);
  row.subItems.reserve(6);
  for (auto* field : {&r.identifier, &r.date, &r.subject, &r.sender, &r.recipients})
    row.subItems.push_back(std::move(*field));
  row.subItems.emplace_back(loadedOn);
  return row;
}

ListRow spamRow(store::TVENCODE r, std::string_view loadedOn) {
  ListRow row;
  row.caption = std::string(texts::kSpamCaption);
  row.icon = messageIcon(r.readFlag, r.attachments);
  row.subItems.reserve(7);
  for (auto* field : {&r.sender, &r.recipients, &r.subject, &r.date}) row.subItems.push_back(std::move(*field));
  row.subItems.emplace_back(texts::kRecoverable);
  row.subItems.push_back(std::move(r.identifier));
  row.subItems.emplace_back(loadedOn);
  return row;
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

LoadCounts chargerlesmailsnormaux(ListLoadContext& context, ListModel& list, const std::vector<std::string>& containers,
                                  std::string_view origin) {
  return fill(context, list, containers, origin, RowKind::Message);
}

LoadCounts chargerlespam(ListLoadContext& context, ListModel& spamList) {
  return fill(context, spamList, folderContainers(context.dataDir, store::kSpamFolder), store::kOriginSpam,
              RowKind::Spam);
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
