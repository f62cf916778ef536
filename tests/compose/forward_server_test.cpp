// A forwarded message goes out through the real sending thread and Postfix unchanged: retrieved
// again from Dovecot it has the "TR : " subject, the body and the original attachments' bytes.
#include <gtest/gtest.h>

#include "compose/forward.h"
#include "engine/recording_transfer.h"
#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval.h"
#include "engine/transfer_test_support.h"
#include "platform/main_thread.h"
#include "reading/reading_fixture.h"
#include "store/container.h"

namespace plumeroc::compose {
namespace {

using plumeroc::testing::TestServers;

// Builds a job of the given type on a headless main thread, passing the recording host for two of
// its constructor roles, and pumps the thread until the job ends. The main thread is declared
// first, so it outlives the worker.
template <class Job, class... Args>
void runToEnd(plumeroc::testing::RecordingTransfer& host, engine::TransferInputs inputs, Args&&... args) {
  platform::HeadlessMainThread main;
  Job worker(main, host, host, std::move(inputs), std::forward<Args>(args)...);
  plumeroc::testing::runUntilFinished(main, worker);
}

TEST(ForwardServers, TheForwardedMessageArrivesWithItsAttachments) {
  const TestServers& servers = TestServers::get();
  const auto sender = servers.addUser("fwdfrom");
  const auto to = servers.addUser("fwdto");
  reading::testing::StoredSample sample;
  sample.subject = "Devis sign\xE9";
  sample.body = "<html><body><p>Le devis sign\xE9</p></body></html>";
  // The explicit length keeps the NUL and the 0xFF byte among the first 11 bytes. The 5000 extra
  // bytes make the attachment large and binary, so the test can check its bytes come through
  // sending and retrieval intact.
  const std::string pdf = std::string("%PDF-1.4\0\x01\xFF", 11) + std::string(5000, 'p');
  sample.attachments = {{"devis.pdf", pdf}};
  reading::testing::ReadingStore store;
  const std::string base = store.store("m1", sample);
  auto& app = store.start();
  // The component files must be unpacked before the ".mail" header can be read and parsed.
  ASSERT_TRUE(store::unpackComponentFiles(base));
  const auto header = store::parseHeaderBlock(*platform::readFile(base + ".mail"));
  ASSERT_TRUE(header);

  config::Configuration config = app.config().configuration();
  // The only identity is the sending user's own address, so it matches the SMTP login used below.
  config.identities = {"\"Bob\" <" + sender.address + ">"};
  // The draw function always returns 5 modulo its bound, so the item name does not depend on
  // chance.
  const auto result = writeForwardItem(base, *header, to.address, config, store.data(),
                                       [](unsigned bound) { return 5u % bound; }, std::time(nullptr));
  ASSERT_EQ(result.outcome, ForwardOutcome::Queued);

  // One POP3 account for the recipient lets the retrieval below read its mailbox. The SMTP
  // settings send as the authenticated sender over SSL on the submission port.
  auto inputs = plumeroc::testing::inputsFor(store.data(), {plumeroc::testing::accountOf(to, servers.pop3, false)});
  inputs.settings.smtpServer = "localhost";
  inputs.settings.smtpPort = servers.submission;
  inputs.settings.smtpAuthentication = true;
  inputs.settings.smtpUsername = sender.name;
  inputs.settings.smtpPassword = sender.password;
  inputs.settings.smtpSsl = true;
  plumeroc::testing::RecordingTransfer host;
  // Every item listed in the outbox is sent, and here that is only the forwarded one.
  runToEnd<engine::OutboxSendingJob>(host, inputs, engine::listOutboxItems(store.data()));
  // Waiting for delivery first keeps the retrieval from finding an empty mailbox.
  ASSERT_TRUE(servers.waitForMessages(to, 1));
  EXPECT_EQ(host.all<engine::event::ItemSent>().size(), 1u);

  runToEnd<engine::RetrievalJob>(host, inputs, engine::RetrievalRequest{});
  ASSERT_EQ(host.registered().size(), 1u);
  const auto got = host.registered()[0];
  // The retrieved subject carries the "TR : " prefix in front of the original subject.
  EXPECT_EQ(got.stored.subject, "TR : Devis sign\xE9");
  const auto stored = store::decodeContainer(*platform::readFile(got.stored.path));
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->text.find("Le devis sign\xE9"), std::string::npos) << stored->text;
  const auto entries = store::readPackDirectory(stored->pack);
  ASSERT_TRUE(entries && entries->size() == 1u);
  EXPECT_EQ((*entries)[0].name, "devis.pdf");
  // The retrieved pack's slice at the entry's offset and size must equal the original attachment
  // byte for byte.
  EXPECT_EQ(stored->pack.substr((*entries)[0].offset, (*entries)[0].size), pdf);
}

}  // namespace
}  // namespace plumeroc::compose
