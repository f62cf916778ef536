#pragma once
// Where the importers' fixtures are (tests/importers/make_fixtures.py writes them).
#include <string>
#include <string_view>

namespace plumeroc::testing {

inline std::string importerFixture(std::string_view relative) {
  return std::string(PLUMEROC_TEST_DATA) + "/importers/" + std::string(relative);
}
inline std::string largeImporterFixture(std::string_view name) {
  return std::string(PLUMEROC_IMPORTERS_LARGE) + "/" + std::string(name);
}

}  // namespace plumeroc::testing
