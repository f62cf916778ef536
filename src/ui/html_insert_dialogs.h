#pragma once
// The link and table dialogs of the HTML editors ("Insertion d'un lien", "Insertion d'un
// tableau"), and the commands that run them on an editor: the visual one (QTextEdit) or the
// source one (QsciScintilla), whichever is shown.
#include <QDialog>
#include <string>

#include "compose/html_inserts.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QsciScintilla;

namespace plumeroc::ui {

class LinkDialog final : public QDialog {
 public:
  LinkDialog(const std::string& address, QWidget* parent = nullptr);
  QLineEdit* field() const { return field_; }
  QPushButton* confirmButton() const { return confirm_; }
  std::string address() const;

 private:
  QLineEdit* field_;
  QPushButton* confirm_;
};

// Opens on the choices of its last confirmation (the defaults at first).
class TableDialog final : public QDialog {
 public:
  explicit TableDialog(QWidget* parent = nullptr);
  QLineEdit* titleField() const { return title_; }
  QLineEdit* columnsField() const { return columns_; }
  QLineEdit* rowsField() const { return rows_; }
  QComboBox* bordersBox() const { return borders_; }
  QComboBox* borderColourBox() const { return borderColour_; }
  QComboBox* widthBox() const { return width_; }
  QComboBox* fillBox() const { return fill_; }
  QPushButton* confirmButton() const { return confirm_; }
  compose::TableParameters parameters() const;

 private:
  QLineEdit* title_;
  QLineEdit* columns_;
  QLineEdit* rows_;
  QComboBox* borders_;
  QComboBox* borderColour_;
  QComboBox* width_;
  QComboBox* fill_;
  QPushButton* confirm_;
};

// The editor a command works on: the source one when given and shown, else the visual one.
struct HtmlEditors {
  QTextEdit* visual = nullptr;
  QsciScintilla* source = nullptr;  // may be null
  bool sourceShown = false;
};

// "Insérer un lien": a non-blank address links the selection (or is inserted as its own link), a
// blank one removes the link at the selection; either way "Lien : ... activé !" follows.
void insertLinkCommand(const HtmlEditors& editors, QWidget* parent);
// "Desactiver le lien": the link at the selection or the cursor goes, its text stays.
void removeLink(QTextEdit& visual);
// "Insérer un tableau".
void insertTableCommand(const HtmlEditors& editors, QWidget* parent);
// The table inserted at the cursor of the editor shown.
void insertTable(const HtmlEditors& editors, const compose::TableParameters& table);

}  // namespace plumeroc::ui
