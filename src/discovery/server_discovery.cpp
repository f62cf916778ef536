/*
 * Runs the address setup as a fixed sequence of steps. The provider's autoconfig documents are
 * tried first, then those under the registered domain of the first MX host, and last a set of host
 * and port guesses probed one by one. A Search object carries the options, the note callback and
 * connection settings built from the options, and every step opens with tell, which throws on a
 * stop. Failures inside a step only become notes; a cancellation NetError escapes to
 * discoverServers, which turns it into a DiscoveryError.
 */
#include "discovery/server_discovery.h"

#include <cstdlib>

#include "discovery/autoconfig_document.h"
#include "discovery/discovery_texts.h"
#include "discovery/mx_lookup.h"
#include "discovery/server_probe.h"
#include "net/http_client.h"
#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/trusted_certificates.h"
#include "text/cp1252.h"

namespace plumeroc::discovery {
namespace {

// One server kind's candidates: each prefix is tried with each port, in the listed order.
struct Guess {
  ServerKind kind;
  std::vector<std::string_view> prefixes;  // "" is the domain itself
  std::vector<std::pair<std::uint16_t, bool>> ports;  // with implicit TLS or not
};

// Implicit-TLS ports come first, so a verified answer there ends its kind early; at most 6 IMAP, 8
// POP3 and 9 SMTP probes are made.
const Guess kGuesses[] = {
    {ServerKind::Imap, {"imap.", "mail.", ""}, {{993, true}, {143, false}}},
    {ServerKind::Pop3, {"pop.", "pop3.", "mail.", ""}, {{995, true}, {110, false}}},
    {ServerKind::Smtp, {"smtp.", "mail.", ""}, {{465, true}, {587, false}, {25, false}}},
};

// A guess that ends the search for its kind: TLS verified and a login to do there.
bool usable(const FoundServer& server) { return server.secure() && server.login != "none"; }

std::string urlEncoded(std::string_view cp1252) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char byte : text::cp1252ToUtf8(cp1252)) {
    const auto c = static_cast<unsigned char>(byte);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Parses "key=value key=value" split on single spaces; items without '=' are skipped, and the
// split at the first '=' lets a value contain '='. emplace keeps the first of duplicate keys, and
// a null text (unset variable) gives an empty map.
std::map<std::string, std::string> pairsOf(const char* text) {
  std::map<std::string, std::string> out;
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    const auto blank = rest.find(' ');
    const std::string_view item = rest.substr(0, blank);
    const auto equals = item.find('=');
    if (equals != std::string_view::npos) out.emplace(item.substr(0, equals), item.substr(equals + 1));
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return out;
}

class Search {
 public:
  Search(const DiscoveryOptions& options, const std::function<void(std::string_view)>& note)
      : options_(options), note_(note) {
    connection_.connectTimeoutMs = options.connectTimeoutMs;
    connection_.readTimeoutMs = options.readTimeoutMs;
    // Commands wait as long as reads do; there is no separate option for them.
    connection_.commandTimeoutMs = options.readTimeoutMs;
    connection_.caFile = options.caFile;
    connection_.cancel = options.cancel;
  }

  // Every step starts with this, so that a stop ends the search between two steps as well.
  void tell(std::string_view line) const {
    if (options_.cancel && options_.cancel->cancelled())
      throw net::NetError(net::NetErrorKind::Cancelled, std::string(net::texts::kCancelled));
    if (note_) note_(line);
  }

  // Where a lookup of host:port goes; false when the tests' redirects leave it out.
  bool route(std::string& host, std::uint16_t& port) const {
    // With no redirects, the real network is used and host and port stay as given.
    if (options_.redirects.empty()) return true;
    const auto found = options_.redirects.find(net::hostPortText(host, port));
    if (found == options_.redirects.end()) return false;
    const auto colon = found->second.rfind(':');
    if (colon == std::string::npos) return false;
    host = found->second.substr(0, colon);
    // A value "localhost:1993" gives host "localhost" and port 1993; the port is read with atoi.
    port = static_cast<std::uint16_t>(std::atoi(found->second.c_str() + colon + 1));
    return true;
  }

  // The document at `url`, its servers; nothing when there is none or it is refused.
  std::vector<FoundServer> autoconfig(const std::string& url, const MailAddress& address) const {
    tell(std::string(texts::kTrying) + url);
    try {
      auto target = net::parseUrl(url);
      if (!target) return {};
      // An unrouted host counts as not resolved and is caught below as a not-found note.
      if (!route(target->host, target->port)) throw net::NetError(net::NetErrorKind::Resolve, std::string(net::texts::kHostNotFound) + target->host);
      net::HttpOptions http;
      http.connection = connection_;
      http.maxBytes = kMaxAutoconfigBytes;
      // Caps the document's size and the redirects followed, so a hostile or broken server cannot
      // stall the search.
      http.maxRedirects = 3;
      // The request goes to the routed host and port, while the notes and the result keep the URL
      // as written.
      const std::string routed = std::string(target->https ? "https://" : "http://") +
                                 net::hostPortText(target->host, target->port) + target->target;
      auto servers = parseAutoconfig(net::HttpClient(http).get(routed), address);
      if (!servers.empty()) {
        tell(std::string(texts::kFoundAt) + url + (target->https ? "" : std::string(texts::kUnencrypted)));
        return servers;
      }
      tell(std::string(texts::kNotFoundAt) + url);
    } catch (const net::NetError& e) {
      // A stop must reach discoverServers; any other network or document failure only notes this
      // URL, and the next one is tried.
      if (e.kind() == net::NetErrorKind::Cancelled) throw;
      tell(std::string(texts::kNotFoundAt) + url + " : " + e.what());
    } catch (const DiscoveryError& e) {
      tell(std::string(texts::kNotFoundAt) + url + " : " + e.what());
    }
    return {};
  }

  // The documents of `domain`: the autoconfig host with the address, the well-known path; with
  // `plainToo` also the autoconfig host over HTTP, which peer clients accept, without the address.
  Discovery documents(const std::string& domain, const MailAddress& address, bool plainToo) const {
    // Order matters: the first URL that yields servers is returned as the source.
    std::vector<std::string> urls = {
        "https://autoconfig." + domain + "/mail/config-v1.1.xml?emailaddress=" + urlEncoded(address.address),
        "https://" + domain + "/.well-known/autoconfig/mail/config-v1.1.xml"};
    // This URL carries no address query, so the address does not travel over unencrypted HTTP.
    if (plainToo) urls.push_back("http://autoconfig." + domain + "/mail/config-v1.1.xml");
    for (const auto& url : urls) {
      auto servers = autoconfig(url, address);
      if (!servers.empty()) return {std::move(servers), url};
    }
    return {};
  }

  std::vector<std::string> mxHosts(const std::string& domain) const {
    // While redirects are set, DNS is never queried and at most one MX host comes from the mx map.
    if (options_.redirects.empty()) return lookUpMx(domain);
    const auto found = options_.mx.find(domain);
    return found == options_.mx.end() ? std::vector<std::string>{} : std::vector<std::string>{found->second};
  }

  // Per kind the first guess that answers securely, else the first that answers at all.
  Discovery guesses(const MailAddress& address) const {
    Discovery result;
    for (const auto& guess : kGuesses) {
      std::optional<FoundServer> best;
      for (const auto prefix : guess.prefixes) {
        for (const auto& [port, implicitTls] : guess.ports) {
          // Once a usable server is found, every remaining port and prefix iteration breaks at
          // once, so no more probes are made for this kind.
          if (best && usable(*best)) break;
          const std::string host = std::string(prefix) + address.domain;
          std::string routedHost = host;
          std::uint16_t routedPort = port;
          // A candidate the redirects leave out is skipped without a note.
          if (!route(routedHost, routedPort)) continue;
          tell(std::string(texts::kProbing) + std::string(kindName(guess.kind)) + ' ' + net::hostPortText(host, port));
          auto found = probeServer(guess.kind, routedHost, routedPort, implicitTls, connection_);
          if (!found) continue;
          // The result names the guessed host and port, not the routed ones, and the user is the
          // whole address.
          found->host = host;
          found->port = port;
          found->user = address.address;
          tell(std::string(texts::kProbeAnswered) + net::hostPortText(host, port) + ' ' +
               std::string(tlsModeName(found->tls)) +
               (found->certificateVerified ? std::string() : " (" + std::string(texts::kUnverifiedCertificate) + ")"));
          // The first answer is kept until a usable one replaces it: an unverified answer at
          // imap.domain:993 stays best until, say, mail.domain:993 answers with a verified
          // certificate and a login.
          if (!best || usable(*found)) best = std::move(found);
        }
      }
      if (best) result.servers.push_back(std::move(*best));
    }
    // The source is set only when something was found, so an empty result keeps an empty source.
    if (!result.servers.empty()) result.source = std::string(texts::kGuessSource) + address.domain;
    return result;
  }

 private:
  // Both references must outlive the Search; discoverServers keeps it on its own stack, beside the
  // caller's arguments.
  const DiscoveryOptions& options_;
  const std::function<void(std::string_view)>& note_;
  net::ConnectionOptions connection_;
};

}  // namespace

DiscoveryOptions discoveryOptionsFromEnvironment() {
  DiscoveryOptions options;
  // An unset variable gives a null pointer, which pairsOf turns into an empty map, so the real
  // network is used.
  options.redirects = pairsOf(std::getenv("PLUMEROC_DISCOVERY_HOSTS"));
  options.mx = pairsOf(std::getenv("PLUMEROC_DISCOVERY_MX"));
  if (const char* ca = std::getenv("PLUMEROC_DISCOVERY_CA")) options.caFile = ca;
  return options;
}

Discovery discoverServers(std::string_view address, const DiscoveryOptions& options,
                          const std::function<void(std::string_view)>& note) {
  const auto parsed = parseMailAddress(address);
  // A malformed address throws before any network step or note.
  if (!parsed) throw DiscoveryError(std::string(texts::kBadAddress) + std::string(address));
  const Search search(options, note);
  try {
    // The provider's own domain also gets the plain-HTTP document; the MX domain below does not.
    Discovery found = search.documents(parsed->domain, *parsed, true);
    if (!found.servers.empty()) return found;

    const auto mx = search.mxHosts(parsed->domain);
    if (mx.empty()) {
      search.tell(std::string(texts::kNoMx) + parsed->domain);
    } else {
      search.tell(std::string(texts::kMxOf) + parsed->domain + " : " + mx.front());
      // Only the best-preference MX host is used, and its domain is skipped when it is the
      // address's own, since those documents were just tried.
      const std::string mxDomain = registeredDomain(mx.front());
      if (mxDomain != parsed->domain) {
        found = search.documents(mxDomain, *parsed, false);
        if (!found.servers.empty()) return found;
      }
    }
    // May return no servers at all when nothing answered.
    return search.guesses(*parsed);
  } catch (const net::NetError& e) {
    // Only a stop gets here: every other failure just ends its own step.
    throw DiscoveryError(e.what());
  }
}

}  // namespace plumeroc::discovery
