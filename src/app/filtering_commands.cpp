/*
 * Applies the filtering windows' commands to the user's rule list, reply templates and clean-up
 * settings, and writes the results. Rule changes go through saved, which writes rule.ovt only when
 * the change was accepted. A failed rule write is logged and shown while the change stays in
 * memory. Closing the assistant may add folders for rule targets and then rebuild the
 * configuration-dependent views before writing the rules. Report rows are read from each filed
 * message's container.
 */
#include "app/filtering_commands.h"

#include <exception>

#include "app/app_texts.h"
#include "app/archive_browser.h"
#include "app/list_loading.h"
#include "filtering/cleanup.h"
#include "filtering/filtering_texts.h"
#include "platform/file_io.h"
#include "store/container_summary.h"

namespace plumeroc::app {
namespace {

constexpr std::string_view kRulesFile = "rule.ovt";
constexpr std::string_view kContainerExtension = ".pvlx";

void saveRules(Application& app) {
  // Any exception from the write is turned into a log line and an error box; the caller is never
  // told.
  try {
    filtering::saveRules(app.config().files().path(kRulesFile), app.userData().rules());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
    app.ui().inform(texts::kCaptionError, e.what(), MessageIcon::Error);
  }
}

template <class Result>
Result saved(Application& app, Result result, bool changed) {
  // The result is returned whether or not the write failed.
  if (changed) saveRules(app);
  return result;
}

}  // namespace

FilterRule ruleFromFields(std::string_view name, std::string_view match, std::string_view field,
                          std::string_view target, bool userFolder) {
  FilterRule rule;
  rule.name = filtering::ruleNameFromField(name);
  rule.match = std::string(match);
  rule.field = std::string(field);
  rule.target = filtering::ruleTargetFromField(target, userFolder);
  // The kind is "0" for a rule filing into a user folder and "1" otherwise.
  rule.kind = userFolder ? "0" : "1";
  return rule;
}

std::string ruleTargetText(std::string_view typed, bool userFolder) {
  return filtering::ruleTargetFromField(typed, userFolder);
}

std::optional<RuleRefusal> createFilterRule(Application& app, FilterRule rule) {
  const auto refusal = filtering::createRule(app.userData().rules(), std::move(rule));
  // An empty refusal means the rule was accepted, so only then is rule.ovt written.
  return saved(app, refusal, !refusal);
}

std::optional<RuleRefusal> modifyFilterRule(Application& app, FilterRule rule) {
  const auto refusal = filtering::modifyRule(app.userData().rules(), std::move(rule));
  return saved(app, refusal, !refusal);
}

std::optional<std::string> removeFilterRule(Application& app, std::string_view name) {
  auto removed = filtering::removeRule(app.userData().rules(), name);
  // Read before the call, since removed is moved into it and the order in which arguments are
  // evaluated is unspecified.
  const bool changed = removed.has_value();
  return saved(app, std::move(removed), changed);
}

std::string_view ruleRefusalText(RuleRefusal refusal) { return filtering::refusalMessage(refusal); }

bool closeFilteringAssistant(Application& app) {
  config::Configuration& configuration = app.config().configuration();
  const bool added =
      filtering::addMissingRuleFolders(app.userData().rules(), configuration.folders, configuration.accounts);
  // Only when folders were added are the configuration saved and the menus, tabs, lists and status
  // refreshed, in that order.
  if (added) {
    app.saveConfiguration();
    app.presentation().updateRetrievalMenus();
    app.presentation().buildTabsAndLists();
    app.onStatusTimer();
  }
  // rule.ovt is written on every close, added folders or not.
  saveRules(app);
  return added;
}

std::string ruleReportTitle(std::string_view ruleName) { return filtering::reportTitle(ruleName); }

std::vector<ListRow> ruleReportRows(Application& app, const RuleReport& report) {
  std::vector<ListRow> rows;
  for (const std::string& base : report.basePaths) {
    // The report keeps paths without the extension, so it is added here to reach the container.
    const std::string container = base + std::string(kContainerExtension);
    // The user may have moved or deleted it since the retrieval.
    if (!platform::fileExists(container)) continue;
    const auto summary = store::readContainerSummary(container);
    if (!summary) {
      app.log().logAndShow(kCorruptArchivedMessage);
      continue;
    }
    const auto& h = summary->header;
    // The icon shows a message as read only when its read flag is exactly "1".
    rows.push_back({h.subject, messageIcon(summary->info.readFlag == "1", summary->hasAttachments), {h.from, h.dateText()},
                    container});
  }
  return rows;
}

std::optional<std::string_view> addReplyTemplate(Application& app, ReplyTemplate added) {
  return filtering::addTemplate(app.userData().templates(), std::move(added));
}

std::optional<std::string_view> modifyReplyTemplate(Application& app, std::string_view title, std::string text,
                                                    bool html) {
  // The HTML flag is stored as "html" or "text".
  return filtering::modifyTemplate(app.userData().templates(), title, std::move(text), html ? "html" : "text");
}

std::optional<std::string_view> deleteReplyTemplate(Application& app, std::string_view title) {
  return filtering::deleteTemplate(app.userData().templates(), title);
}

bool saveReplyTemplates(Application& app) {
  try {
    // Returns false only when saveTemplates throws.
    app.userData().saveTemplates(app.config().files(), app.log());
    return true;
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
    app.ui().inform(texts::kCaptionError, filtering::texts::kTemplatesSaveFailed, MessageIcon::Error);
    return false;
  }
}

bool addCleanupExemption(Application& app, std::string_view typed) {
  return filtering::addExemption(app.config().configuration().cleanupExceptions, typed);
}

void saveCleanupWindow(Application& app) {
  // No exception is caught here; a failed write reaches the caller.
  filtering::saveCleanupSettings(app.config().files(), app.config().configuration());
}

}  // namespace plumeroc::app
