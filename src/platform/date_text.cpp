/*
 * Converts between a time_t and the local-time date text in both directions. dateText fills a
 * fixed template digit by digit, and shortDateText and nowDateText are built from it.
 * parseDateText checks the layout character by character before mktime turns the fields into a
 * time.
 */
#include "platform/date_text.h"

#include <cstdio>

namespace plumeroc::platform {
namespace {

// Reads exactly len digits at pos. It returns false when that span passes the end or holds a
// non-digit, so signs and spaces are refused.
bool readNumber(std::string_view s, std::size_t pos, std::size_t len, int& out) {
  if (pos + len > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::string dateText(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  const int year = tm.tm_year + 1900;
  // A year that the four-digit template cannot hold goes through snprintf instead.
  if (year < 0 || year > 9999) {
    char buf[80];  // wide enough for any int the compiler can imagine
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, year, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return buf;
  }
  // The usual case written digit by digit: a list of messages read without database.OVT makes
  // one per message.
  std::string out = "00/00/0000 00:00:00";
  // Writes the value's last digits from right to left: put(6, 2024, 4) sets positions 6 to 9 to
  // '2', '0', '2', '4'.
  const auto put = [&out](std::size_t pos, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) out[pos + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(0, tm.tm_mday, 2);
  put(3, tm.tm_mon + 1, 2);
  put(6, year, 4);
  put(11, tm.tm_hour, 2);
  put(14, tm.tm_min, 2);
  put(17, tm.tm_sec, 2);
  return out;
}

std::string shortDateText(std::time_t when) { return dateText(when).substr(0, 10); }

std::string nowDateText() { return dateText(std::time(nullptr)); }

std::optional<std::time_t> parseDateText(std::string_view text) {
  int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
  if (!readNumber(text, 0, 2, d) || text.size() < 10 || text[2] != '/' || !readNumber(text, 3, 2, m) ||
      text[5] != '/' || !readNumber(text, 6, 4, y))
    return std::nullopt;
  if (text.size() > 10) {
    if (text.size() != 19 || text[10] != ' ' || !readNumber(text, 11, 2, hh) || text[13] != ':' ||
        !readNumber(text, 14, 2, mm) || text[16] != ':' || !readNumber(text, 17, 2, ss))
      return std::nullopt;
  }
  // Seconds may reach 60 for a leap second. The time fields stay 0 when only the date was given.
  if (d < 1 || d > 31 || m < 1 || m > 12 || hh > 23 || mm > 59 || ss > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_mday = d;
  tm.tm_mon = m - 1;
  tm.tm_year = y - 1900;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_sec = ss;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime normalises out-of-range days, so 31/02/2023 comes back as 3 March; the changed tm_mday
  // is what rejects it.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d) return std::nullopt;  // 31/02 and the like
  return t;
}

}  // namespace plumeroc::platform
