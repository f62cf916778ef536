/*
 * Builds the transfer labels from the bytes received, the total size and the elapsed time, and
 * names the two lists of TransferModels.
 */
#include "app/transfer_models.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "app/transfer_event_texts.h"

namespace plumeroc::app {
namespace {

std::string text(std::string_view t) { return std::string(t); }

std::vector<std::string> columnNames(std::initializer_list<std::string_view> names) {
  std::vector<std::string> out;
  for (const auto n : names) out.emplace_back(n);
  return out;
}

}  // namespace

TransferLabels transferLabels(std::uint64_t received, std::uint64_t size, std::uint64_t elapsedMs) {
  TransferLabels p;
  p.received = received;
  p.size = size;
  p.counter = std::to_string(received) + " / " + std::to_string(size);
  // The counter is always set; the speed and time left need elapsed time.
  if (elapsedMs == 0) return p;  // nothing more while no time has passed
  // Integer division: 5000 bytes in 2000 ms gives 2, and anything under one byte per ms gives 0.
  const std::uint64_t speed = received / elapsedMs;  // bytes per millisecond: about Ko/sec
  p.speed = std::to_string(speed) + text(texts::kSpeedUnit);
  // A zero speed would divide by zero below, so only the transferring text is shown.
  if (speed == 0) {
    p.timeLeft = text(texts::kTransferring);
    return p;
  }
  // Bytes left divided by bytes per ms gives ms, then divided by 1000 gives seconds. For example,
  // 1,000,000 bytes left at speed 100 gives 10 s, or "00:00:10". Receiving more than the size
  // counts as nothing left.
  const std::uint64_t left = (size > received ? size - received : 0) / speed / 1000;  // seconds
  char hms[32];
  // Hours are not wrapped: 100 hours prints as "100:00:00".
  std::snprintf(hms, sizeof hms, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(left / 3600),
                static_cast<unsigned long long>(left / 60 % 60), static_cast<unsigned long long>(left % 60));
  p.timeLeft = text(texts::kTimeLeft) + hms;
  return p;
}

TransferModels::TransferModels()
    : junk("JunkList", columnNames({"Serveur", "Username", "Titre :", "De :", "Date :", "ID :", "Bytes :"})),
      receivedJournal("Journal", columnNames({"Journal"})) {}

}  // namespace plumeroc::app
