#pragma once
// The mail accounts (confpop3.ini). An account is identified by its index in the list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

enum class MailProtocol { Pop3, Imap };

struct Account {
  std::string server;
  std::string port;      // decimal text
  std::string user;
  std::string password;  // shown as one '*' per character
  bool customerService = false;  // its messages get the receipt and read notifications (POP3 only)
  std::string name = "Sans-Nom";
  MailProtocol protocol = MailProtocol::Pop3;
  bool secure = false;               // the server asks for TLS
  bool checkedAutomatically = true;  // the timer's checks include it and announce its new mail
  // Empty: the account logs in with its password. Otherwise the name of an OAuth2 provider (of the
  // providers file): the account signs in at that provider and logs in with an access token.
  std::string oauthProvider;

  bool usesOAuth2() const { return !oauthProvider.empty(); }

  bool isImap() const { return protocol == MailProtocol::Imap; }
  // The nine fields in file order as the file and the account list show them ("Oui"/"Non",
  // "POP3"/"IMAP"), the password masked.
  std::vector<std::string> displayFields() const;
};

using AccountList = std::vector<Account>;

// Missing file: MAX reads as 0, which gives one empty "Sans-Nom" POP3 account. A flag is set
// when its value is "Oui" (so a missing one is clear); a TYPE other than "IMAP" reads as POP3.
AccountList loadAccounts(std::string_view path, std::string_view key);
// Writes the file anew (no stale sections).
void saveAccounts(std::string_view path, std::string_view key, const AccountList& accounts);

// Editing rules. Each returns the message to show when the change is refused.
std::optional<std::string_view> addAccount(AccountList& accounts, Account account);
// Server and user are kept: they name the account's folder.
std::optional<std::string_view> changeAccount(AccountList& accounts, std::size_t index, const Account& changed);
void removeAccount(AccountList& accounts, std::size_t index);

// The default port of a protocol: 110 for POP3, 143 for IMAP.
std::string_view defaultPort(bool imap);

}  // namespace plumeroc::config
