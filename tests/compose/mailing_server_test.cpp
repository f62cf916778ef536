// A mailing to a group of 50 contacts goes out through the real sending thread and Postfix: each
// contact's Dovecot mailbox receives one message, addressed to that contact alone, with its name
// filled in; the contacts of another group receive nothing.
#include <gtest/gtest.h>

#include <set>

#include "compose/mailing.h"
#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/recording_transfer.h"
#include "engine/transfer_test_support.h"
#include "platform/file_io.h"
#include "platform/main_thread.h"
#include "store/header_block.h"
#include "support/temp_dir.h"

namespace plumeroc::compose {
namespace {

using plumeroc::testing::TestServers;

// Sends one mailing through the real sending job and checks each mailbox: group members get
// exactly one personalised message and members of the other group get none.
TEST(MailingServers, EachContactOfTheGroupGetsOneMessageAddressedToItAlone) {
  const TestServers& servers = TestServers::get();
  const auto sender = servers.addUser("mailfrom");
  std::vector<TestServers::User> members, others;
  std::vector<contacts::Contact> contacts;
  // Members are added in order, so members[i] is the contact named "Client i". The two others sit
  // in a different group.
  for (int i = 0; i < 50; ++i) {
    members.push_back(servers.addUser("mailto"));
    contacts.push_back({"Client " + std::to_string(i), members.back().address, "Clients", "", "", "", ""});
  }
  for (int i = 0; i < 2; ++i) {
    others.push_back(servers.addUser("mailnot"));
    contacts.push_back({"Fournisseur", others.back().address, "Fournisseurs", "", "", "", ""});
  }
  contacts::ContactBook book;
  book.assign(std::move(contacts));
  ::plumeroc::testing::TempDir dir;
  // " clients " is trimmed and matched regardless of case against "Clients". The subject and body
  // use the name and address variables, and the last field is false, so the items are plain text.
  const MailingRequest request{" clients ", "\"Service\" <" + sender.address + ">", "Offre pour %nom%",
                               "Bonjour %nom% (%adresse%)\n", false};
  const auto result = queueMailing(request, book, dir.path());
  ASSERT_EQ(result.queued, 50u);

  // No retrieval accounts are needed; only the SMTP settings matter here.
  auto inputs = plumeroc::testing::inputsFor(dir.path(), {});
  inputs.settings.smtpServer = "localhost";
  inputs.settings.smtpPort = servers.submission;
  inputs.settings.smtpAuthentication = true;
  inputs.settings.smtpUsername = sender.name;
  inputs.settings.smtpPassword = sender.password;
  inputs.settings.smtpSsl = true;
  plumeroc::testing::RecordingTransfer host;
  {
    platform::HeadlessMainThread main;
    engine::OutboxSendingJob job(main, host, host, inputs, engine::listOutboxItems(dir.path()));
    plumeroc::testing::runUntilFinished(main, job);
  }
  EXPECT_EQ(host.all<engine::event::ItemSent>().size(), 50u);
  // Each sent item leaves the outbox.
  EXPECT_TRUE(engine::listOutboxItems(dir.path()).empty());

  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto& member = members[i];
    ASSERT_TRUE(servers.waitForMessages(member, 1)) << member.address;
    const auto files = servers.messageFiles(member);
    ASSERT_EQ(files.size(), 1u) << member.address;
    const auto header = store::parseHeaderBlock(platform::readFile(files[0]).value_or(""));
    ASSERT_TRUE(header);
    // The To header holds only that member's address and no Cc exists, so no recipient sees the
    // others.
    EXPECT_EQ(header->to, member.address);
    EXPECT_EQ(header->field("Cc"), nullptr);
    EXPECT_EQ(header->subject, "Offre pour Client " + std::to_string(i));
  }
  for (const auto& other : others) EXPECT_TRUE(servers.messageFiles(other).empty()) << other.address;
}

}  // namespace
}  // namespace plumeroc::compose
