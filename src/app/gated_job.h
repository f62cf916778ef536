#pragma once
// A transfer worker on its own gate to the main thread. Ending it stops the worker (its connection
// is cut at once) and closes the gate, so that a step it waits for is dropped and the join cannot
// hang. A certificate its connections cannot verify is asked about through the same gate.
#include <utility>

#include "app/certificate_trust.h"
#include "app/worker_gate.h"
#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "platform/main_thread.h"

namespace plumeroc::app {

template <class Worker>
class GatedJob {
 public:
  template <class... Args>
  GatedJob(platform::MainThread& main, CertificateTrust& trust, engine::TransferEvents& events,
           engine::TransferQuestions& questions, engine::TransferInputs inputs, Args&&... args)
      : gate_(main), worker_(gate_, events, questions, askingTrust(std::move(inputs), trust), std::forward<Args>(args)...) {}
  ~GatedJob() {
    worker_.stop();
    gate_.close();
  }
  GatedJob(const GatedJob&) = delete;
  GatedJob& operator=(const GatedJob&) = delete;
  bool finished() const { return worker_.finished(); }

 private:
  engine::TransferInputs askingTrust(engine::TransferInputs inputs, CertificateTrust& trust) {
    inputs.connection.askTrust = [this, &trust](const net::CertificateError& refusal) {
      bool accepted = false;
      // A closed gate (the worker is being stopped) refuses.
      gate_.sync([&] { accepted = trust.decide(refusal); });
      return accepted;
    };
    return inputs;
  }

  WorkerGate gate_;
  Worker worker_;  // last: joined before the gate goes
};

}  // namespace plumeroc::app
