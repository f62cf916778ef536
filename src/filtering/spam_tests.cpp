/*
 * Implements the anti-spam tests for check time and retrieval time over the blocked lists, the
 * whitelist, the contacts and the dates of recent messages. Matches against the lists use
 * upper-cased text. The burst test turns "dd/mm/yyyy hh:mm:ss" texts into seconds of the day and
 * compares rows of the same sender and day. decideAtCheck combines three tests, and
 * decideAtRetrieval combines two.
 */
#include "filtering/spam_tests.h"

#include <algorithm>

#include "filtering/filtering_texts.h"
#include "platform/date_text.h"
#include "text/case.h"

namespace plumeroc::filtering {
namespace {

// The year as the last four characters of the short date text.
int shortDateYear(std::time_t when) {
  const std::string d = platform::shortDateText(when);
  int year = 0;
  // Each of the last four characters is taken as a digit and folded left to right, so a text
  // ending in "0042" gives 42.
  for (const char c : std::string_view(d).substr(d.size() - 4)) year = year * 10 + (c - '0');
  return year;
}

bool readTwoDigits(std::string_view s, std::size_t at, int& out) {
  if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
  out = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return true;
}

// Seconds of the day of a "dd/mm/yyyy hh:mm:ss" text, or -1.
int secondsOfDay(std::string_view dateText) {
  int h = 0, m = 0, s = 0;
  // The checks use fixed positions: a blank at 10, colons at 13 and 16, and two digits each at 11,
  // 14 and 17. A text with "10:20:30" there gives 36000 + 1200 + 30 = 37230.
  if (dateText.size() < 19 || dateText[10] != ' ' || dateText[13] != ':' || dateText[16] != ':' ||
      !readTwoDigits(dateText, 11, h) || !readTwoDigits(dateText, 14, m) || !readTwoDigits(dateText, 17, s))
    return -1;
  return h * 3600 + m * 60 + s;
}

bool burstIn(std::span<const SenderAndDate> rows, std::string_view sender, std::string_view day, int seconds,
             int minGap) {
  return std::any_of(rows.begin(), rows.end(), [&](const SenderAndDate& row) {
    // The sender must match exactly, case included, and the day is the first ten characters.
    if (row.sender != sender || row.dateText.substr(0, 10) != day) return false;
    const int rowSeconds = secondsOfDay(row.dateText);
    if (rowSeconds < 0) return false;
    const int gap = seconds - rowSeconds;
    // gap counts the seconds the row lies before the message. With minGap 1, a row at the very
    // same second is not counted; with 0, it is.
    return gap >= minGap && gap <= 59;
  });
}

std::string withoutDoubleQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s)
    if (c != '"') out += c;
  return out;
}

}  // namespace

SpamVerdict blockedLine(const SpamContext& context, std::string_view senderText, std::string_view subject,
                        std::time_t messageDate, std::time_t now) {
  SpamVerdict v;
  if (!senderText.empty() && context.lists.blockedSenders.anyOccursIn(text::toUpperCp1252(senderText)))
    v.hit = v.marked = true;
  if (!subject.empty()) {
    if (context.lists.blockedTitles.anyOccursIn(text::toUpperCp1252(subject))) v.hit = v.marked = true;
  } else if (context.extremeBlocking) {
    // Under extreme blocking an empty subject hits without setting marked, since no blocked line
    // was found.
    v.hit = true;
  }
  // Only the year fields are compared. A message from the year before last gives a difference of 2
  // and hits; one from last year gives 1 and does not.
  if (context.extremeBlocking && shortDateYear(now) - shortDateYear(messageDate) > 1) v.hit = v.marked = true;
  if (v.hit) v.logLines.push_back(texts::kBlockedLineLog);
  return v;
}

SpamVerdict burst(std::string_view senderText, std::string_view messageDateText,
                  std::span<const SenderAndDate> newMessages, std::span<const SenderAndDate> spamList) {
  SpamVerdict v;
  const int seconds = secondsOfDay(messageDateText);
  // A date text that cannot be parsed makes the burst test miss.
  if (seconds < 0) return v;
  const std::string_view day = messageDateText.substr(0, 10);
  v.hit = burstIn(newMessages, senderText, day, seconds, 0) || burstIn(spamList, senderText, day, seconds, 1);
  if (v.hit) v.logLines = {texts::kBurstLog, texts::kSpamDetectedLog};
  return v;
}

bool trustedAtCheck(const SpamContext& context, std::string_view senderAddress, std::string_view subject,
                    std::string_view size) {
  if (!senderAddress.empty()) {
    const std::string address = text::toUpperCp1252(senderAddress);
    if (context.contacts.knowsUpperSender(address) ||
        context.lists.whitelist.anyContains(text::toUpperCp1252(subject)) ||
        context.lists.whitelist.anyContains(address))
      return true;
  }
  // The size test runs even when there is no sender address.
  return context.lists.isWhitenedSize(size);
}

bool blockedAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject) {
  if (context.lists.blockedSenders.anyOccursIn(text::toUpperCp1252(senderText))) return true;
  if (context.lists.blockedTitles.anyOccursIn(text::toUpperCp1252(subject))) return true;
  return context.extremeBlocking && !context.lists.blockedTitles.empty() && text::trim(subject).empty();
}

bool trustedAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject,
                        std::string_view size) {
  const std::string sender = text::toUpperCp1252(senderText);
  return context.contacts.knowsUpperSender(sender) ||
         context.lists.whitelist.anyOccursIn(text::toUpperCp1252(subject)) ||
         context.lists.whitelist.anyOccursIn(withoutDoubleQuotes(sender)) || context.lists.isWhitenedSize(size);
}

SpamVerdict decideAtCheck(const SpamContext& context, const CheckedHeader& header,
                          std::span<const SenderAndDate> newMessages, std::span<const SenderAndDate> spamList,
                          std::time_t now) {
  SpamVerdict line = blockedLine(context, header.senderText, header.subject, header.date, now);
  const SpamVerdict same = burst(header.senderText, header.dateText, newMessages, spamList);
  const bool trusted = trustedAtCheck(context, header.senderAddress, header.subject, header.size);
  SpamVerdict v;
  // Trust overrides both hits, but marked and the log lines are kept even for a trusted message.
  v.hit = !trusted && (line.hit || same.hit);
  v.marked = line.marked;
  v.logLines = std::move(line.logLines);
  v.logLines.insert(v.logLines.end(), same.logLines.begin(), same.logLines.end());
  return v;
}

bool decideAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject,
                       std::string_view size) {
  // The && short-circuits, so the blocked lists are consulted only when the message is not
  // trusted.
  return !trustedAtRetrieval(context, senderText, subject, size) && blockedAtRetrieval(context, senderText, subject);
}

}  // namespace plumeroc::filtering
