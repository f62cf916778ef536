/*
 * Provides the spam tab's context menu and its recovery dialog. spamListMenu captures the selected
 * rows and shows a two-action menu. Recover turns the rows into message ids through
 * app::spamToRecover and runs the dialog modally. Delete builds a request with app::spamDeletion
 * and hands it straight to the MoveRunner. The dialog lists the captions of app::recoveryTargets
 * in order, and recover looks the targets up again so that row i maps to targets[i].
 */
#include "ui/spam_recovery_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/spam_recovery.h"
#include "ui/antispam_texts.h"
#include "ui/message_box.h"
#include "ui/message_commands_ui.h"
#include "ui/message_list_view.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

SpamRecoveryDialog::SpamRecoveryDialog(app::Application& core, MoveRunner& runner, std::vector<std::string> messages,
                                       QWidget* parent)
    : QDialog(parent), core_(core), runner_(runner), messages_(std::move(messages)) {
  setObjectName("spamRecovery");
  setWindowTitle(qs(texts::kRecoveryCaption));
  // The group title embeds how many messages are being recovered.
  auto* group = new QGroupBox(qs(std::string(texts::kRecoveryGroupBefore) + std::to_string(messages_.size()) +
                                 std::string(texts::kRecoveryGroupAfter)),
                              this);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(new QLabel(qs(texts::kRecoveryChoose), group));
  targets_ = new QListWidget(group);
  targets_->setObjectName("recoveryTargets");
  for (const app::TransferTarget& target : app::recoveryTargets(core_)) targets_->addItem(qs(target.caption));
  // With no targets, no row is current and the button below is disabled, so recover cannot start.
  if (targets_->count() > 0) targets_->setCurrentRow(0);
  layout->addWidget(targets_, 1);
  whitelist_ = new QCheckBox(qs(texts::kRecoveryWhitelist), group);
  whitelist_->setObjectName("recoveryWhitelist");
  layout->addWidget(whitelist_);
  auto* button = new QPushButton(qs(texts::kRecoveryButton), group);
  button->setObjectName("recoveryButton");
  button->setEnabled(targets_->count() > 0);
  layout->addWidget(button, 0, Qt::AlignRight);
  connect(button, &QPushButton::clicked, this, [this] { recover(); });
  (new QVBoxLayout(this))->addWidget(group);
}

void SpamRecoveryDialog::recover() {
  const int row = targets_->currentRow();
  const auto& targets = app::recoveryTargets(core_);
  // A row of -1 (nothing selected) or one past the end of the fetched targets does nothing, and
  // the dialog stays open.
  if (row < 0 || static_cast<std::size_t>(row) >= targets.size()) return;
  try {
    runner_.run(app::recoveryRequest(core_, targets[static_cast<std::size_t>(row)].folder, messages_,
                                     whitelist_->isChecked()));
  } catch (const std::invalid_argument& e) {
    inform(this, texts::kCaptionAttention, e.what(), QMessageBox::Warning);
  }
  // The dialog closes both after a started move and after the warning.
  accept();
}

void spamListMenu(app::Application& core, MoveRunner& runner, MessageListView& view, QPoint at, QWidget* parent) {
  // The rows are read before the menu opens, so they are the selection at the moment of the
  // right-click.
  const auto rows = view.selectedRows();
  QMenu menu;
  QAction* recover = menu.addAction(qs(texts::kRecoverSpam));
  recover->setObjectName("recoverSpam");
  QAction* remove = menu.addAction(qs(texts::kDeleteSpam));
  remove->setObjectName("deleteSpam");
  // exec blocks until a choice is made. It returns null when the menu is dismissed, and then
  // neither branch runs.
  QAction* chosen = menu.exec(at);
  if (chosen == recover) {
    // An empty optional means no message to recover, and no dialog opens.
    if (auto messages = app::spamToRecover(core, rows)) {
      SpamRecoveryDialog dialog(core, runner, std::move(*messages), parent);
      dialog.exec();
    }
  } else if (chosen == remove) {
    if (auto request = app::spamDeletion(core, rows)) runner.run(std::move(*request));
  }
}

}  // namespace plumeroc::ui
