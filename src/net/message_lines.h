#pragma once
// The lines of a received message in one buffer: a 500 KB message is a few thousand lines, and
// one heap string per line made the allocator the main cost of a retrieval. The lines are stored
// end to end, without their line ends, and read back as views into the buffer (valid until the
// next change).
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plumeroc::net {

class MessageLines {
 public:
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const MessageLines* lines, std::size_t index) : lines_(lines), index_(index) {}
    std::string_view operator*() const { return (*lines_)[index_]; }
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return *this += 1; }
    Iterator operator++(int) { Iterator old = *this; ++*this; return old; }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator--(int) { Iterator old = *this; --*this; return old; }
    Iterator& operator+=(difference_type n) {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
      return *this;
    }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

   private:
    const MessageLines* lines_ = nullptr;
    std::size_t index_ = 0;
  };

  MessageLines() = default;
  MessageLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) push_back(line);
  }
  explicit MessageLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) push_back(line);
  }

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const auto [offset, length] = spans_[i];
    return std::string_view(buffer_).substr(offset, length);
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, spans_.size()}; }

  void push_back(std::string_view line) {
    spans_.emplace_back(buffer_.size(), line.size());
    buffer_.append(line);
  }
  void clear() {
    buffer_.clear();
    spans_.clear();
  }
  // Room for a message of about this many bytes on the wire (its line ends included), so that
  // the buffer does not grow step by step.
  void reserve(std::size_t bytes) {
    buffer_.reserve(bytes);
    spans_.reserve(bytes / kTypicalLineBytes);
  }
  // The text of the lines, every line followed by CR LF.
  std::string joined() const {
    std::string out;
    out.reserve(buffer_.size() + 2 * spans_.size());
    for (const std::string_view line : *this) {
      out += line;
      out += "\r\n";
    }
    return out;
  }

 private:
  static constexpr std::size_t kTypicalLineBytes = 64;
  std::string buffer_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // offset, length in buffer_
};

}  // namespace plumeroc::net
