/*
 * Keeps an account's two RememberedMessages lists, kept and refused, and forwards loading, pruning
 * and saving to both. Whether kept messages are decided by id depends on what loading the kept
 * list reported.
 */
#include "engine/account_memory.h"

namespace plumeroc::engine {

void AccountMemory::load() {
  // The kept list's load result becomes keptById_, which keptById requires before it answers.
  keptById_ = kept_.load();
  refused_.load();
}

void AccountMemory::forgetMissing(const std::vector<net::Pop3Listing>& listing, const std::vector<net::Pop3Uid>* uids) {
  kept_.forgetMissing(listing, uids);
  refused_.forgetMissing(listing, uids);
}

void AccountMemory::refuse(const MessageMark& mark) {
  refused_.add(mark);
  // A failed write is swallowed so that the session goes on.
  try {
    refused_.save();
  } catch (const std::exception&) {
    // Not remembered: the next session refuses it again.
  }
}

std::optional<bool> AccountMemory::keptById(const MessageMark& mark) const {
  // Nothing when the ids do not decide yet or the message has no id.
  if (!keptById_ || mark.uid.empty()) return std::nullopt;
  return kept_.contains(mark);
}

void AccountMemory::keep(const MessageMark& mark) {
  if (!mark.uid.empty()) kept_.add(mark);
}

void AccountMemory::save(bool createKept) {
  kept_.save(createKept);
  refused_.save();
}

void AccountMemory::saveQuietly() noexcept {
  // Each list is saved on its own, so the failure of one does not stop the other.
  for (auto* list : {&kept_, &refused_}) {
    try {
      list->save();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace plumeroc::engine
