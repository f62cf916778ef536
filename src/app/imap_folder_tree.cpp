/*
 * Turns the server's folder list into the IMAP tab's flat tree, where each node points back to an
 * earlier node as its parent, and maps names between the server's form and the form the program
 * shows. imapFolderTree reads the folders once, in the server's order. The inbox gets a fixed
 * caption and its sub-folders are dropped. Any other folder is attached to the latest earlier node
 * that holds its parent's name. imapChildName, imapRenamed and imapLeaf rebuild or split server
 * names with each node's delimiter, so they depend on the exact name and delimiter the tree kept.
 */
#include "app/imap_folder_tree.h"

#include "app/imap_texts.h"
#include "net/imap_folder_name.h"
#include "text/case.h"

namespace plumeroc::app {

bool isImapInbox(const std::string& serverName) { return text::equalsIgnoreCase(serverName, "INBOX"); }

namespace {

std::string counted(std::string caption, const engine::event::ImapFolderFound& folder) {
  // Only a selectable folder gets its count, so a folder holding 12 messages is captioned
  // "Archives (12)"; a folder that cannot be selected keeps its bare caption.
  if (folder.selectable) caption += " (" + std::to_string(folder.messages) + ")";
  return caption;
}

bool underInbox(const engine::event::ImapFolderFound& folder) {
  // The name must start with INBOX in any letter case, followed at once by the delimiter. With
  // "/", "Inbox/Sent" is under the inbox, but "INBOX" itself is not (the size test excludes it)
  // and neither is "INBOXES". With no delimiter, no folder is under it.
  return !folder.delimiter.empty() && folder.name.size() > 5 && isImapInbox(folder.name.substr(0, 5)) &&
         folder.name.compare(5, folder.delimiter.size(), folder.delimiter) == 0;
}

}  // namespace

std::vector<ImapTreeNode> imapFolderTree(const std::vector<engine::event::ImapFolderFound>& folders) {
  std::vector<ImapTreeNode> nodes;
  for (const auto& folder : folders) {
    if (underInbox(folder)) continue;
    ImapTreeNode node{folder.name, folder.delimiter, {}, std::nullopt, isImapInbox(folder.name)};
    if (node.inbox) {
      node.caption = counted(std::string(texts::kImapInboxCaption), folder);
      nodes.push_back(std::move(node));
      continue;
    }
    // The last delimiter splits the parent from the leaf: "Work/Projects/Old" with "/" gives
    // parent "Work/Projects" and leaf "Old". With no delimiter, or none in the name, the folder
    // goes under the root with its whole name.
    const std::size_t cut = folder.delimiter.empty() ? std::string::npos : folder.name.rfind(folder.delimiter);
    std::string leaf = folder.name;
    if (cut != std::string::npos) {
      const std::string parent = folder.name.substr(0, cut);
      leaf = folder.name.substr(cut + folder.delimiter.size());
      // The search runs backwards from the end, so the latest earlier node with that name wins;
      // only nodes already pushed are searched.
      for (std::size_t i = nodes.size(); i-- > 0;)
        if (nodes[i].name == parent) {
          node.parent = i;
          break;
        }
      // A parent that the tree does not show (listed later, or not at all): the whole name is shown.
      if (!node.parent) leaf = folder.name;
    }
    // The caption shows the leaf in the program's form, while name keeps the server's exact name
    // for later requests.
    node.caption = counted(net::folderNameShown(leaf), folder);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::string imapChildName(const ImapTreeNode* parent, const std::string& text) {
  // Under the root, or under a parent without a delimiter, the user's text becomes a name of its
  // own; otherwise it is joined to the parent's full name by the parent's delimiter.
  if (!parent || parent->delimiter.empty()) return net::folderNameOnServer(text);
  return parent->name + parent->delimiter + net::folderNameOnServer(text);
}

std::string imapFolderShown(const std::string& serverName) { return net::folderNameShown(serverName); }

namespace {

// Where the node's last part begins.
std::size_t leafStart(const ImapTreeNode& node) {
  // The leaf starts after the last delimiter, or at 0 when there is none; imapLeaf then returns
  // the whole name and imapRenamed replaces all of it.
  const std::size_t cut = node.delimiter.empty() ? std::string::npos : node.name.rfind(node.delimiter);
  return cut == std::string::npos ? 0 : cut + node.delimiter.size();
}

}  // namespace

std::string imapLeaf(const ImapTreeNode& node) { return node.name.substr(leafStart(node)); }

std::string imapRenamed(const ImapTreeNode& node, const std::string& text) {
  // Everything up to and including the last delimiter is kept: "Work/Old" renamed "New" becomes
  // "Work/" followed by the server form of "New".
  return node.name.substr(0, leafStart(node)) + net::folderNameOnServer(text);
}

ListRow imapServerRow(const engine::event::ImapMessageListed& message, bool spam) {
  const auto& h = message.header;
  // The caption stays empty and the icon is 1 for a spam look, 0 otherwise. The columns are date
  // text, recipient, sender and subject.
  ListRow row{"", spam ? 1 : 0, {h.dateText, h.to, h.from, h.subject}};
  row.uidValidity = message.uidValidity;
  row.uid = message.uid;
  return row;
}

}  // namespace plumeroc::app
