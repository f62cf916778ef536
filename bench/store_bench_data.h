/*
 * Builds repeatable sample data for the store benchmarks: database records and container images
 * made from an index or a seed, so every run produces the same bytes. sampleRecord fills each
 * field of a DatabaseRecord from its index, with a few random draws. sampleMessage puts together a
 * ContainerImage from an attachment pack, HTML text from htmlText and a fixed header. Each
 * function seeds its own std::mt19937 from its argument, so calls do not depend on one another.
 */
#pragma once
// Realistic database lines and containers for the store benchmarks.
#include <cstddef>
#include <random>
#include <string>

#include "store/container.h"
#include "store/database_line.h"

namespace plumeroc::bench {

inline const char* const kAccounts[] = {"popRorangeRfrjeanRdupont", "imapRgmailRcomjdupont", "mailRfreeRfrjdupont"};

// The i-th record of a store of a few accounts: about 290 characters a line, as real ones.
inline store::DatabaseRecord sampleRecord(std::size_t i) {
  static const char* const names[] = {"Marie Lef\xE8vre", "Service client", "Jean-Pierre Martin", "Newsletter"};
  static const char* const subjects[] = {"Re: Facture n\xB0 2026-", "Votre commande a \xE9t\xE9 exp\xE9" "di\xE9" "e ",
                                         "Invitation : r\xE9union d'\xE9quipe du ", "Fwd: photos des vacances "};
  // Seeded by the index, so record i is always the same. The identifier takes the first draw and
  // the path the second; swapping them changes both.
  std::mt19937 rng(static_cast<unsigned>(i));
  store::DatabaseRecord r;
  // Two records in three are marked read: i=0 gives "0", i=1 gives "1".
  r.readFlag = (i % 3) ? "1" : "0";
  r.identifier = std::to_string(rng() % 1000000);
  char date[32];
  // The fields cycle through days 1 to 28, months 1 to 12 and years 2020 to 2026. For i=30 this
  // gives 03/07/2022 06:30:30, since 30*7 % 60 is 30.
  std::snprintf(date, sizeof date, "%02zu/%02zu/20%02zu %02zu:%02zu:%02zu", i % 28 + 1, i % 12 + 1, 20 + i % 7,
                i % 24, i % 60, (i * 7) % 60);
  r.date = date;
  const std::string name = names[i % 4];
  r.sender = name + " <contact" + std::to_string(i % 500) + "@exemple-" + std::to_string(i % 50) + ".fr>";
  r.recipients = "jean.dupont@orange.fr";
  r.subject = subjects[i % 4] + std::to_string(i);
  std::string base = std::string(date);
  // A '/' left in the date would split the file name into folders, so separators become byte \xB0.
  for (char& c : base)
    if (c == '/' || c == ':') c = '\xB0';
  r.path = std::string("/home/jean/.local/share/plumeroc/jean/") + kAccounts[i % 3] + "/" + base +
           std::to_string(rng() % 1000) + "0.pvlx";
  // Uses the same i % 3 as the path, so a record's origin always matches its folder.
  r.origin = kAccounts[i % 3];
  r.attachments = (i % 5 == 0) ? "1" : "0";
  r.priority = "3";
  r.notification = "00";
  return r;
}

// Appends random words, each followed by a space, until the text reaches size, then cuts it to
// exactly size. A size below the opening tags' length cuts into the tags.
inline std::string htmlText(std::size_t size, unsigned seed) {
  static const char* const words[] = {"Bonjour", "message", "r\xE9ponse", "votre", "commande", "du", "<br>",
                                      "cordialement", "la", "facture", "est", "jointe", "\xE0", "ce", "<p>", "merci"};
  std::mt19937 rng(seed);
  std::string s = "<html><body>";
  while (s.size() < size) {
    s += words[rng() % std::size(words)];
    s += ' ';
  }
  s.resize(size);
  return s;
}

// A stored message: `textSize` bytes of HTML and one attachment of incompressible bytes.
inline store::ContainerImage sampleMessage(std::size_t textSize, std::size_t attachmentSize, unsigned seed) {
  store::ContainerImage m;
  m.info = std::to_string(seed) + "\r\n0\r\n00\r\n";
  if (attachmentSize == 0) {
    // The pack begins with a four-character attachment count.
    m.pack = "   0";
  } else {
    std::string name = "photo.jpg";
    name.resize(100, ' ');
    const std::string size = std::to_string(attachmentSize);
    // After the count come the name padded to 100 characters and the size right-aligned in 20. For
    // 4096 bytes that is 16 spaces and then "4096".
    m.pack = "   1" + name + std::string(20 - size.size(), ' ') + size;
    std::mt19937 rng(seed);
    // Keeps only the low byte of each draw, which gives bytes that do not compress.
    for (std::size_t i = 0; i < attachmentSize; ++i) m.pack += static_cast<char>(rng() & 0xFF);
  }
  m.text = htmlText(textSize, seed);
  m.header = "From: Marie Lef\xE8vre <marie@exemple.fr>\r\nSubject: =?UTF-8?Q?R=C3=A9union_du_lundi?=\r\n"
             "To: jean.dupont@orange.fr\r\nDate: Wed, 9 Dec 2026 14:05:09 +0100\r\nX-Priority: 2\r\n\r\n";
  return m;
}

}  // namespace plumeroc::bench
