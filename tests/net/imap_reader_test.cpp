/*
 * Checks how ImapReader parses single server responses from a MemoryChannel fed three bytes at a
 * time, so tokens and literals straddle reads. A parsed response holds a kind, tag, keyword,
 * bracketed code, text, message number and a tree of ImapValue items. Malformed or oversized input
 * must end in a NetError of a specific kind. imapSequenceSet is checked at the end.
 */
#include "net/imap_reader.h"

#include <gtest/gtest.h>

#include "net/imap_client.h"
#include "net/net_error.h"

namespace plumeroc::net {
namespace {

// Parses one response, with default limits unless a test passes smaller ones.
ImapResponse parse(const std::string& wire, ImapLimits limits = {}) {
  MemoryChannel channel(wire, 3);
  ImapReader reader(channel, limits);
  return reader.read();
}

TEST(ImapReader, StatusResponses) {
  const auto greeting = parse("* OK [CAPABILITY IMAP4rev1 STARTTLS] Dovecot ready.\r\n");
  EXPECT_EQ(greeting.kind, ImapResponse::Kind::Untagged);
  EXPECT_EQ(greeting.keyword, "OK");
  EXPECT_EQ(greeting.code, "CAPABILITY IMAP4rev1 STARTTLS");
  EXPECT_EQ(greeting.text, "Dovecot ready.");

  // The keyword is uppercased ("no" reads as "NO"), and the bracketed code is split off from the
  // text.
  const auto tagged = parse("A12 no [AUTHENTICATIONFAILED] Authentication failed.\r\n");
  EXPECT_EQ(tagged.kind, ImapResponse::Kind::Tagged);
  EXPECT_EQ(tagged.tag, "A12");
  EXPECT_EQ(tagged.keyword, "NO");
  EXPECT_EQ(tagged.text, "Authentication failed.");

  const auto more = parse("+ Ready for literal data\r\n");
  EXPECT_EQ(more.kind, ImapResponse::Kind::Continuation);
  EXPECT_EQ(more.text, "Ready for literal data");

  // A leading number fills number, and the word after it becomes the keyword.
  const auto exists = parse("* 172 EXISTS\r\n");
  EXPECT_EQ(exists.number, 172u);
  EXPECT_EQ(exists.keyword, "EXISTS");
}

TEST(ImapReader, DataResponsesWithListsStringsLiteralsAndNil) {
  // In a quoted string a backslash escapes a quote or a backslash, and 8-bit bytes pass through;
  // isAtom compares without regard to case.
  const auto list = parse("* LIST (\\HasNoChildren \\Marked) \"/\" \"Dossier \\\"cit\\\\\xE9\"\r\n");
  ASSERT_EQ(list.values.size(), 3u);
  EXPECT_EQ(list.values[0].items.size(), 2u);
  EXPECT_TRUE(list.values[0].items[1].isAtom("\\marked"));
  EXPECT_EQ(list.values[1].str(), "/");
  EXPECT_EQ(list.values[2].str(), "Dossier \"cit\\\xE9");

  const auto noDelimiter = parse("* LIST () NIL INBOX\r\n");
  EXPECT_EQ(noDelimiter.values[1].type, ImapValue::Type::Nil);
  EXPECT_TRUE(noDelimiter.values[2].isAtom("INBOX"));

  // A literal holds anything, line ends and parentheses included, and the response goes on after it.
  const auto fetch = parse("* 3 FETCH (UID 17 RFC822.HEADER {19}\r\nSubject: (x)\r\n\r\n) ) FLAGS (\\Seen))\r\n");
  EXPECT_EQ(fetch.number, 3u);
  ASSERT_EQ(fetch.values.size(), 1u);
  const auto& items = fetch.values[0].items;
  // Six items: UID, 17, RFC822.HEADER, the literal, FLAGS and the flag list.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].str(), "17");
  EXPECT_EQ(items[3].type, ImapValue::Type::String);
  EXPECT_EQ(items[3].str(), "Subject: (x)\r\n\r\n) )");
  EXPECT_EQ(items[5].items[0].str(), "\\Seen");

  // A section with brackets, blanks and a partial suffix stays one token.
  const auto section = parse("* 1 FETCH (BODY[HEADER.FIELDS (FROM DATE)]<0> {2}\r\nab)\r\n");
  EXPECT_EQ(section.values[0].items[0].str(), "BODY[HEADER.FIELDS (FROM DATE)]<0>");
  EXPECT_EQ(section.values[0].items[1].str(), "ab");

  const auto search = parse("* SEARCH 2 84 882\r\n");
  EXPECT_EQ(search.values.size(), 3u);
}

TEST(ImapReader, MalformedOrOversizedResponsesAreRefused) {
  ImapLimits small;
  // Small limits let each oversized case fail quickly.
  small.maxLiteral = 1000;
  small.maxDepth = 5;
  small.maxItems = 50;
  // Ten open parentheses pass the depth of 5, and 100 numbers pass the 50 items.
  std::string deep = "* X ";
  for (int i = 0; i < 10; ++i) deep += "(";
  std::string many = "* SEARCH";
  for (int i = 0; i < 100; ++i) many += " 1";
  struct Case {
    std::string wire;
    NetErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"* LIST (\\Noselect \"/\" x\r\n", NetErrorKind::Protocol},         // list not closed
      {"* LIST () \"/ x\r\n", NetErrorKind::Protocol},                    // quote not closed
      {"* 1 FETCH (RFC822 {5} x)\r\n", NetErrorKind::Protocol},           // literal not at the line end
      {"* 1 FETCH (RFC822 {99999999}\r\n", NetErrorKind::TooLarge},        // literal past the limit
      {"* 1 FETCH (RFC822 {10}\r\nshort", NetErrorKind::Closed},           // literal cut
      {"A1 MAYBE\r\n", NetErrorKind::Protocol},                           // no such status
      {"* OK [unclosed code\r\n", NetErrorKind::Protocol},
      {deep + "\r\n", NetErrorKind::TooLarge},
      {many + "\r\n", NetErrorKind::TooLarge},
      {"\r\n", NetErrorKind::Protocol},
  };
  // Bad syntax must give Protocol, passing a limit TooLarge, and a stream ending inside a literal
  // Closed.
  for (const auto& c : cases) {
    try {
      parse(c.wire, small);
      ADD_FAILURE() << "accepted: " << c.wire;
    } catch (const NetError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.wire;
    }
  }
}

TEST(ImapSequenceSet, RangesOfConsecutiveNumbers) {
  EXPECT_EQ(imapSequenceSet({}), "");
  EXPECT_EQ(imapSequenceSet({5}), "5");
  // Numbers are sorted and duplicates merged before consecutive runs become ranges.
  EXPECT_EQ(imapSequenceSet({3, 1, 2, 5, 8, 9, 9}), "1:3,5,8:9");
}

}  // namespace
}  // namespace plumeroc::net
