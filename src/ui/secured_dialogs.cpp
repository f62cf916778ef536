/*
 * Builds three dialogs that share one layout, a titled group box filling the dialog: a key dialog
 * that takes a pass phrase and a text, a masked pass-phrase dialog, and a read-only reader of a
 * deciphered text. Callers read the results through accessors once exec() has returned, and
 * PassPhraseDialog::ask wraps that sequence. The pass-phrase field is pre-filled from one
 * program-wide value that only a confirmation updates.
 */
#include "ui/secured_dialogs.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reading/secured_files.h"
#include "ui/qt_text.h"
#include "ui/secured_dialog_texts.h"

namespace plumeroc::ui {
namespace {

// The pass-phrase dialog's last confirmed value; never written anywhere.
QString& lastPassPhrase() {
  // A function-local static: it is created empty on the first call and is shared by every
  // PassPhraseDialog until the program exits.
  static QString last;
  return last;
}

// A dialog's one frame, filling it.
QVBoxLayout* framed(QDialog& dialog, std::string_view title) {
  auto* frame = new QGroupBox(qs(title), &dialog);
  // The outer layout is installed on the dialog and holds only the frame. The returned layout is
  // installed on the frame, so widgets added to it appear inside the box.
  auto* outer = new QVBoxLayout(&dialog);
  outer->addWidget(frame);
  return new QVBoxLayout(frame);
}

}  // namespace

KeyDialog::KeyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("keyDialog");
  setWindowTitle(qs(texts::kKeyCaption));
  QVBoxLayout* layout = framed(*this, texts::kKeyFrame);
  // Created without a parent; adding it to the frame's layout reparents it, so the frame owns it.
  key_ = new QLineEdit(qs(reading::examplePassPhrase()));
  key_->setObjectName("key");
  text_ = new QPlainTextEdit(qs(texts::kKeyTextPrompt));
  text_->setObjectName("securedText");
  confirm_ = new QPushButton(qs(texts::kKeyConfirm));
  confirm_->setObjectName("confirm");
  layout->addWidget(key_);
  layout->addWidget(text_, 1);
  layout->addWidget(confirm_);
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  connect(key_, &QLineEdit::returnPressed, this, &QDialog::accept);
  resize(420, 320);
}

std::string KeyDialog::passPhrase() const { return cp(key_->text()); }
std::string KeyDialog::typedText() const { return cp(text_->toPlainText()); }

PassPhraseDialog::PassPhraseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("passPhraseDialog");
  setWindowTitle(qs(texts::kPassPhraseCaption));
  QVBoxLayout* layout = framed(*this, texts::kPassPhraseFrame);
  field_ = new QLineEdit(lastPassPhrase());
  field_->setObjectName("passPhrase");
  field_->setEchoMode(QLineEdit::Password);
  confirm_ = new QPushButton(qs(texts::kPassPhraseConfirm));
  confirm_->setObjectName("confirm");
  confirm_->setDefault(true);
  layout->addWidget(field_);
  layout->addWidget(confirm_);
  // The value is stored before accept(), and only here, so closing or escaping the dialog leaves
  // the remembered phrase unchanged.
  const auto confirmed = [this] {
    lastPassPhrase() = field_->text();
    accept();
  };
  connect(confirm_, &QPushButton::clicked, this, confirmed);
  connect(field_, &QLineEdit::returnPressed, this, confirmed);
}

std::string PassPhraseDialog::passPhrase() const { return cp(field_->text()); }

bool PassPhraseDialog::ask(QWidget* parent, std::string& passPhrase) {
  PassPhraseDialog dialog(parent);
  // exec() runs a nested event loop; when the dialog is rejected, passPhrase is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  passPhrase = dialog.passPhrase();
  return true;
}

SecuredTextReader::SecuredTextReader(const std::string& text, QWidget* parent) : QDialog(parent) {
  setObjectName("securedTextReader");
  setWindowTitle(qs(texts::kReaderCaption));
  QVBoxLayout* layout = framed(*this, texts::kReaderFrame);
  text_ = new QPlainTextEdit(qs(text));
  text_->setObjectName("securedText");
  text_->setReadOnly(true);
  layout->addWidget(text_);
  resize(480, 360);
}

}  // namespace plumeroc::ui
