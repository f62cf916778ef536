#pragma once
// What the transfers show beside the tabs: the junk assistant's list, the journal of received
// messages, the transfer labels and gauges, the sending state, the new-mail state, the filter
// rules' report and the accounts that failed. The transfer presenter fills them; the windows and
// the command line read them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/list_model.h"
#include "app/new_mail_notification.h"
#include "filtering/filter_rules.h"

namespace plumeroc::app {

// The labels and gauge of a transfer (reception or sending).
struct TransferLabels {
  std::string counter;   // received + " / " + size
  std::string speed;     // in "Ko/sec"; empty while no time has passed
  std::string timeLeft;  // "Transfert du mail - Tps restant : hh:nn:ss", or "Transfert du mail"
  std::uint64_t received = 0, size = 0;
  void clear() { *this = {}; }
};
TransferLabels transferLabels(std::uint64_t received, std::uint64_t size, std::uint64_t elapsedMs);

struct TransferModels {
  TransferModels();
  // The junk assistant's list: server, user, subject, sender, date, number, size; ticked rows
  // have icon 1.
  ListModel junk;
  // One line per stored message: "Recu le ... Enregistré sous ...".
  ListModel receivedJournal;
  TransferLabels reception, sending;
  std::string sendingState;
  NewMailState newMail;
  // The filter rules applied during the current retrieval, for their report.
  filtering::RuleRunRecord ruleRun;
  // The report of the last retrieval: per archive rule, the messages it moved.
  std::vector<filtering::RuleRunRecord::Report> ruleReports;
  // The accounts (indices) a run could not reach or log in to, since the last clear.
  std::vector<std::size_t> failedAccounts;
};

// The server listing's columns after the caption.
enum ListingColumn : std::size_t {
  kListingServer = 0,
  kListingUser,
  kListingSubject,
  kListingSender,
  kListingDate,
  kListingNumber,
  kListingSize,
  kListingPriority,
};

}  // namespace plumeroc::app
