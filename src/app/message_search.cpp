#include "app/message_search.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/message_command_texts.h"
#include "platform/file_io.h"
#include "store/archive_folders.h"
#include "store/container.h"
#include "store/container_summary.h"
#include "store/database_line.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

// The origin of a database line a search adds.
constexpr std::string_view kSearchOrigin = "Add by Recherche";
// Messages looked up in the catalogue in one main-thread step.
constexpr std::size_t kBatch = 2048;

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upperAscii(c);
  return upper;
}

// `upperNeedle` is upper-cased already.
bool containsUpper(std::string_view haystack, std::string_view upperNeedle) {
  if (upperNeedle.empty()) return false;
  const auto at = std::search(haystack.begin(), haystack.end(), upperNeedle.begin(), upperNeedle.end(),
                              [](char a, char b) { return upperAscii(a) == b; });
  return at != haystack.end();
}

// The texts a hit shows and a mode compares, as views.
struct Fields {
  std::string_view sender, subject, date, identifier;
};

std::string_view comparedText(SearchMode mode, const Fields& f) {
  switch (mode) {
    case SearchMode::Author: return f.sender;
    case SearchMode::Title: return f.subject;
    case SearchMode::Date: return f.date;
    case SearchMode::Identifier: return f.identifier;
    case SearchMode::Words:
    case SearchMode::None: break;
  }
  return {};
}

Fields fieldsOfLine(std::string_view line) {
  const auto f = store::splitDatabaseLine(line);
  return {f.sender, f.subject, f.date, f.identifier};
}

// What the search needs of one message: its database line (copied into the batch's buffer) or,
// without one, what its container says.
struct Candidate {
  std::string path;
  std::size_t lineAt = 0, lineSize = 0;
  bool known = false;
  std::optional<store::StoredMessage> read;  // read from the container: a line to add
  bool hit = false;
};

void openAndCompare(Candidate& c, SearchMode mode, std::string_view upperNeedle) {
  const auto bytes = platform::readFile(c.path, store::kMaxContainerFileSize);
  if (!bytes) return;
  const auto image = store::UnpackedImage::unpack(*bytes);
  if (!image) return;
  // Line by line in the stored text: a search text holding a line break finds nothing.
  const auto wordsHit = [&] {
    return upperNeedle.find_first_of("\r\n") == std::string_view::npos && containsUpper(image->text(), upperNeedle);
  };
  // A message with its database line needs nothing else of its container.
  if (mode == SearchMode::Words && c.known) {
    c.hit = wordsHit();
    return;
  }
  const auto summary = store::summarizeImage(*image);
  if (!summary) return;
  store::StoredMessage message = store::storedMessageOf(*summary, c.path, kSearchOrigin);
  if (mode == SearchMode::Words) {
    c.hit = wordsHit();
  } else {
    const std::string date = store::messageDateText(message.date);
    c.hit = containsUpper(comparedText(mode, {message.sender, message.subject, date, message.identifier}), upperNeedle);
  }
  if (!c.known) c.read = std::move(message);
}

}  // namespace

bool searchMatches(std::string_view searched, std::string_view compared) {
  return containsUpper(compared, upperAscii(searched));
}

std::string searchCounterText(const SearchProgress& p) {
  return std::to_string(p.hits) + " mail(s) correspondant(s)   " + std::to_string(p.analysed) + " Mails analys\xE9s";
}

namespace {

// The folders searched after the archive's (paths ending with '/'): the favourites, then each
// account's folder and each user folder. Read from the configuration, on the main thread.
std::vector<std::string> foldersOutsideArchive(const Application& app) {
  const std::string& dataDir = app.paths().dataDir;
  std::vector<std::string> folders{store::messageFolder(dataDir, store::kFavoritesFolder)};
  for (const auto& account : app.config().configuration().accounts)
    folders.push_back(store::messageFolder(dataDir, text::accountFolderName(account.server, account.user)));
  for (const auto& folder : app.config().configuration().folders)
    if (store::isMessageFolderName(folder.dirName)) folders.push_back(store::messageFolder(dataDir, folder.dirName));
  return folders;
}

}  // namespace

