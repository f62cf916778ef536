/*
 * Builds a tool window that lists what can be done with a dropped file: two rows for any file and
 * four for an image, under a label with the file's name. Confirming with the button or a double
 * click stores the row as a Choice and accepts, while closing the window leaves choice empty.
 */
#include "ui/drop_choice_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/html_dialog_texts.h"

namespace plumeroc::ui {

DropChoiceDialog::DropChoiceDialog(bool image, const std::string& fileName, QWidget* parent) : QDialog(parent) {
  setObjectName("dropChoiceDialog");
  setWindowTitle(qs(image ? texts::kDropImageCaption : texts::kDropFileCaption));
  setWindowFlag(Qt::Tool);
  auto* frame = new QGroupBox(qs(texts::kDropFrame), this);
  title_ = new QLabel(qs(fileName), frame);
  choices_ = new QListWidget(frame);
  choices_->setObjectName("choices");
  choices_->addItem(qs(texts::kDropJustAttach));
  choices_->addItem(qs(texts::kDropEncipher));
  if (image) {
    choices_->addItem(qs(texts::kDropInsertImage));
    choices_->addItem(qs(texts::kDropAsBackground));
  }
  choices_->setCurrentRow(0);
  add_ = new QPushButton(qs(texts::kDropAdd), frame);
  add_->setObjectName("add");
  add_->setDefault(true);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(title_);
  layout->addWidget(choices_);
  layout->addWidget(add_);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  // The row number is cast straight to Choice, so rows must be added in the enum's order; with no
  // current row nothing is stored and the dialog stays open.
  const auto confirm = [this] {
    if (choices_->currentRow() < 0) return;
    choice_ = static_cast<Choice>(choices_->currentRow());
    accept();
  };
  connect(add_, &QPushButton::clicked, this, confirm);
  connect(choices_, &QListWidget::itemDoubleClicked, this, confirm);
}

}  // namespace plumeroc::ui
