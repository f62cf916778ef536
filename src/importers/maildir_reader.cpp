/*
 * Lists a Maildir's message files for import. It needs a "cur" or a "new" subdirectory, collects
 * the non-dot files of both, and returns their paths sorted by file name, so messages from the two
 * subdirectories are mixed by name rather than grouped by subdirectory.
 */
#include "importers/maildir_reader.h"

#include <algorithm>

#include "importers/importers_texts.h"
#include "platform/file_io.h"

namespace plumeroc::importers {

MaildirListing listMaildir(std::string_view folder) {
  MaildirListing listing;
  const std::string cur = platform::joinPath(folder, "cur"), fresh = platform::joinPath(folder, "new");
  if (!platform::directoryExists(cur) && !platform::directoryExists(fresh)) {
    listing.problem = std::string(texts::kNotMaildir);
    return listing;
  }
  std::vector<std::pair<std::string, std::string>> named;  // name, path
  for (const auto& sub : {fresh, cur})
    for (const auto& name : platform::listDirectory(sub)) {
      // Dot files are the mail programs' own (".mh_sequences" and the like), not messages.
      const std::string path = platform::joinPath(sub, name);
      if (name.empty() || name[0] == '.' || !platform::fileExists(path)) continue;
      named.emplace_back(name, path);
    }
  // Pairs sort by name first, and the path only breaks a tie between equal names in "new" and
  // "cur".
  std::sort(named.begin(), named.end());
  for (auto& entry : named) listing.files.push_back(std::move(entry.second));
  return listing;
}

}  // namespace plumeroc::importers
