#pragma once
// The address book: the program's only store of contacts. Windows, the compose window, the
// anti-spam tests, the clean-up and the web console all read or append to this one list.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/column_sort.h"

namespace plumeroc::contacts {

struct Contact {
  std::string name;
  std::string email;
  std::string group;
  std::string replyAddress;  // one of the user's sending identities
  std::string postalAddress;
  std::string telephone;
  std::string other;

  bool operator==(const Contact&) const = default;
};

// The list's columns, in display order ("Nom", "Adresse", "Groupe", ...).
inline constexpr std::size_t kColumnCount = 7;
const std::string& columnText(const Contact& contact, std::size_t column);

class ContactBook {
 public:
  const std::vector<Contact>& contacts() const { return contacts_; }
  std::size_t size() const { return contacts_.size(); }
  bool empty() const { return contacts_.empty(); }
  const Contact& operator[](std::size_t index) const { return contacts_[index]; }

  void assign(std::vector<Contact> contacts);
  void append(Contact contact);
  void replace(std::size_t index, Contact contact);
  // Removes the contacts at these indices (in any order; out-of-range ones are ignored).
  void removeAt(std::vector<std::size_t> indices);
  // A click on a column header; the file is written in the order this leaves.
  void sortByColumn(std::size_t column, const text::ColumnSortPass& pass);

  // Known sender: the upper-cased address of some contact occurs in the upper-cased sender text.
  bool knowsSender(std::string_view senderText) const;
  // The same for a sender text already upper-cased (the anti-spam tests upper-case it once).
  bool knowsUpperSender(std::string_view upperSenderText) const;

  // Recipient resolution of the compose window: the trimmed text, or the address of the first
  // contact whose trimmed name equals it without regard to case.
  std::string resolveRecipient(std::string_view typed) const;

  // The group choices of the edit page: trimmed groups in list order, empty ones and repeats
  // (without regard to case) left out.
  std::vector<std::string> groupChoices() const;

  // "Ecrire aux contacts sélectionnés": "name"<address>, ... for the selected contacts in list
  // order, without the final comma; empty when nothing is selected.
  std::string recipientsText(const std::vector<std::size_t>& selected) const;

 private:
  void rebuildIndex();

  std::vector<Contact> contacts_;
  std::vector<std::string> upperEmails_;
};

}  // namespace plumeroc::contacts
