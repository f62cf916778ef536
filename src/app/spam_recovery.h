#pragma once
// The spam tab's commands: the set-aside spam of the selected rows moved back into a folder
// (through the mover task: a durable copy before the spam goes) or deleted, and the engine
// switched on or off with its tab.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/menus.h"
#include "app/message_moves.h"

namespace plumeroc::app {

// The containers of the selected rows of the spam list that can be recovered (their status reads
// "Récupérable" and they stand for a container of SPAM/), first row to last.
std::vector<std::string> recoverableSpam(const Application& app, const std::vector<std::size_t>& rows);

// "Récupérer les mails séléctionnés": the recoverable containers of the rows, or, when there are
// none, the box "Aucun mail séléctionné n'est récupérable, ..." and nothing.
std::optional<std::vector<std::string>> spamToRecover(Application& app, const std::vector<std::size_t>& rows);

// Where a recovery may go: every user folder (its tab name) and every account.
const std::vector<TransferTarget>& recoveryTargets(const Application& app);

// "Récupération" into `folder` (an account folder name or a user folder's directory name): the
// messages get their catalogue lines first (a message set aside by this session's retrieval has
// none yet), their senders' addresses join the whitelist when asked (the lists saved), and the
// request for the mover task is returned: there each container is copied and flushed into the
// folder before it leaves SPAM/, and gets its row in the folder's list. Throws
// std::invalid_argument for a message that is not in SPAM/ or a folder without a list.
MoveRequest recoveryRequest(Application& app, const std::string& folder, const std::vector<std::string>& messages,
                            bool whitelistSenders);

// "&Supprimer les mails séléctionnés": the request deleting the recoverable containers of the rows;
// nothing when there are none.
std::optional<MoveRequest> spamDeletion(const Application& app, const std::vector<std::size_t>& rows);

// The engine switched on or off ([SPAM] ACTIV as the settings now read): the spam tab and its
// list are added, filled and told, or removed, at once.
void applySpamFiltering(Application& app);

}  // namespace plumeroc::app
