/*
 * Reads and writes the two-line view state file: the tab view number, then the hidden-node text.
 */
#include "app/view_state.h"

#include <cerrno>
#include <system_error>

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::app {
namespace {

// Far beyond any hidden-node text a user can make by hiding nodes.
constexpr std::size_t kMaxViewStateSize = std::size_t{1} << 20;

}  // namespace

ViewState parseViewState(std::string_view content) {
  ViewState state;
  const auto lines = text::splitLines(content);
  if (!lines.empty()) {
    // For example, "2\nabc" gives view 2 and hidden nodes "abc", while "7" or text that is not a
    // number keeps the default view.
    const auto n = platform::parseInteger(text::trim(lines[0]));
    if (n && *n >= 0 && *n <= 3) state.view = static_cast<TabView>(*n);
  }
  // The second line is kept as it stands, without trimming.
  if (lines.size() > 1) state.hiddenNodes = lines[1];
  return state;
}

std::string serializeViewState(const ViewState& state) {
  return text::joinLines({std::to_string(static_cast<int>(state.view)), state.hiddenNodes});
}

ViewState loadViewState(std::string_view path) {
  if (!platform::fileExists(path)) return {};
  const auto content = platform::readFile(path, kMaxViewStateSize);
  // When errno is 0, EIO stands in, so the error always carries a code.
  if (!content) throw std::system_error(errno ? errno : EIO, std::generic_category(), std::string(path));
  return parseViewState(*content);
}

void saveViewState(std::string_view path, const ViewState& state) {
  platform::writeFileAtomically(path, serializeViewState(state));
}

}  // namespace plumeroc::app
