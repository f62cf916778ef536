#pragma once
// The mail accounts (confpop3.ini). An account is identified by its index in the list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

struct Account {
  std::string server;
  std::string port;      // decimal text
  std::string user;
  std::string password;  // shown as one '*' per character
  std::string sc = "Non";  // customer-service account: "Oui" / "Non"
  std::string nom = "Sans-Nom";
  std::string type = "POP3";  // "POP3" / "IMAP"
  std::string ssl = "Non";
  std::string check = "Oui";

  bool isImap() const { return type == "IMAP"; }
  // The nine fields in file order, the password masked.
  std::vector<std::string> displayFields() const;
};

using AccountList = std::vector<Account>;

// Missing file: MAX reads as 0, which gives one empty "Sans-Nom" POP3 account.
AccountList loadAccounts(std::string_view path, std::string_view key);
// Writes the file anew (no stale sections). A TYPE other than "POP3"/"IMAP" is set to "POP3"
// in the list first.
void saveAccounts(std::string_view path, std::string_view key, AccountList& accounts);

// Editing rules. Each returns the message to show when the change is refused.
std::optional<std::string_view> addAccount(AccountList& accounts, Account account);
// Server and user are kept: they name the account's folder.
std::optional<std::string_view> changeAccount(AccountList& accounts, std::size_t index, const Account& changed);
void removeAccount(AccountList& accounts, std::size_t index);

// The default port of a protocol: 110 for POP3, 143 for IMAP.
std::string_view defaultPort(bool imap);

}  // namespace plumeroc::config
