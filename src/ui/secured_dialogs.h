#pragma once
// The dialogs of secured texts and attachments: the key dialog ("Clé") that takes a pass phrase
// and the text to secure, the pass-phrase dialog that enciphers attachments and deciphers, and the
// reader of a secured text. Pass phrases and plain texts stay in memory.
#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plumeroc::ui {

class KeyDialog final : public QDialog {
 public:
  explicit KeyDialog(QWidget* parent = nullptr);
  QLineEdit* keyField() const { return key_; }
  QPlainTextEdit* textArea() const { return text_; }
  QPushButton* confirmButton() const { return confirm_; }
  std::string passPhrase() const;
  std::string typedText() const;

 private:
  QLineEdit* key_;
  QPlainTextEdit* text_;
  QPushButton* confirm_;
};

// The field keeps the last pass phrase confirmed in it for the life of the program (in memory).
class PassPhraseDialog final : public QDialog {
 public:
  explicit PassPhraseDialog(QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  QPushButton* confirmButton() const { return confirm_; }
  std::string passPhrase() const;
  // Shows the dialog modally; the pass phrase, or nothing when it was not confirmed.
  static bool ask(QWidget* parent, std::string& passPhrase);

 private:
  QLineEdit* field_;
  QPushButton* confirm_;
};

class SecuredTextReader final : public QDialog {
 public:
  SecuredTextReader(const std::string& text, QWidget* parent = nullptr);
  QPlainTextEdit* textArea() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

}  // namespace plumeroc::ui
