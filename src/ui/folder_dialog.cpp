/*
 * Edits one entry of a user folder list that the caller owns and the dialog holds by reference, so
 * an accepted change is already in that list when the dialog closes. The directory name is cleaned
 * when its field is left and cleaned again on apply. The config functions decide whether the entry
 * is accepted.
 */
#include "ui/folder_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

FolderDialog::FolderDialog(config::UserFolderList& folders, const config::AccountList& accounts,
                           std::optional<std::size_t> index, QWidget* parent)
    : QDialog(parent), folders_(folders), accounts_(accounts), index_(index) {
  setObjectName("folderDialog");
  setWindowTitle(qs(texts::kFolderCaption));
  // An index past the end counts as adding: with 3 folders, index 5 opens an empty add form, and
  // applying it adds a folder.
  const bool adding = !index_ || *index_ >= folders_.size();
  if (adding) index_.reset();
  auto* frame = new QGroupBox(qs(adding ? texts::kFolderAddFrame : texts::kFolderModifyFrame), this);
  tabName_ = new QLineEdit(frame);
  tabName_->setObjectName("folderTabName");
  dirName_ = new QLineEdit(frame);
  dirName_->setObjectName("folderDirName");
  auto* button = new QPushButton(qs(adding ? texts::kFolderAddButton : texts::kFolderModifyButton), frame);
  button->setObjectName("folderApply");
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(qs(texts::kFolderTab), frame), 0, 0);
  grid->addWidget(tabName_, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kFolderDir), frame), 1, 0);
  grid->addWidget(dirName_, 1, 1);
  grid->addWidget(button, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  if (index_) {
    tabName_->setText(qs(folders_[*index_].tabName));
    dirName_->setText(qs(folders_[*index_].dirName));
  }
  // The directory name is made a valid folder name when the field is left.
  connect(dirName_, &QLineEdit::editingFinished, this,
          [this] { dirName_->setText(qs(config::cleanFolderDirName(cp(dirName_->text())))); });
  connect(button, &QPushButton::clicked, this, [this] { apply(); });
}

void FolderDialog::apply() {
  // The cleaned directory name is put back in the field so the user sees what was stored or
  // refused.
  config::UserFolder folder{cp(tabName_->text()), config::cleanFolderDirName(cp(dirName_->text()))};
  dirName_->setText(qs(folder.dirName));
  // Only adding passes the accounts list; changing is given the folder list and the index.
  const auto refusal = index_ ? config::changeUserFolder(folders_, *index_, std::move(folder))
                              : config::addUserFolder(folders_, accounts_, std::move(folder));
  // A refusal keeps the dialog open with the fields as they are, so the user can correct them.
  if (refusal) {
    inform(this, texts::kCaptionAttention, *refusal, QMessageBox::Critical);
    return;
  }
  accept();
}

}  // namespace plumeroc::ui
