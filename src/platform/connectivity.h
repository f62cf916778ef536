#pragma once
// Whether the machine is online, for the scheduler's "work only when connected" option: what
// NetworkManager says when it runs, else whether a default route exists.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {

class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool online() = 0;
};

// NetworkManager's verdict ("nmcli -t -f CONNECTIVITY general": full, limited, portal, none,
// unknown): online unless it says none, as a network of its own counts (a mail server may be on
// it). Nothing when it cannot tell (unknown, or an answer of another form).
std::optional<bool> nmcliConnectivity(std::string_view output);

// Whether /proc/net/route or /proc/net/ipv6_route (their texts) hold a default route that is up
// and not a reject route.
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

// The system's answer. The command runner and the file reader are the system's by default; tests
// give their own.
class SystemConnectivity final : public Connectivity {
 public:
  // Runs a program (argv[0] searched in PATH, no shell) and gives its standard output; nothing
  // when it cannot be run, fails, or does not answer within a few seconds.
  using Runner = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;
  using Reader = std::function<std::optional<std::string>(std::string_view path)>;

  SystemConnectivity();
  SystemConnectivity(Runner runner, Reader reader);
  bool online() override;

 private:
  Runner runner_;
  Reader reader_;
};

// The default runner.
std::optional<std::string> runProgram(const std::vector<std::string>& argv);

}  // namespace plumeroc::platform
