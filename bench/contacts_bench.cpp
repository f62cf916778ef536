// The address book at 10,000 contacts: loading carnadr.dat, a column sort, and the compose
// window's lookups (its completion lines filtered by a typed piece, a name resolved to its
// address). Each should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "compose/recipients.h"
#include "contacts/contact_file.h"
#include "platform/file_io.h"
#include "text/case.h"

namespace {

using namespace plumeroc;

constexpr int kContacts = 10000;

std::vector<contacts::Contact> sampleContacts() {
  std::vector<contacts::Contact> out;
  out.reserve(kContacts);
  for (int i = 0; i < kContacts; ++i) {
    // Names in a scattered order, so that the sort has work to do.
    const int n = (i * 7919) % kContacts;
    out.push_back({"Client " + std::to_string(n) + " Dupr\xE9", "client" + std::to_string(n) + "@exemple.fr",
                   "Groupe " + std::to_string(n % 40), "moi@exemple.fr", std::to_string(n) + " rue des Lilas",
                   "01 02 03 04 05", "remarque"});
  }
  return out;
}

struct BookFile {
  BookFile() {
    path = (std::filesystem::temp_directory_path() / ("bench_carnadr_" + std::to_string(::getpid()) + ".dat")).string();
    contacts::ContactBook book;
    book.assign(sampleContacts());
    contacts::saveContactFile(path, book);
  }
  ~BookFile() { std::remove(path.c_str()); }
  std::string path;
};

void BM_LoadAddressBook(benchmark::State& state) {
  const BookFile file;
  for (auto _ : state) {
    contacts::ContactBook book;
    contacts::loadContactFile(file.path, book);
    benchmark::DoNotOptimize(book.size());
  }
}
BENCHMARK(BM_LoadAddressBook)->Unit(benchmark::kMillisecond);

void BM_SortAddressBook(benchmark::State& state) {
  contacts::ContactBook book;
  book.assign(sampleContacts());
  text::ColumnSortDirection direction;
  for (auto _ : state) book.sortByColumn(static_cast<std::size_t>(state.range(0)), direction.click());
}
BENCHMARK(BM_SortAddressBook)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The completion: the lines of every contact (made again at each change of the book), then
// those holding the typed piece, without regard to case.
void BM_CompletionLookup(benchmark::State& state) {
  contacts::ContactBook book;
  book.assign(sampleContacts());
  for (auto _ : state) {
    const auto lines = compose::contactLines(book);
    std::size_t hits = 0;
    for (const auto& line : lines) hits += text::findIgnoreCase(line, "ENT 99") != std::string::npos;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_CompletionLookup)->Unit(benchmark::kMillisecond);

// A name typed in "A" resolved when the message is queued: the last contact, the longest walk.
void BM_ResolveRecipient(benchmark::State& state) {
  contacts::ContactBook book;
  book.assign(sampleContacts());
  const std::string last = book[book.size() - 1].name;
  for (auto _ : state) benchmark::DoNotOptimize(book.resolveRecipient(last));
}
BENCHMARK(BM_ResolveRecipient)->Unit(benchmark::kMillisecond);

}  // namespace
