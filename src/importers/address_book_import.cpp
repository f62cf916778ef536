/*
 * Copies the contact rows of an address book file into the book, reporting each one as added or
 * skipped. It also finds a prefix's default address book file through that prefix's registry.
 */
#include "importers/address_book_import.h"

#include <unordered_set>

#include "importers/importers_texts.h"
#include "importers/wab_file.h"
#include "text/case.h"

namespace plumeroc::importers {

AddressBookImportReport importWabFile(const ByteSource& file, contacts::ContactBook& book) {
  AddressBookImportReport report;
  auto listing = readWabFile(file);
  report.problems = std::move(listing.problems);
  const auto keyOf = [](const contacts::Contact& c) {
    // The key is name and address upper-cased and joined by a zero byte, so "A" + "BC" and "AB" +
    // "C" stay distinct.
    return text::toUpperCp1252(c.name) + '\0' + text::toUpperCp1252(c.email);
  };
  std::unordered_set<std::string> known;
  for (const auto& c : book.contacts()) known.insert(keyOf(c));
  for (auto& row : listing.rows) {
    if (!row.isContact()) continue;
    contacts::Contact contact;
    contact.name = std::move(row.displayName);
    contact.email = std::move(row.emailAddress);
    contact.group = std::string(texts::kWabGroup);
    // The parts are joined even when empty: with all three empty, the address is two blanks.
    contact.postalAddress = row.homeStreet + ' ' + row.homePostalCode + ' ' + row.homeCity;
    contact.telephone = std::move(row.homeTelephone);
    const std::string shown = contact.name + " <" + contact.email + '>';
    // known also receives each contact added in this run, so a duplicate within the file itself is
    // skipped too.
    if (!known.insert(keyOf(contact)).second) {
      ++report.skipped;
      report.items.push_back(std::string(texts::kContactSkipped) + shown);
      continue;
    }
    book.append(std::move(contact));
    ++report.added;
    report.items.push_back(std::string(texts::kContactAdded) + shown);
  }
  return report;
}

std::optional<std::string> defaultWabFile(const WinePrefix& prefix) {
  const auto name = prefix.registry().value(
      std::string(Registry::kCurrentUser) + "\\Software\\Microsoft\\WAB\\WAB4\\Wab File Name", "");
  // A missing or empty value means there is no default file.
  if (!name || name->empty()) return std::nullopt;
  return prefix.hostPath(*name);
}

}  // namespace plumeroc::importers
