// Any bytes as filtrage.ovt: reading never fails, what it read writes back and reads the same,
// and the folder tree built with the hidden-node text read only leaves nodes out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/folder_tree.h"
#include "app/view_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::app;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ViewState state = parseViewState(bytes);
  if (static_cast<int>(state.view) < 0 || static_cast<int>(state.view) > 3) __builtin_trap();
  if (parseViewState(serializeViewState(state)) != state) __builtin_trap();
  static TabSet* tabs = [] {
    auto* t = new TabSet;
    t->setSpamTab(true);
    t->addUserFolderTab({"Travail", "travail"}, 0);
    plumeroc::config::Account a;
    a.name = "Bob";
    t->addAccountTab(a, 0);
    return t;
  }();
  const auto all = buildFolderTree(*tabs, "");
  const auto shown = buildFolderTree(*tabs, state.hiddenNodes);
  if (shown.size() > all.size()) __builtin_trap();
  return 0;
}
