#pragma once
// The automatic notifications' texts: the variables of the receipt and read texts and the two
// subjects, which carry the message identifier so that a reply finds its message again.
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace plumeroc::filtering {

// Replaces each "%name%" of the table, without regard to case, in one pass from left to right:
// a value that itself holds a variable (a subject written "%date%") is left as it is.
std::string replaceVariables(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> table);

// What the notification variables stand for.
struct NotifiedMessage {
  std::string_view identifier;  // %var%
  std::string_view subject;     // %sujet%
  std::string_view sender;      // %expediteur%
  std::string_view dateText;    // %datemess%
};

// The notification text with %var%, %heure%, %date%, %sujet%, %expediteur% and %datemess%
// replaced; now gives %date% (dd/mm/yyyy) and %heure% (hh:mm:ss).
std::string notificationText(std::string_view text, const NotifiedMessage& message, std::time_t now);

// "[ID=" + identifier + "] Notification de réception pour " + sender, and the read one.
std::string receiptNotificationSubject(std::string_view identifier, std::string_view sender);
std::string readNotificationSubject(std::string_view identifier, std::string_view sender);

}  // namespace plumeroc::filtering
