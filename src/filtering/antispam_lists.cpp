/*
 * Loads, saves and extends the user's anti-spam lists. loadAntispamLists reads Whitelist.ovt and
 * antispam.dat from the data directory through readListFile, parses them (lines for the whitelist,
 * marker bytes for antispam.dat) and assigns the results to the three MatchLists.
 * saveAntispamLists turns the same lists back into bytes and writes each file atomically.
 * addTypedEntry and mergeDownloadedList add entries at the front of a MatchList; the merge skips
 * lines already present, without regard to case.
 */
#include "filtering/antispam_lists.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::filtering {
namespace {

// The size limit handed to platform::readFile for both list files: 64 << 20 = 67,108,864 bytes.
constexpr std::size_t kMaxListFile = std::size_t{64} << 20;

// Nothing for a missing file. A file that is there but cannot be read throws: loading on with an
// empty list would let the next save overwrite the user's entries.
std::optional<std::string> readListFile(const std::string& path) {
  // Existence is tested first so that a missing file (no list yet) is told apart from a file whose
  // read fails, which throws.
  if (!platform::fileExists(path)) return std::nullopt;
  auto bytes = platform::readFile(path, kMaxListFile);
  if (!bytes) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + path);
  return bytes;
}

}  // namespace

bool AntispamLists::isWhitenedSize(std::string_view size) const {
  return std::find(whitenedSizes.begin(), whitenedSizes.end(), size) != whitenedSizes.end();
}

BlockedLists parseAntispamFile(std::string_view bytes) {
  BlockedLists lists;
  // Stays null until the first 0x01 or 0x02, so text read before any marker is only gathered in
  // entry and is cleared by the next marker: "ab\x01x\0" gives senders {"x"}.
  std::vector<std::string>* current = nullptr;
  std::string entry;
  for (const char ch : bytes) {
    switch (static_cast<unsigned char>(ch)) {
      case 0x01:
        current = &lists.senders;
        entry.clear();
        break;
      case 0x02:
        current = &lists.titles;
        entry.clear();
        break;
      case 0x00:
        // After a marker, each further 0x00 also pushes, so "\x01a\0\0" gives senders {"a", ""}:
        // the second 0x00 adds the empty entry left by the clear.
        if (current) current->push_back(entry);
        entry.clear();
        break;
      case 0x03:
        break;
      default:
        entry += ch;
    }
  }
  // Whatever is still in entry here had no closing 0x00 and is dropped.
  return lists;
}

// Senders always come before titles. Parsing this output gives both lists back unchanged as long
// as no entry contains one of the bytes 0x00 to 0x03.
std::string serializeAntispamFile(const std::vector<std::string>& senders, const std::vector<std::string>& titles) {
  std::string out;
  for (const auto& s : senders) {
    out += '\x01';
    out += s;
    out += '\0';
  }
  for (const auto& t : titles) {
    out += '\x02';
    out += t;
    out += '\0';
  }
  return out;
}

std::vector<std::string> parseWhitelistFile(std::string_view bytes) { return text::splitLines(bytes); }

std::string serializeWhitelistFile(const std::vector<std::string>& whitelist) { return text::joinLines(whitelist); }

void loadAntispamLists(std::string_view dataDir, AntispamLists& lists) {
  const std::string dir(dataDir);
  const auto whitelist = readListFile(dir + "Whitelist.ovt");
  const auto antispam = readListFile(dir + "antispam.dat");
  // Both files are read before any list is assigned, so a throw from either read leaves all three
  // lists as they were.
  lists.whitelist.assign(whitelist ? parseWhitelistFile(*whitelist) : std::vector<std::string>{});
  BlockedLists blocked = antispam ? parseAntispamFile(*antispam) : BlockedLists{};
  lists.blockedSenders.assign(std::move(blocked.senders));
  lists.blockedTitles.assign(std::move(blocked.titles));
}

void saveAntispamLists(std::string_view dataDir, const AntispamLists& lists) {
  const std::string dir(dataDir);
  // antispam.dat is written before Whitelist.ovt; if this write throws, the whitelist file is not
  // written at all.
  platform::writeFileAtomically(dir + "antispam.dat",
                                serializeAntispamFile(lists.blockedSenders.items(), lists.blockedTitles.items()));
  platform::writeFileAtomically(dir + "Whitelist.ovt", serializeWhitelistFile(lists.whitelist.items()));
}

bool addTypedEntry(text::MatchList& list, std::string_view typed) {
  if (text::trim(typed).empty()) return false;
  list.insertFront(std::string(typed));
  return true;
}

std::vector<std::string> mergeDownloadedList(text::MatchList& list, std::string_view fileBytes) {
  std::unordered_set<std::string> present;
  // The set holds each existing entry in the upper(i) form, so downloaded lines are compared to it
  // after toUpperCp1252.
  for (std::size_t i = 0; i < list.size(); ++i) present.insert(list.upper(i));
  std::vector<std::string> added;
  for (auto& line : text::splitLines(fileBytes)) {
    // Blank lines are skipped before the insert, so they never enter the set. Because the insert
    // also records accepted lines, a file holding "abc" and "ABC" adds only "abc".
    if (text::trim(line).empty() || !present.insert(text::toUpperCp1252(line)).second) continue;
    // Each insertFront puts the line above the ones added before it, so the file's last new line
    // ends on top, while added keeps file order.
    list.insertFront(line);
    added.push_back(std::move(line));
  }
  return added;
}

}  // namespace plumeroc::filtering
