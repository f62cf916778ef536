/*
 * Builds and runs, in one call, a modal dialog that asks for an IMAP folder name, for a new folder
 * or, when an old name is given, for a rename. The dialog lives on the stack and its widgets are
 * freed with it through their parents. The name field is read after exec returns, whatever the
 * result.
 */
#include "ui/imap_folder_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/case.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

std::string askImapFolderName(QWidget* parent, const std::optional<std::string>& oldName) {
  QDialog dialog(parent);
  dialog.setObjectName("imapFolderDialog");
  const bool renaming = oldName.has_value();
  dialog.setWindowTitle(qs(renaming ? texts::kImapRenameCaption : texts::kImapCreateCaption));
  // Renaming reuses the caption as the frame's title, while creating has its own frame text.
  auto* frame = new QGroupBox(qs(renaming ? texts::kImapRenameCaption : texts::kImapCreateFrame), &dialog);
  auto* grid = new QGridLayout(frame);
  auto* name = new QLineEdit(frame);
  name->setObjectName("imapFolderName");
  if (renaming) {
    auto* old = new QLineEdit(qs(*oldName), frame);
    old->setObjectName("imapFolderOldName");
    old->setReadOnly(true);
    grid->addWidget(new QLabel(qs(texts::kImapRenameOld), frame), 0, 0);
    grid->addWidget(old, 0, 1);
    grid->addWidget(new QLabel(qs(texts::kImapRenameNew), frame), 1, 0);
  } else {
    // The default text is preselected, so typing replaces it; left untouched, it is returned as
    // the name.
    name->setText(qs(texts::kImapCreateField));
    name->selectAll();
  }
  // The name field always sits in row 1, column 1. When creating, row 0 and the label cell of row
  // 1 stay empty.
  grid->addWidget(name, 1, 1);
  auto* button = new QPushButton(qs(renaming ? texts::kImapRenameButton : texts::kImapCreateButton), frame);
  button->setObjectName("imapFolderApply");
  grid->addWidget(button, 2, 1);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(frame);
  QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
  // Trimmed, so a name of only spaces comes back empty, which the callers treat as none.
  return std::string(text::trim(cp(name->text())));
}

}  // namespace plumeroc::ui
