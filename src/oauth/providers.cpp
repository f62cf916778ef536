/*
 * Builds the provider list from the shipped INI text and the user's oauth2.ini: shipped sections
 * come first in their order, sections only the user has follow, and every key is taken through
 * pick. Server keys read as host:port:mode, and one that does not read leaves that server unset.
 */
#include "oauth/providers.h"

#include <charconv>

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "text/case.h"

namespace plumeroc::oauth {
namespace {

// "imap.example.org:993:SSL" gives port 993 with implicit TLS, and "…:587:STARTTLS" a plain
// connection then STARTTLS; the mode ignores case. An empty value, an empty host or a host
// containing ':' gives nothing.
std::optional<ProviderServer> readServer(std::string_view value) {
  const std::size_t first = value.find(':');
  // With no first ':', searching from npos gives npos, so the check below refuses it.
  const std::size_t second = value.find(':', first == std::string_view::npos ? first : first + 1);
  if (first == 0 || first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  ProviderServer server;
  server.host = std::string(value.substr(0, first));
  const std::string_view port = value.substr(first + 1, second - first - 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), server.port);
  // The port must be all digits and within 1–65535: "993x" fails on end, "0" on range.
  if (error != std::errc() || end != port.data() + port.size() || server.port < 1 || server.port > 65535)
    return std::nullopt;
  const std::string_view mode = value.substr(second + 1);
  if (text::equalsIgnoreCase(mode, "STARTTLS"))
    server.implicitTls = false;
  else if (!text::equalsIgnoreCase(mode, "SSL"))
    return std::nullopt;
  return server;
}

// The user's value when the user's file has the key, else the shipped one.
std::string pick(const platform::IniFile& shipped, const platform::IniFile& user, const std::string& section,
                 std::string_view key) {
  if (auto value = user.value(section, key)) return *value;
  return shipped.readString(section, key);
}

}  // namespace

ProviderList parseProviders(std::string_view shippedText, std::string_view userText) {
  const auto shipped = platform::IniFile::parse(shippedText);
  const auto user = platform::IniFile::parse(userText);
  std::vector<std::string> names = shipped.sectionNames();
  for (auto& name : user.sectionNames())
    if (!shipped.hasSection(name)) names.push_back(std::move(name));
  ProviderList providers;
  for (const auto& name : names) {
    Provider p;
    p.name = name;
    p.authorizationEndpoint = pick(shipped, user, name, "AuthorizationEndpoint");
    p.tokenEndpoint = pick(shipped, user, name, "TokenEndpoint");
    p.scopes = pick(shipped, user, name, "Scopes");
    p.authorizationParameters = pick(shipped, user, name, "AuthorizationParameters");
    p.clientId = pick(shipped, user, name, "ClientId");
    p.clientSecret = pick(shipped, user, name, "ClientSecret");
    p.imap = readServer(pick(shipped, user, name, "IMAP"));
    p.pop3 = readServer(pick(shipped, user, name, "POP3"));
    p.smtp = readServer(pick(shipped, user, name, "SMTP"));
    providers.push_back(std::move(p));
  }
  return providers;
}

ProviderList loadProviders(std::string_view dataDir) {
  // The user's file is read up to 1 MiB; when readFile gives nothing, the shipped text is parsed
  // alone.
  const auto user = platform::readFile(std::string(dataDir) + std::string(kProvidersFile), std::size_t{1} << 20);
  return parseProviders(shippedProviders(), user ? *user : std::string());
}

// The first match in list order wins.
const Provider* findProvider(const ProviderList& providers, std::string_view name) {
  for (const auto& p : providers)
    if (text::equalsIgnoreCase(p.name, name)) return &p;
  return nullptr;
}

// Checks each provider's IMAP, POP3 and SMTP hosts in turn, ignoring case; the first provider with
// a match wins.
const Provider* providerOfHost(const ProviderList& providers, std::string_view host) {
  for (const auto& p : providers)
    for (const auto* server : {&p.imap, &p.pop3, &p.smtp})
      if (*server && text::equalsIgnoreCase((*server)->host, host)) return &p;
  return nullptr;
}

}  // namespace plumeroc::oauth
