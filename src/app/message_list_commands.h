#pragma once
// The message lists' context menu commands on their selected rows: the question each asks, its
// log line, and the request it hands to the mover task (app/message_moves.h); marking read or
// unread. The windows call these with the list of the active tab and its selected rows.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/antispam_commands.h"
#include "app/application.h"
#include "app/message_moves.h"

namespace plumeroc::app {

// The stored messages of the selected rows, from the last row to the first (rows that stand for
// no stored message are left out).
std::vector<std::string> selectedMessages(const ListModel& list, const std::vector<std::size_t>& rows);

// The archive folder chooser: the chosen folder ("" for the root), nothing when none was chosen.
using ArchiveFolderChooser = std::function<std::optional<std::string>()>;

// Archive (into the root, or with `chooseFolder` into the folder it gives), delete or send to the
// favourites: nothing when no row is selected; otherwise the command's log line and its question,
// then the folder asked for, and the request when the user says yes and chose a folder.
std::optional<MoveRequest> confirmMove(Application& app, MoveKind kind, const ListModel& list,
                                       const std::vector<std::size_t>& rows,
                                       const ArchiveFolderChooser& chooseFolder = {});
// "&Transferer" entry `target` of the transfer table: no question.
std::optional<MoveRequest> transferRequest(const Application& app, std::size_t target, const ListModel& list,
                                           const std::vector<std::size_t>& rows);

// "&Marquer comme lu" / "Marquer &comme non-lu" on the selected rows.
void markSelected(Application& app, const ListModel& list, const std::vector<std::size_t>& rows, bool read);

// The display name of a From text: what stands before "<", trimmed, without its quotes.
std::string senderDisplayName(std::string_view from);

// "Bloquer le titre ( spam )" / "&Bloquer l'utilisateur ( spam )": once the user agrees, the
// subject (the sender's address) of every selected row, last to first, not blank, goes to the
// blocked titles (senders), each told in a box; the anti-spam lists are saved at the end.
void blockSelectedSubjects(Application& app, const ListModel& list, const std::vector<std::size_t>& rows);
void blockSelectedSenders(Application& app, const ListModel& list, const std::vector<std::size_t>& rows);
// "&Bloquer avec l'assistant d'instauration de règles ( spam )": logs "Utilisation assistant SPAM"
// and gives the wizard the subjects and senders of the selected rows, last to first.
RuleWizardInput ruleWizardInput(Application& app, const ListModel& list, const std::vector<std::size_t>& rows);
// "&Ajouter au carnet d'adresses": once the user agrees, each selected row's sender, last to
// first, becomes a contact of the group "Général" (named by its address when it has no display
// name), each told in a box; the address book is saved at the end.
void addSelectedSendersToContacts(Application& app, const ListModel& list, const std::vector<std::size_t>& rows);

}  // namespace plumeroc::app
