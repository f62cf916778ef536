/*
 * Keeps the list of messages left on the server as lines in file order, each also held in a
 * case-ignoring multiset so that contains() needs no scan. load() replaces both from a file's text
 * and drops lines whose leading date is missing or too far from today; add() appends a key only
 * when it is absent. serialize() and saveFile() write the lines back.
 */
#include "store/left_on_server.h"

#include "platform/date_text.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::store {
namespace {

// Inclusive on both sides: a date 30 days from today is kept, one 31 days away is dropped.
constexpr long kKeepDays = 30;

// Day number of the local calendar day of a moment.
long dayNumber(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  // Days since 1970-01-01 of the civil date (proleptic Gregorian).
  long y = tm.tm_year + 1900;
  const long m = tm.tm_mon + 1;
  // Counting the year from March puts February, and its leap day, at the year's end. Check with
  // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, giving 584388 + 134685 + 92 - 3 + 306 -
  // 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + tm.tm_mday - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

}  // namespace

// The three parts are joined with no separator.
std::string leftOnServerKey(std::string_view dateText, std::string_view subject, std::uint64_t size) {
  return std::string(dateText) + std::string(subject) + std::to_string(size);
}

std::size_t LeftOnServerList::load(std::string_view content, std::time_t now) {
  const long today = dayNumber(now);
  std::size_t dropped = 0;
  lines_.clear();
  for (auto& line : text::splitLines(content)) {
    const auto date = platform::parseDateText(std::string_view(line).substr(0, 10));
    // A negative age means a date later than today; it is kept within the same 30 days.
    const long age = date ? today - dayNumber(*date) : 0;
    if (!date || age > kKeepDays || age < -kKeepDays) {
      ++dropped;
      continue;
    }
    lines_.push_back(std::move(line));
  }
  index_.clear();
  index_.insert(lines_.begin(), lines_.end());
  return dropped;
}

std::size_t LeftOnServerList::loadFile(std::string_view path, std::time_t now) {
  return load(platform::readFile(path).value_or(std::string()), now);
}

void LeftOnServerList::add(std::string_view key) {
  if (contains(key)) return;
  lines_.emplace_back(key);
  index_.emplace(key);
}

std::string LeftOnServerList::serialize() const { return text::joinLines(lines_); }

void LeftOnServerList::saveFile(std::string_view path) const { platform::writeFileAtomically(path, serialize()); }

}  // namespace plumeroc::store
