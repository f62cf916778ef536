#include "config/accounts.h"

#include <algorithm>

#include "config/config_texts.h"
#include "config/scramble.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "text/case.h"

namespace plumeroc::config {
namespace {

constexpr std::string_view kKeys[] = {"serveur", "Port", "User", "Pass", "SC", "NOM", "TYPE", "SSL", "check"};

std::string* fieldAt(Account& a, std::size_t i) {
  std::string* fields[] = {&a.server, &a.port, &a.user, &a.password, &a.sc, &a.nom, &a.type, &a.ssl, &a.check};
  return fields[i];
}

// The highest account section present; a hostile MAX must not make up millions of accounts.
int highestSection(const platform::IniFile& ini) {
  int highest = 0;
  for (const auto& name : ini.sectionNames())
    if (const auto n = platform::parseInteger(name); n && *n > highest) highest = *n;
  return highest;
}

}  // namespace

std::vector<std::string> Account::displayFields() const {
  return {server, port, user, std::string(password.size(), '*'), sc, nom, type, ssl, check};
}

AccountList loadAccounts(std::string_view path, std::string_view key) {
  const auto ini = platform::IniFile::load(path);
  const int max = std::min(ini.readInteger("NUMBER", "MAX", 0), highestSection(ini));
  AccountList accounts;
  for (int i = 0; i <= max; ++i) {
    const std::string section = std::to_string(i);
    Account a;
    for (std::size_t f = 0; f < std::size(kKeys); ++f) {
      const auto v = ini.value(section, kKeys[f]);
      *fieldAt(a, f) = v ? fromStoredForm(*v, key) : std::string();
    }
    if (!ini.value(section, "NOM")) a.nom = texts::kDefaultAccountName;
    if (!ini.value(section, "TYPE")) a.type = "POP3";
    accounts.push_back(std::move(a));
  }
  return accounts;
}

void saveAccounts(std::string_view path, std::string_view key, AccountList& accounts) {
  platform::IniFile ini;
  ini.writeInteger("NUMBER", "MAX", static_cast<int>(accounts.size()) - 1);
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    Account& a = accounts[i];
    if (a.type != "POP3" && a.type != "IMAP") a.type = "POP3";
    const std::string section = std::to_string(i);
    for (std::size_t f = 0; f < std::size(kKeys); ++f)
      ini.writeString(section, kKeys[f], storedForm(*fieldAt(a, f), key, StoredIn::IniValue));
  }
  ini.save(path);
}

std::optional<std::string_view> addAccount(AccountList& accounts, Account account) {
  const bool exists = std::any_of(accounts.begin(), accounts.end(), [&](const Account& a) {
    return text::equalsIgnoreCase(a.server, account.server) && text::equalsIgnoreCase(a.user, account.user);
  });
  if (exists) return texts::kDuplicateAccount;
  accounts.push_back(std::move(account));
  return std::nullopt;
}

std::optional<std::string_view> changeAccount(AccountList& accounts, std::size_t index, const Account& changed) {
  if (index >= accounts.size()) return std::nullopt;
  Account& a = accounts[index];
  a.port = changed.port;
  a.password = changed.password;
  a.sc = changed.sc;
  a.nom = changed.nom;
  a.type = changed.type;
  a.ssl = changed.ssl;
  a.check = changed.check;
  return std::nullopt;
}

void removeAccount(AccountList& accounts, std::size_t index) {
  if (index < accounts.size()) accounts.erase(accounts.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string_view defaultPort(bool imap) { return imap ? "143" : "110"; }

}  // namespace plumeroc::config
