#include "webconsole/catalog_snapshot.h"

#include "webconsole/console_pages.h"

namespace plumeroc::webconsole {
namespace {

std::shared_ptr<const std::string> shared(const Page& page) { return std::make_shared<const std::string>(joined(page)); }

}  // namespace

CatalogSnapshot::CatalogSnapshot(const app::MessageCatalog& catalog, std::string programDir)
    : programDir_(std::move(programDir)) {
  // One block rather than a string per line: the main thread copies, it does not allocate per line.
  const auto lines = catalog.lines();
  std::size_t size = 0;
  for (const auto line : lines) size += line.size();
  text_.reserve(size);
  for (const auto line : lines) text_ += line;
  lines_.reserve(lines.size());
  std::size_t offset = 0;
  for (const auto line : lines) {
    lines_.push_back(std::string_view(text_).substr(offset, line.size()));
    offset += line.size();
  }
}

const std::set<std::string>& CatalogSnapshot::folders() const {
  std::call_once(foldersOnce_, [this] {
    for (const auto line : lines_)
      if (auto folder = messageFolder(line, programDir_)) folders_.insert(std::move(*folder));
  });
  return folders_;
}

std::shared_ptr<const std::string> CatalogSnapshot::folderListBody() const {
  std::call_once(list_.once, [this] { list_.body = shared(folderListPage(lines_, programDir_)); });
  return list_.body;
}

std::shared_ptr<const std::string> CatalogSnapshot::folderBody(const std::string& folder) const {
  if (!folders().contains(folder)) return shared(folderPage(lines_, programDir_, folder));
  std::shared_ptr<Built> built;
  {
    std::lock_guard lock(mutex_);
    auto& slot = folderPages_[folder];
    if (!slot) slot = std::make_shared<Built>();
    built = slot;
  }
  // The first request builds the page; the others for that folder wait for it rather than build it again.
  std::call_once(built->once, [&] { built->body = shared(folderPage(lines_, programDir_, folder)); });
  return built->body;
}

}  // namespace plumeroc::webconsole
