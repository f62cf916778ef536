#pragma once
// filtrage.ovt: how the main window was left. Line 1 is the tab view ("Voir" command, 0 to 3);
// line 2 is the hidden-node text of the folder tree: for every node the user hid, its caption
// followed by its tab index (or its marker). Read at start-up, written at every close.
#include <string>
#include <string_view>

#include "app/tabs.h"

namespace plumeroc::app {

inline constexpr std::string_view kViewStateFileName = "filtrage.ovt";

struct ViewState {
  TabView view = TabView::All;
  std::string hiddenNodes;

  bool operator==(const ViewState&) const = default;
};

// A view number that is not 0 to 3, or missing lines, read as the defaults.
ViewState parseViewState(std::string_view content);
std::string serializeViewState(const ViewState& state);

// A missing file gives the defaults. Throws std::system_error when the file is there but cannot
// be read.
ViewState loadViewState(std::string_view path);
// Written atomically; throws std::system_error.
void saveViewState(std::string_view path, const ViewState& state);

}  // namespace plumeroc::app
