/*
 * Answers the engine's TransferQuestions by reading the application's configuration, user data and
 * on-screen lists, and by asking the user through UiCallbacks. It keeps no state beyond those two
 * references.
 */
#include "app/transfer_answers.h"

#include "app/transfer_event_texts.h"
#include "app/transfer_presenter.h"
#include "filtering/filter_rules.h"
#include "filtering/spam_tests.h"
#include "text/case.h"

namespace plumeroc::app {

std::optional<std::string> TransferAnswers::newPassword(const engine::AccountRef& account) {
  auto password = ui_.askNewPassword(account.server, account.user);
  // A refused prompt gives nullopt, and no account is changed or saved.
  if (!password) return std::nullopt;
  bool changed = false;
  // Server and user are compared ignoring case, so every account entry for that pair gets the
  // password; two entries for the same mailbox are both updated.
  for (auto& a : app_.config().configuration().accounts)
    if (text::equalsIgnoreCase(a.server, account.server) && text::equalsIgnoreCase(a.user, account.user)) {
      a.password = *password;
      changed = true;
    }
  // The save happens only when some account matched. A failed save is logged and shown, and the
  // password is still returned to the transfer.
  if (changed) {
    try {
      app_.saveConfiguration();
    } catch (const std::exception& e) {
      app_.log().logAndShow(e.what());
    }
  }
  return password;
}

filtering::SpamVerdict TransferAnswers::spamAtCheck(const filtering::CheckedHeader& header) {
  const filtering::SpamContext context{app_.userData().antispam(), app_.userData().contacts(),
                                       app_.config().configuration().settings.spamExtremeBlocking};
  std::vector<filtering::SenderAndDate> listed, spam;
  const ListModel& listing = app_.presentation().tabs().serverListing();
  // Column 0 of the server listing is the caption column, hence the 1 + before the sender and date
  // offsets.
  for (std::size_t i = 0; i < listing.size(); ++i)
    listed.push_back({listing.cell(i, 1 + kListingSender), listing.cell(i, 1 + kListingDate)});
  // The anti-spam list: sender and date after the server caption.
  const ListModel& spamList = app_.presentation().tabs().spamList();
  for (std::size_t i = 0; i < spamList.size(); ++i) spam.push_back({spamList.cell(i, 1), spamList.cell(i, 4)});
  auto verdict = filtering::decideAtCheck(context, header, listed, spam, std::time(nullptr));
  for (const auto line : verdict.logLines) app_.log().logAndShow(line);
  return verdict;
}

engine::RuleResult TransferAnswers::fileByRules(const std::string& from, const std::string& subject) {
  const auto& rules = app_.userData().rules();
  const auto index = filtering::matchRule(rules, from, subject);
  // When no rule matches, a default RuleResult is returned.
  if (!index) return {};
  const auto& rule = rules[*index];
  // An archive rule files into an archive folder and any other rule into a plain folder; both
  // carry the rule's target and name.
  return {rule.isArchive() ? engine::RuleResult::Kind::ArchiveFolder : engine::RuleResult::Kind::Folder, rule.target,
          rule.name};
}

bool TransferAnswers::spamAtRetrieval(const std::string& from, const std::string& subject, std::uint64_t size) {
  const filtering::SpamContext context{app_.userData().antispam(), app_.userData().contacts(),
                                       app_.config().configuration().settings.spamExtremeBlocking};
  // The size reaches the tests as decimal text, for example 1500 becomes "1500".
  return filtering::decideAtRetrieval(context, from, subject, std::to_string(size));
}

void TransferAnswers::acknowledgeNotStored(const engine::event::MessageNotStored& failure) {
  // Two boxes are shown in turn: the general notice, then where the raw copy was kept; with no raw
  // copy the path part is empty.
  ui_.inform(texts::kCaptionDecodeError, texts::kCannotDecodeBox, MessageIcon::Information);
  ui_.inform(texts::kCaptionDecodeError,
             std::string(texts::kRawFileBoxStart) + failure.rawCopy.value_or("") + std::string(texts::kRawFileBoxEnd),
             MessageIcon::Information);
}

}  // namespace plumeroc::app
