#pragma once
// A network of named connections for the dial-up tests: dials are recorded and their reports
// held until the test sends them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dial_up.h"

namespace plumeroc::testing {

class FakeDialUp final : public platform::DialUpNetwork {
 public:
  struct Dial {
    std::string name, user, password;
  };

  std::optional<std::vector<std::string>> connectionNames() override {
    if (!listable) return std::nullopt;
    return names;
  }
  bool isActive(std::string_view name) override {
    return std::find(active.begin(), active.end(), name) != active.end();
  }
  bool dial(const std::string& name, const std::string& user, const std::string& password, StateReport r) override {
    dials.push_back({name, user, password});
    if (!dialStarts) return false;
    report = std::move(r);
    return true;
  }
  void hangUp(const std::string& name) override {
    hangUps.push_back(name);
    active.erase(std::remove(active.begin(), active.end(), name), active.end());
  }

  bool listable = true;
  bool dialStarts = true;
  std::vector<std::string> names{"Box", "Modem"};
  std::vector<std::string> active;
  std::vector<Dial> dials;
  std::vector<std::string> hangUps;
  StateReport report;  // of the last dial
};

}  // namespace plumeroc::testing
