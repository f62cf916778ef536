#include "net/imap_folder_name.h"

#include <gtest/gtest.h>

namespace plumeroc::net {
namespace {

struct Case {
  std::string_view server;
  std::optional<std::string_view> text;  // cp1252; nothing: shown as the server wrote it
};

TEST(ImapFolderName, ServerNamesAndTheirTexts) {
  const Case cases[] = {
      {"INBOX", "INBOX"},
      {"&-", "&"},
      {"Caf&AOk-", "Caf\xE9"},
      {"a~b", "a~b"},
      {"Tom &- Jerry", "Tom & Jerry"},
      {"Archives/&AMk-t&AOk- 2024", "Archives/\xC9t\xE9 2024"},  // "/" kept: decoded whole or by leaf
      {"Fa&AOcAZA-e", std::nullopt},                           // 'd' in base64: not the canonical form
      {"Fa&AOc-ade", "Fa\xE7""ade"},
      {"&AOkA6Q-", "\xE9\xE9"},
      {"&IKw-", "\x80"},                                         // the euro sign, a cp1252 byte
      {"&ZeVnLIqe-", std::nullopt},                              // 日本語: no cp1252 form
      {"&2D3eAQ-", std::nullopt},                                // U+1F601 (a surrogate pair)
      {"&2D0-", std::nullopt},                                   // a lone surrogate
      {"&A-", std::nullopt},                                     // no whole unit
      {"&AOk", std::nullopt},                                    // not closed
      {"&AOl-", std::nullopt},                                   // padding bits not zero
      {"&AOkA-", std::nullopt},                                  // one character too many
      {"&AOk-&AOk-", std::nullopt},                              // two sequences back to back
      {"&AOk-&-", "\xE9&"},
      {"&AEE-", std::nullopt},                                   // 'A' must stand for itself
      {"a\xC8" "b", std::nullopt},                               // 8-bit byte on the wire
      {"a&Jjo-b", std::nullopt},                                 // ☺ has no cp1252 form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.server));
    const auto text = folderNameText(c.server);
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) {
      EXPECT_EQ(*text, *c.text);
      EXPECT_EQ(folderNameOnServer(*text), c.server);  // the same folder again
    } else {
      EXPECT_EQ(folderNameShown(c.server), c.server);
    }
    // Whatever decodes canonically comes back byte for byte.
    if (const auto units = decodeModifiedUtf7(c.server)) EXPECT_EQ(encodeModifiedUtf7(*units), c.server);
  }
}

TEST(ImapFolderName, EveryCp1252ByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string server = folderNameOnServer(all);
  EXPECT_EQ(server.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                     "abcdefghijklmnopqrstuvwxyz{|}~"),
            std::string::npos);
  EXPECT_EQ(folderNameText(server), all);
}

TEST(ImapFolderName, LeafUnderAnyDelimiter) {
  EXPECT_EQ(folderLeaf("Archives/2024", "/"), "2024");
  EXPECT_EQ(folderLeaf("INBOX.Envoy&AOk-s", "."), "Envoy&AOk-s");
  EXPECT_EQ(folderLeaf("Archives/2024", "."), "Archives/2024");
  EXPECT_EQ(folderLeaf("Archives", ""), "Archives");
}

}  // namespace
}  // namespace plumeroc::net
