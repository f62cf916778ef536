/*
 * Reads and writes the account list as numbered INI sections "0".."MAX", passing each value
 * through the scramble key, and applies the list's edit rules. kKeys, fileValues and the v array
 * in loadAccounts share one index order, so a key moved in one must move in the others.
 */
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
constexpr std::string_view kPop3 = "POP3";
constexpr std::string_view kImap = "IMAP";
// Written only for an OAuth2 account, so that the files of password accounts stay as they were.
constexpr std::string_view kOAuthKey = "OAUTH2";

// These are the same texts loadAccounts compares against, so a flag written here reads back
// unchanged.
std::string flagText(bool on) { return std::string(on ? texts::kFlagYes : texts::kFlagNo); }

// The nine values in file order, as the file holds them in plain form.
std::vector<std::string> fileValues(const Account& a) {
  return {a.server,  a.port, a.user, a.password, flagText(a.customerService), a.name,
          std::string(a.isImap() ? kImap : kPop3), flagText(a.secure), flagText(a.checkedAutomatically)};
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
  std::vector<std::string> fields = fileValues(*this);
  // Index 3 is the password, replaced by as many '*' as it has bytes.
  fields[3] = std::string(password.size(), '*');
  return fields;
}

AccountList loadAccounts(std::string_view path, std::string_view key) {
  const auto ini = platform::IniFile::load(path);
  // Sections are read from 0 to max inclusive. MAX 2 with sections 0..2 gives three accounts, MAX
  // 50 with sections 0..2 still stops at 2, and a negative MAX reads no account.
  const int max = std::min(ini.readInteger("NUMBER", "MAX", 0), highestSection(ini));
  AccountList accounts;
  for (int i = 0; i <= max; ++i) {
    const std::string section = std::to_string(i);
    std::string v[std::size(kKeys)];
    for (std::size_t f = 0; f < std::size(kKeys); ++f)
      if (const auto stored = ini.value(section, kKeys[f])) v[f] = fromStoredForm(*stored, key);
    Account a;
    a.server = std::move(v[0]);
    a.port = std::move(v[1]);
    a.user = std::move(v[2]);
    a.password = std::move(v[3]);
    a.customerService = v[4] == texts::kFlagYes;
    // A NOM key that is present but empty keeps the empty name; only a missing key gives the
    // default.
    a.name = ini.value(section, "NOM") ? std::move(v[5]) : std::string(texts::kDefaultAccountName);
    a.protocol = v[6] == kImap ? MailProtocol::Imap : MailProtocol::Pop3;
    a.secure = v[7] == texts::kFlagYes;
    a.checkedAutomatically = v[8] == texts::kFlagYes;
    if (const auto provider = ini.value(section, kOAuthKey)) a.oauthProvider = fromStoredForm(*provider, key);
    accounts.push_back(std::move(a));
  }
  return accounts;
}

void saveAccounts(std::string_view path, std::string_view key, const AccountList& accounts) {
  platform::IniFile ini;
  // An empty list writes MAX -1, which loadAccounts reads back as no account, since min(-1, 0) is
  // negative.
  ini.writeInteger("NUMBER", "MAX", static_cast<int>(accounts.size()) - 1);
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const std::string section = std::to_string(i);
    const std::vector<std::string> values = fileValues(accounts[i]);
    for (std::size_t f = 0; f < std::size(kKeys); ++f)
      ini.writeString(section, kKeys[f], storedForm(values[f], key, StoredIn::IniValue));
    if (accounts[i].usesOAuth2())
      ini.writeString(section, kOAuthKey, storedForm(accounts[i].oauthProvider, key, StoredIn::IniValue));
  }
  ini.save(path);
}

std::optional<std::string_view> addAccount(AccountList& accounts, Account account) {
  const bool exists = std::any_of(accounts.begin(), accounts.end(), [&](const Account& a) {
    // Server and user together, ignoring case, identify an account, so the same server with
    // another user is accepted.
    return text::equalsIgnoreCase(a.server, account.server) && text::equalsIgnoreCase(a.user, account.user);
  });
  if (exists) return texts::kDuplicateAccount;
  accounts.push_back(std::move(account));
  return std::nullopt;
}

std::optional<std::string_view> changeAccount(AccountList& accounts, std::size_t index, const Account& changed) {
  // An out-of-range index changes nothing and, like a success, returns no message.
  if (index >= accounts.size()) return std::nullopt;
  Account& a = accounts[index];
  a.port = changed.port;
  a.password = changed.password;
  a.customerService = changed.customerService;
  a.name = changed.name;
  a.protocol = changed.protocol;
  a.secure = changed.secure;
  a.checkedAutomatically = changed.checkedAutomatically;
  a.oauthProvider = changed.oauthProvider;
  return std::nullopt;
}

void removeAccount(AccountList& accounts, std::size_t index) {
  // Removing an account shifts every later one down one index, and accounts are identified by
  // index.
  if (index < accounts.size()) accounts.erase(accounts.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string_view defaultPort(bool imap) { return imap ? "143" : "110"; }

}  // namespace plumeroc::config
