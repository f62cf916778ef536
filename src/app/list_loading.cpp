/*
 * Builds the message, spam and outbox lists from the files of the data folder. fill goes through a
 * folder's containers once. A container the catalogue knows gets its row from the catalogue line.
 * Any other container is read from disk, summarised and added to the catalogue, and an unreadable
 * one is reported for attention and left out. In the message list, the clean-up may take an old
 * message instead of listing it. The rows then replace the list in one step and are sorted by date
 * with the shared sort direction. Several folders are listed on two threads.
 */
#include "app/list_loading.h"

#include <algorithm>
#include <atomic>
#include <future>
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

// The caption of a message row: the priority character, "N" when the line holds none.
std::string priorityCaption(char priority) {
  return priority == '\0' ? std::string(texts::kNoPriority) : std::string(1, priority);
}

LoadCounts fill(ListLoadContext& c, ListModel& list, std::vector<std::string> paths, std::string_view origin,
                RowKind kind) {
  LoadCounts counts;
  // Clean-up during loading happens only for the message list with clean-up mode 0; in other
  // modes, and in the spam list, no message is taken here.
  const bool cleanup = kind == RowKind::Message && c.settings.cleanupMode == 0;
  // Computed once, so every row of one load shows the same load time.
  const std::string loadedOn = loadedOnText(c.now);
  std::vector<ListRow> rows;
  const auto addRow = [&](store::StoredMessage& message, std::string& containerPath) {
    // The row's identity is the path the folder gave, whatever letter case the line has.
    message.path = std::move(containerPath);
    rows.push_back(kind == RowKind::Spam ? spamRow(std::move(message), loadedOn)
                                         : messageRow(std::move(message), loadedOn));
  };
  // Moves the message, by its base path, into the clean-up folder and counts it as archived; it
  // gets no row.
  const auto take = [&](const std::string& path, const filtering::CleanupFacts& facts) {
    filtering::takeMessage(c.dataDir, store::basePathOf(path), c.settings.cleanupFolder, facts, c.now);
    ++counts.archived;
  };

  rows.reserve(paths.size());
  for (auto& path : paths) {
    // Progress advances once per path before the path is tried, so paths that are taken, corrupt
    // or failed also count.
    c.progress.step();
    try {
      if (auto message = c.catalog.findForListing(path)) {
        // A line that did not decode is gone now; the fields that could be read still make the row.
        if (cleanup) {
          // The facts come from the catalogue's date, in its text form, and its sender; when no
          // facts can be made, the message is kept.
          const auto facts =
              filtering::CleanupFacts::fromDatabaseLine(store::messageDateText(message->date), message->sender);
          if (cleanupTakes(c, facts)) {
            take(path, *facts);
            continue;
          }
        }
        addRow(*message, path);
        ++counts.fromDatabase;
        continue;
      }
      const auto summary = store::readContainerSummary(path);
      if (!summary) {
        // Left where it is for the repair; only the list leaves it out.
        c.log.addAttention(std::string(store::kCorruptMessagePrefix) + store::basePathOf(path));
        c.ui.showAttention();
        ++counts.corrupted;
        continue;
      }
      // A header without a date is never taken and is always listed.
      if (cleanup && summary->header.date) {
        const auto facts = filtering::CleanupFacts::fromHeader(*summary->header.date, summary->header.from,
                                                               summary->header.fromAddress);
        if (cleanupTakes(c, facts)) {
          take(path, facts);
          continue;
        }
      }
      store::StoredMessage message = store::storedMessageOf(*summary, path, origin);
      // Unless a damaged line of another path is indexed under this one: that line stays.
      c.catalog.add(message);
      addRow(message, path);
      ++counts.readDirectly;
    } catch (const std::exception&) {
      ++counts.failed;
      c.ui.inform(texts::kCaptionError, texts::kBadMailFile, MessageIcon::Error);
    }
  }
  // The rows replace the list in one step; the date sort then runs only if the list has a date
  // column.
  list.assign(std::move(rows));
  sortByDate(list, c.sortDirection, c.log);
  return counts;
}

}  // namespace

std::vector<std::string> folderContainers(std::string_view dataDir, std::string_view folder) {
  // A name that is not a message folder name gives no containers, and the disk is not touched.
  if (!store::isMessageFolderName(folder)) return {};
  return store::listContainers(store::messageFolder(dataDir, folder));
}

std::vector<std::vector<std::string>> folderContainers(std::string_view dataDir, const std::vector<std::string>& folders) {
  std::vector<std::vector<std::string>> listed(folders.size());
  // Each worker claims the next unclaimed index from this shared counter, so each folder is listed
  // once and its result lands at its own index.
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < folders.size(); i = next++) listed[i] = folderContainers(dataDir, folders[i]);
  };
  // With two or more folders, one helper thread works alongside the caller; get waits for the
  // helper and passes on any exception it threw.
  if (folders.size() > 1) {
    auto helper = std::async(std::launch::async, work);
    work();
    helper.get();
  } else {
    work();
  }
  return listed;
}

