#pragma once
// The filtering assistant, the report of the messages a rule filed into the archive, the reply
// template manager and the clean-up window, as the windows and the command line use them: each
// change is applied to the core's lists and written the way the program writes it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/list_model.h"
#include "filtering/filter_rules.h"
#include "filtering/reply_templates.h"

namespace plumeroc::app {

using FilterRule = filtering::FilterRule;
using RuleList = filtering::RuleList;
using RuleRefusal = filtering::RuleRefusal;
using RuleReport = filtering::RuleRunRecord::Report;
using ReplyTemplate = filtering::ReplyTemplate;

// ---- Filter rules (rule.ovt) ----

// The rule dialog's fields made into a rule: the name trimmed ("Sans-Nom" when empty), the target
// through the folder-name filter (and the user-name filter for a user folder); field "0" sender,
// "1" subject, "" none chosen.
FilterRule ruleFromFields(std::string_view name, std::string_view match, std::string_view field,
                          std::string_view target, bool userFolder);
// The folder text as the dialog keeps it when the field is left or the box is ticked.
std::string ruleTargetText(std::string_view typed, bool userFolder);

// Each change is written to rule.ovt at once. The result is the refusal, if any; a rule.ovt that
// cannot be written is logged and shown, the change staying in memory.
std::optional<RuleRefusal> createFilterRule(Application& app, FilterRule rule);
std::optional<RuleRefusal> modifyFilterRule(Application& app, FilterRule rule);
// "Règle " + name + " supprimée !", or nothing when there is no such rule.
std::optional<std::string> removeFilterRule(Application& app, std::string_view name);
// The message a refusal shows; empty for those that show none.
std::string_view ruleRefusalText(RuleRefusal refusal);
// Closing the filtering assistant: a user folder for each user-folder rule whose target is no
// folder of the program yet (then the configuration is saved and the tabs are built again: true),
// then rule.ovt.
bool closeFilteringAssistant(Application& app);

// ---- The rules' report ----

// "Mail(s) filtré(s) pour la règle " + name.
std::string ruleReportTitle(std::string_view ruleName);
// One row per filed message still there: subject, sender, date text; the row's message path is
// the container's. A container that cannot be read is logged and left out.
std::vector<ListRow> ruleReportRows(Application& app, const RuleReport& report);

// ---- Reply templates (reponse.dat) ----

// The manager's actions on the core's list: the refusal message, or nothing when done.
std::optional<std::string_view> addReplyTemplate(Application& app, ReplyTemplate added);
std::optional<std::string_view> modifyReplyTemplate(Application& app, std::string_view title, std::string text,
                                                    bool html);
std::optional<std::string_view> deleteReplyTemplate(Application& app, std::string_view title);
// Closing the manager: reponse.dat written between its log lines; "Sauvegarde impossible" shown
// when it cannot be. False then.
bool saveReplyTemplates(Application& app);

// ---- The clean-up window ----

// "&Ajouter": the untrimmed text appended to the exemption list when it is not blank.
bool addCleanupExemption(Application& app, std::string_view typed);
// Closing the window: Confnett.cof, then the configuration. Throws when Confnett.cof cannot be
// written (conf.ini is then not saved).
void saveCleanupWindow(Application& app);

}  // namespace plumeroc::app
