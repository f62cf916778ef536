/*
 * ForwardDialog collects a recipient text and hands it to its forward callback. ForwardWindows
 * gives compose's forwarding code the program's windows: it is both the prompt that opens this
 * dialog and the password prompt. It also starts forwarding, either from a stored message or from
 * a list.
 */
#include "ui/forward_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "compose/compose_texts.h"
#include "compose/recipients.h"
#include "ui/contact_menu.h"
#include "text/case.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/reading_window.h"

namespace plumeroc::ui {

ForwardDialog::ForwardDialog(const contacts::ContactBook& book, std::string_view caption,
                 std::function<bool(const std::string&)> forward, QWidget* parent)
    : QDialog(parent), forward_(std::move(forward)) {
  setWindowTitle(qs(caption));
  setMinimumWidth(460);
  auto* to = new QToolButton;
  to->setText(qs(compose::texts::kForwardTo));
  to->setPopupMode(QToolButton::InstantPopup);
  menu_ = new QMenu(to);
  to->setMenu(menu_);
  field_ = new QLineEdit;
  // Each contact picked from the menu is appended to what the field already holds, so several
  // picks build a list of recipients.
  addContactGroups(*menu_, book, [this](const contacts::Contact& contact) {
    std::string field = cp(field_->text());
    compose::appendRecipient(field, compose::contactLine(contact));
    field_->setText(qs(field));
  });
  button_ = new QPushButton(qs(compose::texts::kForwardButton));
  button_->setDefault(true);
  connect(button_, &QPushButton::clicked, this, [this] { forwardClicked(); });

  auto* row = new QHBoxLayout;
  row->addWidget(to);
  row->addWidget(field_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(button_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
}

void ForwardDialog::forwardClicked() {
  const std::string typed = cp(field_->text());
  // Text made only of whitespace is ignored, with no message shown.
  if (text::trim(typed).empty()) return;
  // When forward_ returns false the dialog stays open with the text as typed.
  if (forward_(typed)) accept();
}

void ForwardWindows::showForwardDialog(std::string_view caption, const std::function<bool(const std::string&)>& forward) {
  // The dialog is modal and on the stack: it runs until closed and is destroyed on return.
  ForwardDialog dialog(app_.userData().contacts(), caption, forward, parent_);
  dialog.exec();
}

reading::PasswordAnswer ForwardWindows::askMessagePassword(std::string_view login) {
  MessagePasswordDialog dialog(login, parent_);
  // A cancelled dialog returns a default-constructed answer.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.answer();
}

void ForwardWindows::forwardOpenMessage(std::string_view basePath) {
  // boxes lives until the function returns, so it covers the whole forwarding call that uses it.
  WindowBoxes boxes(parent_);
  compose::ForwardServices services{app_, boxes, *this, *this, {}, {}};
  compose::forwardStoredMessage(services, basePath);
}

void ForwardWindows::forwardFromList(std::string_view basePath) {
  WindowBoxes boxes(parent_);
  compose::ForwardServices services{app_, boxes, *this, *this, {}, {}};
  compose::forwardFromList(services, basePath);
}

}  // namespace plumeroc::ui
