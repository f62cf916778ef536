#pragma once
// What the IMAP tab shows of an account's folders and messages, without pixels: the tree made
// from the folders in the server's order, the server names of new and renamed folders, and the
// server list's rows.
#include <optional>
#include <string>
#include <vector>

#include "app/list_model.h"
#include "engine/transfer_events.h"

namespace plumeroc::app {

struct ImapTreeNode {
  std::string name;       // the server's exact name
  std::string delimiter;  // its hierarchy delimiter; empty: none
  std::string caption;    // its text with its message count
  std::optional<std::size_t> parent;  // an earlier node; none: under the root
  bool inbox = false;
};

// The inbox alone stands for itself and its sub-folders, which are not shown; another folder goes
// under the last folder before it whose name is its parent's, else under the root.
std::vector<ImapTreeNode> imapFolderTree(const std::vector<engine::event::ImapFolderFound>& folders);

// INBOX (letter case ignored) is neither renamed nor deleted, and gets no folder created in it.
bool isImapInbox(const std::string& serverName);

// A server name as the program shows it.
std::string imapFolderShown(const std::string& serverName);
// The last part of the node's name (after its parent's and the delimiter).
std::string imapLeaf(const ImapTreeNode& node);

// The server name of a folder named `text` by the user under `parent` (empty: the root).
std::string imapChildName(const ImapTreeNode* parent, const std::string& text);
// The server name of `node` renamed `text`, in the same parent.
std::string imapRenamed(const ImapTreeNode& node, const std::string& text);

// A row of the server list (icon 1: looks like spam), carrying the message's UIDVALIDITY and UID.
ListRow imapServerRow(const engine::event::ImapMessageListed& message, bool spam);

}  // namespace plumeroc::app
