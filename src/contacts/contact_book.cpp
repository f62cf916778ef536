/*
 * Keeps the contact list together with a parallel list of upper-cased e-mail addresses, one per
 * contact at the same index, so sender checks need not upper-case every address on each call.
 * Every method that adds, replaces, removes or reorders contacts also updates that list, either
 * one entry at a time or by rebuilding it whole. The other methods only read the contacts, to
 * resolve typed recipients, gather group choices and build a recipients line.
 */
#include "contacts/contact_book.h"

#include <algorithm>

#include "text/case.h"
#include "text/match_list.h"

namespace plumeroc::contacts {

// Column 6 and any higher number give the "other" value; the returned reference is valid only as
// long as the contact is.
const std::string& columnText(const Contact& contact, std::size_t column) {
  switch (column) {
    case 0: return contact.name;
    case 1: return contact.email;
    case 2: return contact.group;
    case 3: return contact.replyAddress;
    case 4: return contact.postalAddress;
    case 5: return contact.telephone;
    default: return contact.other;
  }
}

void ContactBook::assign(std::vector<Contact> contacts) {
  contacts_ = std::move(contacts);
  rebuildIndex();
}

void ContactBook::append(Contact contact) {
  upperEmails_.push_back(text::toUpperCp1252(contact.email));
  contacts_.push_back(std::move(contact));
}

void ContactBook::replace(std::size_t index, Contact contact) {
  if (index >= contacts_.size()) return;
  upperEmails_[index] = text::toUpperCp1252(contact.email);
  contacts_[index] = std::move(contact);
}

void ContactBook::removeAt(std::vector<std::size_t> indices) {
  // The indices are sorted and deduplicated, then erased from the highest down, so each erase
  // leaves the lower indices on the same contacts: {3, 1, 3} erases 3, then 1.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it >= contacts_.size()) continue;
    contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(*it));
    upperEmails_.erase(upperEmails_.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

void ContactBook::sortByColumn(std::size_t column, const text::ColumnSortPass& pass) {
  // The address book has no "Date :" column.
  text::sortRows(contacts_, [column](const Contact& c) -> std::string_view { return columnText(c, column); }, false,
                 pass);
  // The sort reorders contacts_ only, so the upper-cased addresses are rebuilt to match the new
  // positions.
  rebuildIndex();
}

bool ContactBook::knowsSender(std::string_view senderText) const {
  return knowsUpperSender(text::toUpperCp1252(senderText));
}

bool ContactBook::knowsUpperSender(std::string_view upperSenderText) const {
  return std::any_of(upperEmails_.begin(), upperEmails_.end(),
                     [&](const std::string& email) { return text::occursIn(email, upperSenderText); });
}

std::string ContactBook::resolveRecipient(std::string_view typed) const {
  const std::string_view wanted = text::trim(typed);
  for (const auto& c : contacts_)
    if (text::equalsIgnoreCase(text::trim(c.name), wanted)) return c.email;
  return std::string(wanted);
}

std::vector<std::string> ContactBook::groupChoices() const {
  std::vector<std::string> groups;
  for (const auto& c : contacts_) {
    const std::string_view group = text::trim(c.group);
    if (group.empty()) continue;
    // The first spelling of a group is kept: "Amis" followed by " amis " gives one choice, "Amis".
    if (std::none_of(groups.begin(), groups.end(),
                     [&](const std::string& g) { return text::equalsIgnoreCase(g, group); }))
      groups.emplace_back(group);
  }
  return groups;
}

std::string ContactBook::recipientsText(const std::vector<std::size_t>& selected) const {
  std::vector<std::size_t> order(selected);
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  std::string out;
  for (const std::size_t i : order) {
    if (i >= contacts_.size()) continue;
    out += '"' + contacts_[i].name + "\"<" + contacts_[i].email + ">,";
  }
  // Drops the comma after the last entry; a selection that is empty or wholly out of range gives
  // an empty text.
  if (!out.empty()) out.pop_back();
  return out;
}

void ContactBook::rebuildIndex() {
  upperEmails_.clear();
  upperEmails_.reserve(contacts_.size());
  for (const auto& c : contacts_) upperEmails_.push_back(text::toUpperCp1252(c.email));
}

}  // namespace plumeroc::contacts