std::string loadedOnText(std::time_t now) {
  // The first 10 characters of the date text are taken as the date, and everything from character
  // 11 as the time; character 10 is skipped.
  const std::string when = platform::dateText(now);
  std::string s(texts::kLoadedOn);
  s += std::string_view(when).substr(0, 10);
  s += texts::kLoadedAt;
  s += std::string_view(when).substr(11);
  return s;
}

// Icon 0 is read, 1 is unread, 4 is read with attachments and 5 is unread with attachments.
int messageIcon(bool read, bool hasAttachments) { return hasAttachments ? (read ? 4 : 5) : (read ? 0 : 1); }

ListRow messageRow(store::StoredMessage m, std::string_view loadedOn) {
  ListRow row;
  row.caption = priorityCaption(m.priority);
  row.icon = messageIcon(m.read, m.hasAttachments);
  // Six columns: identifier, date text, subject, sender, recipients and load time. The fields are
  // moved out of m, which was taken by value.
  row.subItems.reserve(6);
  row.subItems.push_back(std::move(m.identifier));
  row.subItems.push_back(store::messageDateText(m.date));
  for (auto* field : {&m.subject, &m.sender, &m.recipients}) row.subItems.push_back(std::move(*field));
  row.subItems.emplace_back(loadedOn);
  row.messagePath = std::move(m.path);
  return row;
}

ListRow spamRow(store::StoredMessage m, std::string_view loadedOn) {
  ListRow row;
  row.caption = std::string(texts::kSpamCaption);
  row.icon = messageIcon(m.read, m.hasAttachments);
  // Seven columns: sender, recipients, subject, date text, the recoverable mark, identifier and
  // load time.
  row.subItems.reserve(7);
  for (auto* field : {&m.sender, &m.recipients, &m.subject}) row.subItems.push_back(std::move(*field));
  row.subItems.push_back(store::messageDateText(m.date));
  row.subItems.emplace_back(texts::kRecoverable);
  row.subItems.push_back(std::move(m.identifier));
  row.subItems.emplace_back(loadedOn);
  row.messagePath = std::move(m.path);
  return row;
}

void sortByHeaderClick(ListModel& list, std::size_t column, text::ColumnSortDirection& direction, ActivityLog& log) {
  log.setStatusText(text::kColumnsSortedStatus);
  list.sortByColumn(column, direction.click());
}

void sortByDate(ListModel& list, text::ColumnSortDirection& direction, ActivityLog& log) {
  const auto column = list.columnOf(text::kDateColumnCaption);
  if (!column) return;
  log.setStatusText(text::kColumnsSortedStatus);
  // A stable sort keeps tied rows in the order it finds them, so the first of two sorts leaves
  // no trace in the order the second one makes.
  direction.click();
  list.sortByColumn(*column, direction.click());
}

void insertByDate(ListModel& list, ListRow row, text::ColumnSortDirection& direction, ActivityLog& log) {
  const auto column = list.columnOf(text::kDateColumnCaption);
  if (!column) {
    // Without a date column, the row is simply appended at the end.
    list.append(std::move(row));
    return;
  }
  log.setStatusText(text::kColumnsSortedStatus);
  direction.click();
  list.insertSorted(std::move(row), *column, direction.click());
}

LoadCounts fillMessageList(ListLoadContext& context, ListModel& list, std::vector<std::string> containers,
                           std::string_view origin) {
  return fill(context, list, std::move(containers), origin, RowKind::Message);
}

LoadCounts fillSpamList(ListLoadContext& context, ListModel& spamList) {
  // Always reads the spam folder's containers and gives the spam origin to those read from disk.
  return fill(context, spamList, folderContainers(context.dataDir, store::kSpamFolder), store::kOriginSpam,
              RowKind::Spam);
}

void fillOutboxList(std::string_view dataDir, ListModel& outbox, std::vector<std::string>& headerPaths) {
  // headerPaths is rebuilt together with the rows, one path per row at the same index.
  headerPaths.clear();
  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  auto names = platform::listDirectory(folder);
  // Sorting the names keeps the list order independent of the order the directory listing returns.
  std::sort(names.begin(), names.end());
  std::vector<ListRow> rows;
  for (const auto& name : names) {
    // Only names longer than the header extension that end with it, in any letter case, are kept;
    // a name that is the extension alone is skipped.
    if (name.size() <= store::kHeaderExtension.size() || !text::endsWithIgnoreCase(name, store::kHeaderExtension))
      continue;
    const std::string path = folder + name;
    // Only the head of the file is read. A file that cannot be read, or whose header does not
    // parse, is skipped without notice.
    const auto head = platform::readFileHead(path, kOutboxHeaderRead);
    if (!head) continue;
    const auto header = store::parseHeaderBlock(*head);
    if (!header) continue;
    // The caption is the sender and the icon is -1; the two columns are recipient and subject.
    rows.push_back({header->from, -1, {header->to, header->subject}});
    headerPaths.push_back(path);
  }
  outbox.assign(std::move(rows));
}

}  // namespace plumeroc::app