MessageSearch::MessageSearch(Application& app, SearchMode mode, std::string text, Events events)
    : app_(app),
      mode_(mode),
      text_(std::move(text)),
      events_(std::move(events)),
      dataDir_(app.paths().dataDir),
      folders_(foldersOutsideArchive(app)),
      gate_(app.mainThread()) {
  app.log().logAndShow(texts::kLogSearchStarts);
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

MessageSearch::~MessageSearch() {
  stopping_ = true;
  thread_.request_stop();
  gate_.close();
  if (thread_.joinable()) thread_.join();
}

void MessageSearch::run(std::stop_token stop) {
  const auto stopped = [&] { return stop.stop_requested() || stopping_.load(); };
  // The archive's root, then its folders level by level, each folder read once; then the others.
  auto archive = store::listArchiveContents(dataDir_);
  std::stable_sort(archive.begin(), archive.end(),
                   [](const auto& a, const auto& b) { return a.folder.depth < b.folder.depth; });
  std::vector<std::string> paths;
  for (auto& folder : archive)
    paths.insert(paths.end(), std::make_move_iterator(folder.containers.begin()),
                 std::make_move_iterator(folder.containers.end()));
  for (const auto& folder : folders_) {
    auto containers = store::listContainers(folder);
    paths.insert(paths.end(), std::make_move_iterator(containers.begin()), std::make_move_iterator(containers.end()));
  }
  SearchProgress progress{0, paths.size(), 0};
  gate_.post([this, progress] {
    if (events_.progress) events_.progress(progress);
  });
  const std::string needle = upperAscii(text_);
  // More readers than cores: with the containers out of the page cache the readers wait on the
  // disk, and more reads in flight keep it busy (a first words search took half as long with 8).
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 8u, 16u);
  for (std::size_t start = 0; start < paths.size() && !stopped(); start += kBatch) {
    const std::size_t end = std::min(paths.size(), start + kBatch);
    std::vector<Candidate> batch(end - start);
    for (std::size_t i = start; i < end; ++i) batch[i - start].path = std::move(paths[i]);
    // The database first, on the main thread. A known message is compared there, on its line in
    // place; only the lines a hit shows are copied (for the words search, every known line: its
    // container decides).
    std::string lines;
    if (!gate_.sync([&] {
          for (auto& c : batch)
            if (const auto line = app_.storedMail().catalog().findLine(c.path)) {
              c.known = true;
              if (mode_ != SearchMode::Words) {
                c.hit = mode_ != SearchMode::None && containsUpper(comparedText(mode_, fieldsOfLine(*line)), needle);
                if (!c.hit) continue;
              }
              c.lineAt = lines.size();
              c.lineSize = line->size();
              lines += *line;
            }
        }))
      return;
    const auto lineOf = [&](const Candidate& c) { return std::string_view(lines).substr(c.lineAt, c.lineSize); };
    std::vector<std::size_t> toOpen;
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (!batch[i].known || mode_ == SearchMode::Words) toOpen.push_back(i);
    // Containers opened by every reader, each taking the next one left.
    std::atomic<std::size_t> next{0};
    const auto open = [&] {
      for (std::size_t k; !stopped() && (k = next++) < toOpen.size();)
        openAndCompare(batch[toOpen[k]], mode_ == SearchMode::None ? SearchMode::Words : mode_,
                       mode_ == SearchMode::None ? std::string_view{} : std::string_view(needle));
    };
    {
      std::vector<std::jthread> helpers;
      for (unsigned w = 1; w < workers && toOpen.size() > 16; ++w) helpers.emplace_back(open);
      open();
    }
    // Stopped half-way: the messages not reached are not counted.
    std::size_t reached = batch.size();
    if (stopped()) {
      const std::size_t opened = std::min(next.load(), toOpen.size());
      reached = opened < toOpen.size() ? toOpen[opened] : batch.size();
    }
    std::vector<SearchHit> hits;
    std::vector<store::StoredMessage> added;
    for (std::size_t i = 0; i < reached; ++i) {
      Candidate& c = batch[i];
      if (c.read && !c.known) added.push_back(*c.read);
      if (!c.hit) continue;
      if (c.known) {
        const Fields f = fieldsOfLine(lineOf(c));
        hits.push_back({std::string(f.sender), std::string(f.subject), std::string(f.date), c.path});
      } else {
        hits.push_back({c.read->sender, c.read->subject, store::messageDateText(c.read->date), c.path});
      }
    }
    progress.analysed += reached;
    progress.hits += hits.size();
    gate_.post([this, progress, hits = std::move(hits), added = std::move(added)] {
      for (const auto& message : added) app_.storedMail().catalog().add(message);
      if (!hits.empty() && events_.hits) events_.hits(hits);
      if (events_.progress) events_.progress(progress);
    });
  }
  gate_.post([this, progress] {
    app_.log().logAndShow(texts::kLogSearchEnds);
    finished_ = true;
    if (events_.done) events_.done(progress);
  });
}

std::vector<SearchHit> runSearch(Application& app, platform::HeadlessMainThread& loop, SearchMode mode,
                                 std::string text, SearchProgress* progress) {
  std::vector<SearchHit> found;
  MessageSearch::Events events;
  events.hits = [&](const std::vector<SearchHit>& hits) { found.insert(found.end(), hits.begin(), hits.end()); };
  events.done = [&](const SearchProgress& p) {
    if (progress) *progress = p;
  };
  MessageSearch search(app, mode, std::move(text), std::move(events));
  while (!search.finished()) loop.runFor(std::chrono::milliseconds(50));
  return found;
}

}  // namespace plumeroc::app
