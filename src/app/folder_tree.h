#pragma once
// The folder tree ("Dossiers") beside the tabs: root "Général" with the fixed tabs, then the roots
// "Comptes POP3", "Comptes IMAP" and "Dossiers" with one node per account or user folder. Each
// node that stands for a tab carries its tab index; the user may hide nodes ("Cacher"), which the
// hidden-node text of the view state remembers.
#include <optional>
#include <string>
#include <vector>

#include "app/tabs.h"

namespace plumeroc::app {

struct TreeNode {
  std::string caption;
  std::optional<std::size_t> tab;  // the tab it activates
  bool fixed = true;               // hidden by caption alone; account and folder nodes by caption + tab index
  bool expanded = false;
  std::vector<TreeNode> children;

  // What "Cacher" appends to the hidden-node text: the caption followed by the tab index ("Général"
  // followed by itself; the other roots by nothing).
  std::string hiddenText() const;
};

// The nodes of the tree for these tabs, leaving out the hidden ones.
std::vector<TreeNode> buildFolderTree(const TabSet& tabs, std::string_view hiddenNodes);

// "Cacher": the node at path (child indices from the roots) is removed and its hidden text
// appended. False when the path names no node.
bool hideTreeNode(std::vector<TreeNode>& roots, const std::vector<std::size_t>& path, std::string& hiddenNodes);

}  // namespace plumeroc::app
