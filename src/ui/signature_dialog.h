#pragma once
// The signature dialog: the signature's HTML for one identity, whether it is active, and a file
// attached with it. The Signatures page captions it for creating or modifying.
#include <QDialog>
#include <string>

#include "config/signatures.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace plumeroc::ui {

class SignatureDialog final : public QDialog {
 public:
  enum class Purpose { Create, Modify };
  // Prefilled from the entry (its identity on the line "Signature pour :").
  SignatureDialog(Purpose purpose, const config::Signature& entry, QWidget* parent = nullptr);

  QPlainTextEdit* textArea() const { return text_; }
  QCheckBox* activeBox() const { return active_; }
  QPushButton* fileButton() const { return file_; }
  QPushButton* editorButton() const { return editor_; }
  QPushButton* confirmButton() const { return confirm_; }
  // The entry as the dialog shows it: the file empty while the button says "Choisir un fichier".
  config::Signature entry() const;
  // "&Ouvrir l'éditeur HTML pour écrire la signature !": ticks the box, then the editor's finished
  // document becomes the text.
  void openEditor();

 private:
  std::string identity_;
  QPlainTextEdit* text_;
  QCheckBox* active_;
  QPushButton* file_;
  QPushButton* editor_;
  QPushButton* confirm_;
};

}  // namespace plumeroc::ui
