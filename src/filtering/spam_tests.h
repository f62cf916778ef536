#pragma once
// The anti-spam tests. The server check asks them about a header before anything is downloaded;
// the message writer asks again about a downloaded message. They run on the main thread (the lists
// belong to it) and return their verdict with the log lines the caller writes.
#include <ctime>
#include <span>
#include <string_view>
#include <vector>

#include "contacts/contact_book.h"
#include "filtering/antispam_lists.h"

namespace plumeroc::filtering {

// What the tests read besides the message.
struct SpamContext {
  const AntispamLists& lists;
  const contacts::ContactBook& contacts;
  bool extremeBlocking = false;  // [SPAM] Blank, "Extreme Blocking by Tessaline"
};

struct SpamVerdict {
  bool hit = false;
  // The blocked line was found in the message (its icon shows it when it is listed anyway).
  bool marked = false;
  std::vector<std::string_view> logLines;
};

// A row of a list the burst test reads: its sender column and its date-text column.
struct SenderAndDate {
  std::string_view sender;
  std::string_view dateText;  // "dd/mm/yyyy hh:mm:ss"
};

// Check time, blocked line: the sender text holds a blocked sender, the subject a blocked title,
// or with Blank on the subject is empty or the message's year is more than one before today's.
SpamVerdict blockedLine(const SpamContext& context, std::string_view senderText, std::string_view subject,
                        std::time_t messageDate, std::time_t now);

// Check time, burst: a row of the new messages list with exactly this sender, the same day and a
// time 0 to 59 seconds earlier; else such a row of the anti-spam list 1 to 59 seconds earlier.
SpamVerdict burst(std::string_view senderText, std::string_view messageDateText,
                  std::span<const SenderAndDate> newMessages, std::span<const SenderAndDate> spamList);

// Check time, trust: with a sender address, the address holds a contact's address, or a whitelist
// entry holds the subject or the address; or the size is a whitened size.
bool trustedAtCheck(const SpamContext& context, std::string_view senderAddress, std::string_view subject,
                    std::string_view size);

// Retrieval time, blocked lists: the sender text holds a blocked sender, or the subject a blocked
// title; with Blank on a blank subject hits too, but only when some blocked title exists.
bool blockedAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject);

// Retrieval time, trust: the sender text holds a contact's address, the subject or the sender
// text without its double quotes holds a whitelist entry, or the size is a whitened size.
bool trustedAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject,
                        std::string_view size);

// The facts of a header at check time.
struct CheckedHeader {
  std::string_view senderText;
  std::string_view senderAddress;
  std::string_view subject;
  std::time_t date = 0;
  std::string_view dateText;
  std::string_view size;
};

// The check's decision: spam when not trusted and the blocked line or the burst hit. The three
// tests all run, in that order, and their log lines are returned.
SpamVerdict decideAtCheck(const SpamContext& context, const CheckedHeader& header,
                          std::span<const SenderAndDate> newMessages, std::span<const SenderAndDate> spamList,
                          std::time_t now);

// The message writer's decision: spam when not trusted and the blocked lists hit.
bool decideAtRetrieval(const SpamContext& context, std::string_view senderText, std::string_view subject,
                       std::string_view size);

}  // namespace plumeroc::filtering
