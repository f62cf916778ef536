/*
 * Tests `readServerHeader`, which turns a header fetched from the server, or no header at all,
 * into the facts used for the left-on-server key. These facts are the decoded sender and its
 * address, the priority, the subject and the date text. An unreadable header gets a placeholder
 * subject, a placeholder sender, and a date text taken from the fallback moment.
 */
#include "store/server_header.h"

#include <gtest/gtest.h>

#include "platform/date_text.h"
#include "store/left_on_server.h"

namespace plumeroc::store {
namespace {

TEST(ServerHeader, FactsAndTheirPlaceholder) {
  const auto facts = readServerHeader(
      "From: =?ISO-8859-1?Q?Andr=E9?= <andre@example.org>\r\nTo: x@y.z\r\nSubject: Essai\r\n"
      "Date: Tue, 13 May 2025 08:00:00 +0000\r\nX-Priority: 2\r\n\r\n",
      100);
  EXPECT_TRUE(facts.readable);
  EXPECT_EQ(facts.from, "Andr\xE9 <andre@example.org>");
  EXPECT_EQ(facts.fromAddress, "andre@example.org");
  EXPECT_EQ(facts.priority, 2);
  // 1747123200 is the moment of the header's Date field, "Tue, 13 May 2025 08:00:00 +0000".
  EXPECT_EQ(facts.dateText, platform::dateText(1747123200));
  EXPECT_EQ(leftOnServerKey(facts.dateText, facts.subject, 1234), facts.dateText + "Essai1234");

  // Without a Date the check, the retrieval and the deletion must agree on the date text.
  EXPECT_EQ(readServerHeader("Subject: sans date\r\n\r\n", 100).dateText, platform::dateText(0));
  // With no header at all, the fallback moment supplies the date text.
  const auto unreadable = readServerHeader(std::nullopt, 1747123200);
  EXPECT_FALSE(unreadable.readable);
  EXPECT_EQ(unreadable.dateText, platform::dateText(1747123200));
  EXPECT_EQ(unreadable.subject, "Mail mal cod\xE9 -> vous pouvez quand m\xEAme le t\xE9l\xE9""charger !");
  EXPECT_EQ(unreadable.from, "expediteur.inconnu@plumeroc.invalid");
  // Text with no header field in it counts as unreadable.
  EXPECT_FALSE(readServerHeader("pas un en-tete\r\n\r\n", 5).readable);
}

}  // namespace
}  // namespace plumeroc::store
