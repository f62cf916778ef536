/*
 * Builds the texts of notification messages. replaceVariables expands %name% variables from a
 * table of names and values. notificationText fills that table from the notified message and the
 * current date and time, and the two subject builders put the identifier tag in front of the
 * receipt or read text.
 */
#include "filtering/notifications.h"

#include <ctime>

#include "filtering/filtering_texts.h"
#include "platform/date_text.h"
#include "text/case.h"

namespace plumeroc::filtering {

std::string replaceVariables(std::string_view text,
                             std::span<const std::pair<std::string_view, std::string_view>> table) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    // Only a '%' starts a lookup. Names are tried in table order and the first prefix that fits
    // wins, which is why "%datemess%" is listed before "%date%": otherwise "%datemess%" would
    // become the date followed by "mess%".
    if (text[i] == '%') {
      for (const auto& [name, value] : table) {
        // The comparison ignores case, so "%SUJET%" is replaced like "%sujet%".
        if (text::startsWithIgnoreCase(text.substr(i), name)) {
          out += value;
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    // A '%' that starts no known name, and every other character, is copied as it is, one
    // character at a time.
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string notificationText(std::string_view text, const NotifiedMessage& message, std::time_t now) {
  const std::string stamp = platform::dateText(now);
  // The first ten characters of the date text are the date; everything from the twelfth character
  // on is the time.
  const std::string date = stamp.substr(0, 10);
  const std::string time = stamp.substr(11);
  const std::pair<std::string_view, std::string_view> table[] = {
      {"%var%", message.identifier}, {"%heure%", time},           {"%datemess%", message.dateText},
      {"%date%", date},              {"%sujet%", message.subject}, {"%expediteur%", message.sender},
  };
  return replaceVariables(text, table);
}

std::string receiptNotificationSubject(std::string_view identifier, std::string_view sender) {
  // The identifier goes inside the "[ID=" tag and the sender comes last, after the receipt text.
  return std::string(texts::kIdTagStart) + std::string(identifier) + std::string(texts::kReceiptSubject) +
         std::string(sender);
}

std::string readNotificationSubject(std::string_view identifier, std::string_view sender) {
  return std::string(texts::kIdTagStart) + std::string(identifier) + std::string(texts::kReadSubject) +
         std::string(sender);
}

}  // namespace plumeroc::filtering
