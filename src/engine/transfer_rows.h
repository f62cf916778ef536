#pragma once
// What the transfer threads hand to the application core: the rows they add to its lists, the
// facts they read from a server's header, the texts of the transfer labels, and a stored message
// with where it came from. Plain values; the core turns them into list items.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/writer_host.h"
#include "net/message_lines.h"

namespace plumeroc::engine {

// A row of the server listing ("Mail(s) sur les serveurs").
struct ServerListingRow {
  int icon = 0;  // 0 normal, 4 above 1000000 bytes; 1 and 5 when it hit a blocked line but was trusted
  std::string server, user, subject, sender, dateText;
  std::string number;    // the message number on the server
  std::string size;      // bytes, decimal
  std::string priority;  // "1" to "5"
};

// A row of the junk assistant's list, ticked when added.
struct JunkRow {
  std::string server, user, subject, sender, dateText, number, size;
};

// A row of the anti-spam list.
struct AntispamRow {
  std::string server, sender, recipients, subject, dateText;
  std::string recoverable;  // "Récupérable" or "Impossible de récupérer"
  std::string identifier;   // or "Aucun"
  std::string messagePath = {};  // the container of a message set aside in the spam folder; else empty
};

// A message the retrieval stored, with the account it came from: for the catalogue, the list of
// its folder, the new messages list and the journal list of received messages.
struct Registration {
  WrittenMessage message;
  std::string server, user;
};

// What the check, the retrieval and the deletion read from a message's header (TOP n 0).
struct HeaderFacts {
  bool readable = true;  // false: a placeholder stands in for a header that could not be read
  std::string from;         // decoded sender text
  std::string fromAddress;  // the address alone
  std::string to;
  std::string subject;
  std::time_t date = 0;
  std::string dateText;  // "dd/mm/yyyy hh:mm:ss"
  int priority = 3;
};

// The facts of the header lines a server sent. A header that was not fetched or holds no field
// gives the placeholder of an unreadable message, dated now; a header without a readable Date is
// dated at the epoch, so that the check, the retrieval and the deletion give it the same date text.
HeaderFacts readHeaderFacts(const net::MessageLines& lines, bool fetched, std::time_t now);

// The message's key in the list of messages left on the server.
std::string keepKey(const HeaderFacts& facts, std::uint64_t size);

// The labels of a transfer: received + " / " + size, the speed in "Ko/sec" and the time left.
struct TransferProgress {
  std::uint64_t received = 0;
  std::uint64_t size = 0;
  std::string counter;
  std::string speed;      // empty while no time has passed
  std::string timeLeft;   // "Transfert du mail - Tps restant : hh:nn:ss", or "Transfert du mail"
};
TransferProgress transferProgress(std::uint64_t received, std::uint64_t size, std::uint64_t elapsedMs);

// "hh:mm:ss" of a moment, local time (the status columns' current time).
std::string timeText(std::time_t when);

// What a check found, for the notifications raised at its end.
struct NewMailNotice {
  std::size_t total = 0;   // messages on the servers
  std::size_t listed = 0;  // rows of the server listing
  std::string senders;     // " , " + sender for each listed message
  std::string subjects;    // " , " + subject
  std::string spam;        // server + " + " + sender + " " for each spam deleted on a server
  std::string balloonTitle;  // "Vous avez des nouveaux messages !"
  std::string balloonText;   // "Vous avez " + listed + " messages sur le serveur !"
};

}  // namespace plumeroc::engine
