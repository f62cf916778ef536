/*
 * Edits one config::Signature. The constructor fills the text area, the active box and the file
 * button from the entry, and keeps the identity as it was given. entry() reads the controls back
 * into a new Signature with that same identity. The file button's caption also holds the chosen
 * path, or kSignatureNoFile when there is none. Confirm only accepts, so the caller reads entry()
 * afterwards.
 */
#include "ui/signature_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compose/compose_html.h"
#include "ui/html_dialog_texts.h"
#include "ui/html_editor_window.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

SignatureDialog::SignatureDialog(Purpose purpose, const config::Signature& entry, QWidget* parent)
    : QDialog(parent), identity_(entry.identity) {
  setObjectName("signatureDialog");
  const bool create = purpose == Purpose::Create;
  setWindowTitle(qs(create ? texts::kSignatureCreateCaption : texts::kSignatureModifyCaption));
  auto* frame = new QGroupBox(qs(texts::kSignatureFrame), this);
  text_ = new QPlainTextEdit(qs(entry.html), frame);
  text_->setObjectName("signatureText");
  active_ = new QCheckBox(qs(texts::kSignatureActive), frame);
  active_->setChecked(entry.active);
  auto* fileGroup = new QGroupBox(qs(texts::kSignatureFileGroup), frame);
  // An empty attachment is shown as the no-file caption, and entry() maps that caption back to an
  // empty string.
  file_ = new QPushButton(qs(entry.attachment.empty() ? texts::kSignatureNoFile : entry.attachment), fileGroup);
  file_->setObjectName("signatureFile");
  (new QVBoxLayout(fileGroup))->addWidget(file_);
  editor_ = new QPushButton(qs(texts::kSignatureEditor), frame);
  editor_->setObjectName("openEditor");
  confirm_ = new QPushButton(qs(create ? texts::kSignatureCreate : texts::kSignatureModify), frame);
  confirm_->setObjectName("confirm");
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(qs(std::string(texts::kSignatureFor) + " " + identity_), frame));
  layout->addWidget(text_, 1);
  layout->addWidget(active_);
  layout->addWidget(fileGroup);
  layout->addWidget(editor_);
  layout->addWidget(confirm_);
  (new QVBoxLayout(this))->addWidget(frame);
  connect(file_, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this);
    // A cancelled file dialog returns an empty string, so the previous caption stays.
    if (!chosen.trimmed().isEmpty()) file_->setText(chosen);
  });
  connect(editor_, &QPushButton::clicked, this, [this] { openEditor(); });
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  resize(520, 420);
}

config::Signature SignatureDialog::entry() const {
  const QString file = file_->text();
  // The plain text is passed through compose::crLfLines before it is stored as the signature's
  // html.
  return {identity_, active_->isChecked(), file == qs(texts::kSignatureNoFile) ? std::string() : cp(file),
          compose::crLfLines(cp(text_->toPlainText()))};
}

void SignatureDialog::openEditor() {
  // The box is ticked before the editor opens, so it stays ticked whatever the editor returns.
  active_->setChecked(true);
  // The string the editor returns replaces the whole text area.
  text_->setPlainText(qs(HtmlEditorWindow::edit(this)));
}

}  // namespace plumeroc::ui
