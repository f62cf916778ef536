#pragma once
// The server operations as the windows and the tray start them: the starters of the check, the
// retrieval, the deletion and the sending, and the tick handlers of the timers that start them
// on their own. The engine side provides them (TransferOperations); while none is attached to
// the Application's Transfers, the windows keep these commands disabled. Every method runs on the main thread; a starter that refuses
// (another operation runs) says so itself.
#include <cstddef>
#include <string>
#include <vector>

namespace plumeroc::app {

class ServerOperations {
 public:
  virtual ~ServerOperations() = default;

  // "Vérifier boîtes": the check over every account, started by hand.
  virtual void check() = 0;
  // The retrieval over every account.
  virtual void retrieveAll() = 0;
  // The retrieval of one account (its index in the account list).
  virtual void retrieveAccount(std::size_t account) = 0;
  // The selected rows of the server listing, downloaded or deleted on their servers (the
  // deletion asks first).
  virtual void retrieveSelected(const std::vector<std::size_t>& listingRows) = 0;
  virtual void deleteSelected(const std::vector<std::size_t>& listingRows) = 0;
  // The outbox, sent.
  virtual void send() = 0;
  // One outbox item (its ".mail" path), sent alone.
  virtual void sendItem(const std::string& /*mailPath*/) {}

  // The timers: automatic check ("RECOIS"), automatic sending ("ENVOIE"), and the 500 ms tick
  // that runs the queued tasks.
  virtual void onCheckTimer() = 0;
  virtual void onSendTimer() = 0;
  virtual void onConnectionTimer() = 0;
};

// The IMAP operations as the questions before the settings window and the quit see them: whether
// any runs, and the stop of them all.
class ImapActivity {
 public:
  virtual ~ImapActivity() = default;
  virtual bool idle() const = 0;
  virtual void stopAll() = 0;
};

}  // namespace plumeroc::app
