#pragma once
// A Maildir folder: one message per file in its "new" and "cur" folders ("tmp" holds deliveries
// still being written and is left alone), taken in name order: the names start with the delivery
// time, so this is the order the messages came in.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::importers {

struct MaildirListing {
  std::vector<std::string> files;  // paths, in name order
  std::string problem;             // the folder is not a Maildir
};

MaildirListing listMaildir(std::string_view folder);

}  // namespace plumeroc::importers
