#include "app/message_list_commands.h"

#include <algorithm>

#include "app/message_command_texts.h"

namespace plumeroc::app {

std::vector<std::string> selectedMessages(const ListModel& list, const std::vector<std::size_t>& rows) {
  std::vector<std::string> messages;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (*row < list.size() && !list.row(*row).messagePath.empty()) messages.push_back(list.row(*row).messagePath);
  return messages;
}

std::optional<MoveRequest> confirmMove(Application& app, MoveKind kind, const ListModel& list,
                                       const std::vector<std::size_t>& rows, const std::string& folder) {
  auto messages = selectedMessages(list, rows);
  if (messages.empty()) return std::nullopt;
  struct Words {
    std::string_view log, caption, question;
  };
  const Words words = kind == MoveKind::Delete       ? Words{texts::kLogDeleting, texts::kCaptionAttentionDots,
                                                             texts::kAskDeleteSelected}
                      : kind == MoveKind::Favourites ? Words{texts::kLogFavourites, texts::kCaptionFavouritesDots,
                                                             texts::kAskFavouritesSelected}
                      : folder.empty()               ? Words{texts::kLogArchiving, texts::kCaptionAttentionDots,
                                                             texts::kAskArchiveSelected}
                                                     : Words{texts::kLogArchivingChosen, texts::kCaptionAttentionDots,
                                                             texts::kAskArchiveSelected};
  app.log().logAndShow(words.log);
  if (app.ui().ask(words.caption, words.question, MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
    return std::nullopt;
  return MoveRequest{kind, folder, std::move(messages)};
}

std::optional<MoveRequest> transferRequest(const Application& app, std::size_t target, const ListModel& list,
                                           const std::vector<std::size_t>& rows) {
  const auto& table = app.presentation().transferTargetTable();
  auto messages = selectedMessages(list, rows);
  if (target >= table.size() || messages.empty()) return std::nullopt;
  return MoveRequest{MoveKind::Folder, table[target].folder, std::move(messages)};
}

void markSelected(Application& app, const ListModel& list, const std::vector<std::size_t>& rows, bool read) {
  auto messages = selectedMessages(list, rows);
  std::reverse(messages.begin(), messages.end());  // first to last
  markMessages(app, messages, read);
}

}  // namespace plumeroc::app
