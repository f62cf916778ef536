#pragma once
// What a message's header on a server shows (the lines of TOP n 0) before it is downloaded: the
// check lists it, the retrieval and the deletion find a chosen message by it, and the list of
// messages left on the server keys it. A header that cannot be read gets placeholder facts, the
// same everywhere (they are part of those keys).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::store {

struct ServerHeader {
  bool readable = true;     // false: the placeholder facts stand in for a header not read
  std::string from;         // decoded sender text
  std::string fromAddress;  // the address alone
  std::string to;
  std::string subject;
  std::time_t date = 0;
  std::string dateText;  // "dd/mm/yyyy hh:mm:ss"
  int priority = 3;
};

// The facts of the header lines a server sent (nothing: not fetched). A header that holds no
// field gives the placeholder, dated now; a header without a readable Date is dated at the
// epoch, so that every job gives a message the same date text.
ServerHeader readServerHeader(std::optional<std::string_view> headerLines, std::time_t now);

}  // namespace plumeroc::store
