#pragma once
// The commands of the server listing and of the outbox list that act on their selected rows:
// blocking a listed message's subject or sender, and reading, deleting or sending an outbox item.
// The questions and boxes go through the core's UiCallbacks.
#include <cstddef>
#include <string>
#include <vector>

#include "app/antispam_commands.h"
#include "app/application.h"

namespace plumeroc::app {

// "Bloquer ce titre" / "Bloquer cet expediteur": the subject (sender) column of every selected
// row of the server listing, as it stands, goes to the blocked titles (senders); one box says
// what was added and the anti-spam lists are saved.
void blockListingTitles(Application& app, const std::vector<std::size_t>& rows);
void blockListingSenders(Application& app, const std::vector<std::size_t>& rows);

// "&Bloquer avec l'assistant d'instauration de règles": the subject and sender columns of the
// selected rows of the server listing, first to last, as they stand.
RuleWizardInput listingRuleWizardInput(const Application& app, const std::vector<std::size_t>& rows);

// The ".mail" path of an outbox row; "" past the list.
std::string outboxItemPath(const Application& app, std::size_t row);
// "&Supprimer (Ne pas envoyer)": refused while sending runs; otherwise, once the user agrees,
// the items of the selected rows (".mail" and ".pack") are deleted and the list read again.
void deleteOutboxItems(Application& app, const std::vector<std::size_t>& rows);
// "&Envoyer le mail sélectionné": the item of the row, sent alone.
void sendOutboxItem(Application& app, std::size_t row);

}  // namespace plumeroc::app
