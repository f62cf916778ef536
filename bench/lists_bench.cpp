// The anti-spam tests run on the main thread once per message during a check and again per
// downloaded message. With large lists (5,000 blocked senders, 5,000 blocked titles, 2,000
// whitelist entries, 2,000 contacts) one message's full test set must stay well under 1 ms. The
// message matches nothing, so every entry of every list is looked at.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "filtering/spam_tests.h"
#include "platform/date_text.h"

namespace {

using namespace plumeroc;

struct Fixture {
  filtering::AntispamLists lists;
  contacts::ContactBook book;
  std::vector<std::string> rowTexts;
  std::vector<filtering::SenderAndDate> newMessages;
  std::vector<filtering::SenderAndDate> spamList;
  std::time_t now = *platform::parseDateText("09/12/2026 12:00:00");

  Fixture() {
    std::vector<std::string> senders, titles, whitelist;
    for (int i = 0; i < 5000; ++i) {
      senders.push_back("promo" + std::to_string(i) + "@envoi-en-masse.example");
      titles.push_back("offre sp\xE9""ciale num\xE9ro " + std::to_string(i));
    }
    for (int i = 0; i < 2000; ++i)
      whitelist.push_back("ami" + std::to_string(i) + "@exemple.fr, coll\xE8gue" + std::to_string(i) + "@bureau.fr");
    lists.blockedSenders.assign(std::move(senders));
    lists.blockedTitles.assign(std::move(titles));
    lists.whitelist.assign(std::move(whitelist));
    for (int i = 0; i < 100; ++i) lists.whitenedSizes.push_back(std::to_string(1000 + i));
    std::vector<contacts::Contact> contacts(2000);
    for (int i = 0; i < 2000; ++i) {
      contacts[static_cast<std::size_t>(i)].name = "Contact " + std::to_string(i);
      contacts[static_cast<std::size_t>(i)].email = "contact" + std::to_string(i) + "@carnet.fr";
    }
    book.assign(std::move(contacts));
    // A busy check: 100 listed messages and 100 rows of the anti-spam list.
    for (int i = 0; i < 200; ++i) rowTexts.push_back("exp\xE9""diteur" + std::to_string(i) + "@ailleurs.fr");
    for (int i = 0; i < 200; ++i) {
      auto& rows = i < 100 ? newMessages : spamList;
      rows.push_back({rowTexts[static_cast<std::size_t>(i)], "09/12/2026 11:59:30"});
    }
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

constexpr const char* kSenderText = "\"Jean Dupont\" <jean.dupont@fournisseur.fr>";
constexpr const char* kAddress = "jean.dupont@fournisseur.fr";
constexpr const char* kSubject = "R\xE9union de projet jeudi prochain, ordre du jour et documents";

bool checkTime(const Fixture& f) {
  const filtering::SpamContext context{f.lists, f.book, true};
  const filtering::CheckedHeader header{kSenderText, kAddress, kSubject, f.now, "09/12/2026 12:00:00", "52311"};
  return filtering::decideAtCheck(context, header, f.newMessages, f.spamList, f.now).hit;
}

bool retrievalTime(const Fixture& f) {
  const filtering::SpamContext context{f.lists, f.book, true};
  return filtering::decideAtRetrieval(context, kSenderText, kSubject, "52311");
}

void BM_CheckTimeTests(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(checkTime(f));
}
BENCHMARK(BM_CheckTimeTests)->Unit(benchmark::kMicrosecond);

void BM_RetrievalTimeTests(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(retrievalTime(f));
}
BENCHMARK(BM_RetrievalTimeTests)->Unit(benchmark::kMicrosecond);

// Both decisions for one message: the figure to hold under 1 ms.
void BM_FullTestSetOneMessage(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(checkTime(f));
    benchmark::DoNotOptimize(retrievalTime(f));
  }
}
BENCHMARK(BM_FullTestSetOneMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
