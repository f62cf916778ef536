/*
 * Queries DNS MX records and reduces a host to the domain it was registered under. lookUpMx runs
 * one query on a resolver state of its own, walks the answer section, keeps up to 16 valid host
 * names, and orders them by preference. registeredDomain splits a host on dots and keeps its last
 * two or three labels.
 */
#include "discovery/mx_lookup.h"

#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

#include <algorithm>
#include <array>
#include <utility>

#include "discovery/found_server.h"
#include "text/case.h"

namespace plumeroc::discovery {

std::vector<std::string> lookUpMx(std::string_view domain) {
  std::vector<std::pair<unsigned, std::string>> found;
  std::array<unsigned char, 4096> answer{};
  const std::string name(domain);
  // res_nquery on a state of our own: safe beside other threads' lookups.
  struct __res_state state {};
  // A state that fails to initialise gives no hosts and needs no res_nclose.
  if (res_ninit(&state) != 0) return {};
  // A negative length (lookup failure, no such domain) skips the parsing and goes straight to
  // closing the state.
  const int length = res_nquery(&state, name.c_str(), ns_c_in, ns_t_mx, answer.data(), static_cast<int>(answer.size()));
  ns_msg message{};
  if (length > 0 && ns_initparse(answer.data(), length, &message) == 0) {
    const int count = ns_msg_count(message, ns_s_an);
    for (int i = 0; i < count && found.size() < 16; ++i) {
      ns_rr record{};
      // MX data is a 2-byte preference followed by a name of at least one byte, so shorter data
      // cannot be read.
      if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != ns_t_mx || ns_rr_rdlen(record) < 3)
        continue;
      const unsigned char* data = ns_rr_rdata(record);
      const unsigned preference = ns_get16(data);
      std::array<char, NS_MAXDNAME> host{};
      // dn_expand follows the name's compression pointers against the whole message, hence the
      // message base and end.
      if (dn_expand(ns_msg_base(message), ns_msg_end(message), data + 2, host.data(), static_cast<int>(host.size())) < 0)
        continue;
      std::string text = text::toLowerCp1252(host.data());
      // The trailing dot of the absolute name is dropped because isHostName refuses an empty last
      // label.
      if (!text.empty() && text.back() == '.') text.pop_back();
      if (isHostName(text)) found.emplace_back(preference, std::move(text));
    }
  }
  res_nclose(&state);
  // stable_sort keeps the answer's order among equal preferences: (10,"b"),(5,"c"),(10,"a") gives
  // c, b, a.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> hosts;
  for (auto& f : found) hosts.push_back(std::move(f.second));
  return hosts;
}

std::string registeredDomain(std::string_view host) {
  std::vector<std::string_view> labels;
  for (std::size_t start = 0;;) {
    const auto dot = host.find('.', start);
    labels.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  static constexpr std::string_view kSecondLevel[] = {"co", "com", "net", "org", "gov", "edu", "ac", "ne", "or", "go"};
  std::size_t keep = 2;
  // Example: "mx1.mail.example.co.uk" gives labels mx1, mail, example, co, uk; "uk" has two
  // letters and "co" is listed, so keep is 3 and the result is "example.co.uk".
  if (labels.size() >= 3 && labels.back().size() == 2 &&
      std::find(std::begin(kSecondLevel), std::end(kSecondLevel), labels[labels.size() - 2]) != std::end(kSecondLevel))
    keep = 3;
  // A host with no more labels than kept comes back unchanged, e.g. "example.com".
  if (labels.size() <= keep) return std::string(host);
  std::string out;
  for (std::size_t i = labels.size() - keep; i < labels.size(); ++i) out += (out.empty() ? "" : ".") + std::string(labels[i]);
  return out;
}

}  // namespace plumeroc::discovery
