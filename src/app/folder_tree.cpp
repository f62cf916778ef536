/*
 * Builds the folder tree from the tab set, leaving out the nodes the user hid, and hides further
 * nodes on request. The hidden list is one string of node keys run together, and a node is hidden
 * when its key occurs anywhere in it. The fixed General root holds one node per special tab. The
 * POP3, IMAP and Folders roots hold one node per dynamic tab, in tab order. hideTreeNode appends
 * the chosen node's key to the same string and removes the node, so the next build leaves it out
 * too.
 */
#include "app/folder_tree.h"

#include "app/app_texts.h"

namespace plumeroc::app {
namespace {

TreeNode makeNode(std::string_view caption, std::optional<std::size_t> tab = std::nullopt, bool fixed = true) {
  TreeNode node;
  node.caption = std::string(caption);
  node.tab = tab;
  node.fixed = fixed;
  return node;
}

bool hidden(const TreeNode& node, std::string_view hiddenNodes) {
  return hiddenNodes.find(node.hiddenText()) != std::string_view::npos;
}

void addChild(TreeNode& parent, TreeNode child, std::string_view hiddenNodes) {
  if (!hidden(child, hiddenNodes)) parent.children.push_back(std::move(child));
}

TreeNode tabNode(std::string_view caption, const TabSet& tabs, TabKind kind, bool expanded = false) {
  TreeNode node = makeNode(caption);
  // No break: when several tabs share the kind the last one's index is kept, and with none the
  // node has no tab.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].kind == kind) node.tab = i;
  node.expanded = expanded;
  return node;
}

}  // namespace

std::string TreeNode::hiddenText() const {
  // A node without a tab is keyed by its caption, except the General root, whose key is its
  // caption written twice; a node for tab 3 with caption "X" is keyed "X3".
  if (!tab) return caption == texts::kTreeGeneral ? caption + caption : caption;
  return caption + std::to_string(*tab);
}

std::vector<TreeNode> buildFolderTree(const TabSet& tabs, std::string_view hiddenNodes) {
  std::vector<TreeNode> roots;
  TreeNode general = makeNode(texts::kTreeGeneral);
  addChild(general, tabNode(texts::kTreeServers, tabs, TabKind::ServerListing), hiddenNodes);
  addChild(general, tabNode(texts::kTreeContact, tabs, TabKind::AccountSummary), hiddenNodes);
  addChild(general, tabNode(texts::kTreeNewMessages, tabs, TabKind::NewMessages), hiddenNodes);
  addChild(general, tabNode(texts::kTreeOutbox, tabs, TabKind::Outbox, true), hiddenNodes);
  addChild(general, tabNode(texts::kTreeFavourites, tabs, TabKind::Favourites), hiddenNodes);
  if (tabs.hasSpamTab()) addChild(general, tabNode(texts::kTreeSpam, tabs, TabKind::Spam), hiddenNodes);
  if (!hidden(general, hiddenNodes)) roots.push_back(std::move(general));

  // A root is there as soon as one of its tabs exists, even when all its nodes are hidden.
  TreeNode dynamicRoots[] = {makeNode(texts::kTreePop3), makeNode(texts::kTreeImap), makeNode(texts::kTreeFolders)};
  // Slots 0, 1 and 2 are the POP3, IMAP and Folders roots, in the order they are added to the
  // tree.
  bool present[3] = {};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const Tab& t = tabs[i];
    if (!t.isDynamic()) continue;
    // Any dynamic tab that is neither a POP3 nor an IMAP account goes under Folders.
    const std::size_t which = t.kind == TabKind::Pop3Account ? 0 : t.kind == TabKind::ImapAccount ? 1 : 2;
    present[which] = true;
    dynamicRoots[which].expanded = true;
    addChild(dynamicRoots[which], makeNode(t.title, i, false), hiddenNodes);
  }
  for (std::size_t r = 0; r < 3; ++r)
    if (present[r] && !hidden(dynamicRoots[r], hiddenNodes)) roots.push_back(std::move(dynamicRoots[r]));
  return roots;
}

bool hideTreeNode(std::vector<TreeNode>& roots, const std::vector<std::size_t>& path, std::string& hiddenNodes) {
  if (path.empty()) return false;
  // The path gives one child index per level from the roots; {1, 0} is the first child of the
  // second root.
  std::vector<TreeNode>* level = &roots;
  for (std::size_t depth = 0; depth + 1 < path.size(); ++depth) {
    // An index out of range at any level leaves both the tree and the hidden list unchanged.
    if (path[depth] >= level->size()) return false;
    level = &(*level)[path[depth]].children;
  }
  if (path.back() >= level->size()) return false;
  // The key is appended before the node is erased, while the reference is still valid.
  hiddenNodes += (*level)[path.back()].hiddenText();
  level->erase(level->begin() + static_cast<std::ptrdiff_t>(path.back()));
  return true;
}

}  // namespace plumeroc::app
