/*
 * Picks the incoming and outgoing server to offer from the discovered servers and copies an
 * incoming server into an account. Within a kind a secure server beats a plain one, and list order
 * decides among equals. An incoming kind with no server falls back to the other incoming kind.
 */
#include "app/discovered_servers.h"

#include <string>

#include "discovery/discovery_texts.h"

namespace plumeroc::app {
namespace {

std::optional<discovery::FoundServer> firstOf(const std::vector<discovery::FoundServer>& servers,
                                              discovery::ServerKind kind) {
  const discovery::FoundServer* first = nullptr;
  for (const auto& s : servers) {
    if (s.kind != kind) continue;
    // The first secure server of the kind wins outright: for [IMAP plain A, IMAP secure C] the
    // answer is C, and without C it is A.
    if (s.secure()) return s;
    if (!first) first = &s;
  }
  return first ? std::optional(*first) : std::nullopt;
}

}  // namespace

DiscoveredChoice chooseDiscovered(const std::vector<discovery::FoundServer>& servers, bool imapFirst) {
  using discovery::ServerKind;
  DiscoveredChoice choice;
  choice.incoming = firstOf(servers, imapFirst ? ServerKind::Imap : ServerKind::Pop3);
  // With imapFirst and no IMAP server at all, a POP3 server is offered instead.
  if (!choice.incoming) choice.incoming = firstOf(servers, imapFirst ? ServerKind::Pop3 : ServerKind::Imap);
  choice.outgoing = firstOf(servers, ServerKind::Smtp);
  return choice;
}

void fillAccount(config::Account& account, const discovery::FoundServer& incoming) {
  account.server = incoming.host;
  // The account keeps the port as text.
  account.port = std::to_string(incoming.port);
  account.protocol = incoming.kind == discovery::ServerKind::Imap ? config::MailProtocol::Imap : config::MailProtocol::Pop3;
  account.secure = incoming.secure();
  account.user = incoming.user;
}

std::string_view discoveredNote(const discovery::FoundServer& server) {
  // An unverified certificate is reported before an OAuth2 login, so a server with both shows only
  // the certificate note.
  if (!server.certificateVerified) return discovery::texts::kUnverifiedNote;
  if (server.login == "OAuth2") return discovery::texts::kOAuth2Note;
  return {};
}

}  // namespace plumeroc::app
