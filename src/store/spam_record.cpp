/*
 * Builds the base path of a spam record in SPAM/ and writes its two files: a header block
 * regenerated from what the server sent, and the server name.
 */
#include "store/spam_record.h"

#include <system_error>

#include "platform/file_io.h"
#include "store/header_block.h"
#include "text/name_filters.h"

namespace plumeroc::store {

std::string spamRecordBasePath(std::string_view dataDir, std::string_view dateText, const RandomSource& random) {
  // The modulo keeps the number within 0..999, whatever random returns.
  return messageFolder(dataDir, kSpamFolder) + text::fileNameFilter(dateText) + std::to_string(random(1000) % 1000);
}

std::string writeSpamRecord(std::string_view dataDir, std::string_view serverHeader, std::string_view server,
                            std::string_view dateText, const RandomSource& random, std::time_t now) {
  HeaderBlock block;
  // A header that holds no field leaves the block empty, so generateHeaderBlock dates it with now.
  if (const auto parsed = parseHeaderBlock(serverHeader)) {
    // Each field is rewritten unfolded as "name: value"; the standard fields set below take the
    // places of their raw lines.
    for (const auto& field : parsed->fields) block.rawLines.push_back(field.name + ": " + field.value);
    block.from = parsed->from;
    block.subject = parsed->subject;
    block.to = parsed->to;
    block.date = parsed->date.value_or(0);
    block.priority = parsed->priority;
  }
  const std::string folder = messageFolder(dataDir, kSpamFolder);
  if (!platform::ensureDirectory(folder))
    throw std::system_error(std::make_error_code(std::errc::permission_denied), "cannot create " + folder);
  const std::string base = spamRecordBasePath(dataDir, dateText, random);
  // The .mail file is written before the .INFO file, and a failure of either throws.
  platform::writeFileAtomically(base + ".mail", generateHeaderBlock(block, now));
  platform::writeFileAtomically(base + ".INFO", std::string(server) + "\r\n");
  return base;
}

}  // namespace plumeroc::store
