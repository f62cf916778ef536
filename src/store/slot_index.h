#pragma once
// The index of the message database: slot numbers by the hash of their key, several slots per
// key allowed. One flat table (open addressing, linear probing, at most half full) with the whole
// hash beside each slot, so that a look-up reads one stretch of memory and compares a key only
// where the hashes agree: at start-up every container of the store is looked up once, and a
// node per slot scattered over the heap made that a chain of cache misses.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plumeroc::store {

class SlotIndex {
 public:
  void clear();
  // Room for `count` slots without growing.
  void reserve(std::size_t count);
  void insert(std::uint64_t hash, std::size_t slot);
  // Removes that slot, indexed under that hash; nothing when it is not there.
  void erase(std::uint64_t hash, std::size_t slot);
  // Calls visit(slot) for each slot indexed under the hash, in no particular order, until it
  // returns true; true when one did.
  template <typename Visit>
  bool find(std::uint64_t hash, Visit&& visit) const {
    if (cells_.empty()) return false;
    for (std::size_t at = home(hash);; at = (at + 1) & mask_) {
      const Cell& cell = cells_[at];
      if (cell.slot == kEmpty) return false;
      if (cell.hash == hash && visit(static_cast<std::size_t>(cell.slot))) return true;
    }
  }

 private:
  // A database of 4 billion lines would not fit in memory anyway.
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Cell {
    std::uint64_t hash = 0;
    std::uint32_t slot = kEmpty;
  };

  std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>((hash * kSpread) >> shift_) & mask_; }
  void rebuild(std::size_t capacity);
  void place(const Cell& cell);

  // Spreads the hash's bits over the ones that pick the cell.
  static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
  std::vector<Cell> cells_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace plumeroc::store
