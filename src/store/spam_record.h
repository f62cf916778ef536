#pragma once
// The record the server check keeps in SPAM/ of a spam message it deleted on the server: two
// loose files, B + ".mail" (the header the server sent, with the standard fields regenerated in
// their places) and B + ".INFO" (one line: the server's name). Nothing reads them back; they stay
// until the repair empties SPAM/.
#include <ctime>
#include <string>
#include <string_view>

#include "store/store_layout.h"

namespace plumeroc::store {

// SPAM/ + the date text through `fileNameFilter` + a random number from 0 to 999.
std::string spamRecordBasePath(std::string_view dataDir, std::string_view dateText, const RandomSource& random);

// Writes the record (creating SPAM/) and returns its base path. `now` dates a header without a
// Date line. Throws std::system_error when a file cannot be written.
std::string writeSpamRecord(std::string_view dataDir, std::string_view serverHeader, std::string_view server,
                            std::string_view dateText, const RandomSource& random, std::time_t now);

}  // namespace plumeroc::store
