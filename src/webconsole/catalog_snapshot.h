#pragma once
// The message catalogue's lines as they stood at one moment: copied on the main thread, then only
// read, so that the stored-mail list pages (a whole store, megabytes of HTML) are built and
// escaped on the connection threads instead of on the main thread, one request after the other.
// Each page is built once by the first request that asks for it and served again to the others
// until the catalogue changes and a new snapshot replaces this one.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/message_catalog.h"

namespace plumeroc::webconsole {

class CatalogSnapshot {
 public:
  // On the main thread. programDir: the prefix the pages name the messages below.
  CatalogSnapshot(const app::MessageCatalog& catalog, std::string programDir);
  CatalogSnapshot(const CatalogSnapshot&) = delete;
  CatalogSnapshot& operator=(const CatalogSnapshot&) = delete;

  // The bodies of the folder list (lectu.ovt) and of a folder's page (opendir.ovt), from any
  // thread. A folder no message lies in is built at each request and not kept: its page is short,
  // and keeping it would let any query grow the memory.
  std::shared_ptr<const std::string> folderListBody() const;
  std::shared_ptr<const std::string> folderBody(const std::string& folder) const;

 private:
  struct Built {
    std::once_flag once;
    std::shared_ptr<const std::string> body;
  };
  const std::set<std::string>& folders() const;

  std::string text_;                     // the lines one after the other
  std::vector<std::string_view> lines_;  // into text_
  std::string programDir_;
  mutable std::once_flag foldersOnce_;
  mutable std::set<std::string> folders_;
  mutable Built list_;
  mutable std::mutex mutex_;  // guards folderPages_ (not the building, which Built::once does)
  mutable std::map<std::string, std::shared_ptr<Built>> folderPages_;
};

}  // namespace plumeroc::webconsole
