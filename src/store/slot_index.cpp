#include "store/slot_index.h"

#include <bit>
#include <stdexcept>

namespace plumeroc::store {

void SlotIndex::clear() {
  cells_.clear();
  mask_ = 0;
  shift_ = 64;
  size_ = 0;
}

void SlotIndex::reserve(std::size_t count) {
  if (count * 2 > cells_.size()) rebuild(count * 2);
}

void SlotIndex::rebuild(std::size_t capacity) {
  capacity = std::bit_ceil(capacity < 16 ? std::size_t{16} : capacity);
  std::vector<Cell> old(capacity);
  old.swap(cells_);
  mask_ = capacity - 1;
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
  for (const Cell& cell : old)
    if (cell.slot != kEmpty) place(cell);
}

void SlotIndex::place(const Cell& cell) {
  std::size_t at = home(cell.hash);
  while (cells_[at].slot != kEmpty) at = (at + 1) & mask_;
  cells_[at] = cell;
}

void SlotIndex::insert(std::uint64_t hash, std::size_t slot) {
  if (slot >= kEmpty) throw std::length_error("too many database lines");
  if ((size_ + 1) * 2 > cells_.size()) rebuild(cells_.size() * 2);
  place({hash, static_cast<std::uint32_t>(slot)});
  ++size_;
}

void SlotIndex::erase(std::uint64_t hash, std::size_t slot) {
  if (cells_.empty()) return;
  std::size_t hole = home(hash);
  for (;; hole = (hole + 1) & mask_) {
    if (cells_[hole].slot == kEmpty) return;
    if (cells_[hole].hash == hash && cells_[hole].slot == slot) break;
  }
  // Cells after the hole that may move back into it do, so that no probe from a cell's home to
  // the cell meets an empty one (no markers for removed cells).
  for (std::size_t next = (hole + 1) & mask_; cells_[next].slot != kEmpty; next = (next + 1) & mask_) {
    const std::size_t distanceFromHome = (next - home(cells_[next].hash)) & mask_;
    if (distanceFromHome >= ((next - hole) & mask_)) {
      cells_[hole] = cells_[next];
      hole = next;
    }
  }
  cells_[hole] = Cell{};
  --size_;
}

}  // namespace plumeroc::store
