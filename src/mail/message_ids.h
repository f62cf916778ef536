#pragma once
// Message identifiers: a new one for each message the program sends, and the In-Reply-To and
// References of a reply, so that other mail programs thread the conversation.
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::mail {

// The identifiers ("<...>") of a Message-ID, In-Reply-To or References value, in order. Text
// outside angle brackets (comments, garbage) is passed over; an identifier holding a blank or a
// control character, or longer than a header line may be, is not one.
std::vector<std::string> messageIdsOf(std::string_view value);

// The identifiers of a References value, blank-separated: the first and the latest ones when the
// chain is long, so that a hostile or endless thread keeps a header of reasonable size.
std::string referencesOf(std::string_view value);

// "<" + unique part + "@" + domain + ">": the unique part is the time and the random bytes (in
// hexadecimal), the domain that of the sender's address, else the host name when it can stand in
// an identifier, else "localhost".
std::string formatMessageId(std::string_view senderAddress, std::time_t now, std::span<const unsigned char> random,
                            std::string_view hostName);

// A new identifier for a message from that address: 16 bytes of the system's random source and
// this machine's host name.
std::string newMessageId(std::string_view senderAddress, std::time_t now);

// The threading fields of a reply to a message with these Message-ID and References values: the
// answered message's identifier, and its References followed by that identifier (shortened as
// referencesOf does). Empty texts for what cannot be said.
struct ReplyThreading {
  std::string inReplyTo;
  std::string references;
};
ReplyThreading replyThreading(std::string_view messageId, std::string_view references);

}  // namespace plumeroc::mail
