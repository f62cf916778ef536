/*
 * Checks the message-identifier helpers from three sides: pulling angle-bracketed identifiers out
 * of header text, building new identifiers from a sender, a time, random bytes and a host name,
 * and working out In-Reply-To and References for a reply. Each generated identifier is fed back
 * through messageIdsOf, so the two functions must agree on what a valid identifier is. The
 * threading test also uses messageIdsOf to count a long References chain.
 */
#include "mail/message_ids.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace plumeroc::mail {
namespace {

// The rows set out the extraction rules. Leading blanks, folded line ends and comments are
// skipped, and identifiers may touch. A bracket interrupted by a new "<" restarts there.
// Identifiers containing a blank, empty brackets, an unclosed bracket and a 302-character token
// are all dropped.
TEST(MessageIds, IdentifiersAreReadFromAnyHeaderValue) {
  using Ids = std::vector<std::string>;
  struct Case {
    std::string value;
    Ids ids;
  } const cases[] = {
      {"<a@b.test>", {"<a@b.test>"}},
      {"  <a@b.test> (commentaire)", {"<a@b.test>"}},
      {"<1@x.test>\r\n\t<2@x.test> <3@x.test>", {"<1@x.test>", "<2@x.test>", "<3@x.test>"}},
      {"<1@x.test><2@x.test>", {"<1@x.test>", "<2@x.test>"}},
      {"<cut <2@x.test>", {"<2@x.test>"}},
      {"<with blank@x.test> <ok@x.test>", {"<ok@x.test>"}},
      {"<> <never closed", {}},
      {"pas d'identifiant", {}},
      {"<" + std::string(300, 'x') + ">", {}},
  };
  // Streaming the input into the failure message names the row that broke.
  for (const auto& c : cases) EXPECT_EQ(messageIdsOf(c.value), c.ids) << c.value;
}

TEST(MessageIds, ANewIdentifierNamesTheSendersDomainAndIsUnique) {
  // Every expected identifier shows these four bytes as eight lowercase hex digits after the time
  // and a dot, so only the domain varies between rows.
  const std::array<unsigned char, 4> random = {0x00, 0x1f, 0xa0, 0xff};
  struct Case {
    const char* sender;
    const char* host;
    const char* id;
  } const cases[] = {
      {"jean@exemple.fr", "machine", "<1747000000.001fa0ff@exemple.fr>"},
      {"sans-domaine", "poste.maison.test", "<1747000000.001fa0ff@poste.maison.test>"},
      {"x@bad domain", "poste", "<1747000000.001fa0ff@poste>"},
      {"x@", "mauvais nom", "<1747000000.001fa0ff@localhost>"},
      {"", "", "<1747000000.001fa0ff@localhost>"},
  };
  // The domain is taken after "@" in the sender when usable, otherwise from the host name; when
  // both are empty or hold a blank, the expected result is localhost.
  for (const auto& c : cases) EXPECT_EQ(formatMessageId(c.sender, 1747000000, random, c.host), c.id) << c.sender;

  // All 1000 identifiers share the sender and the time, so their uniqueness has to come from the
  // random part.
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = newMessageId("jean@exemple.fr", 1747000000);
    // The new identifier must parse back as exactly itself.
    EXPECT_EQ(messageIdsOf(id), std::vector<std::string>{id});
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

TEST(MessageIds, AReplyThreadsOnTheAnsweredMessage) {
  struct Case {
    std::string messageId, references, inReplyTo, expectedReferences;
  } const cases[] = {
      {"<m@x.test>", "", "<m@x.test>", "<m@x.test>"},
      {"<m@x.test>", "<1@x.test>\t<2@x.test>", "<m@x.test>", "<1@x.test> <2@x.test> <m@x.test>"},
      {"<m@x.test>", "<1@x.test> <m@x.test>", "<m@x.test>", "<1@x.test> <m@x.test>"},  // not twice
      {"", "<1@x.test>", "", "<1@x.test>"},  // no identifier of its own: no In-Reply-To
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    const auto t = replyThreading(c.messageId, c.references);
    EXPECT_EQ(t.inReplyTo, c.inReplyTo) << c.messageId << c.references;
    EXPECT_EQ(t.references, c.expectedReferences) << c.messageId << c.references;
  }

  // Fifty identifiers make a chain longer than the kept maximum; the trailing blank is tolerated
  // by the parser.
  std::string longChain;
  for (int i = 0; i < 50; ++i) longChain += "<" + std::to_string(i) + "@x.test> ";
  const auto ids = messageIdsOf(replyThreading("<m@x.test>", longChain).references);
  // Of 51 candidates (50 old plus the answered one), 20 are kept: the first, then the last 18 of
  // the chain (50 - 18 = 32, so 32 to 49), then the answered message.
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), "<0@x.test>");  // the thread's first message stays
  EXPECT_EQ(ids[1], "<32@x.test>");
  EXPECT_EQ(ids.back(), "<m@x.test>");
}

}  // namespace
}  // namespace plumeroc::mail
