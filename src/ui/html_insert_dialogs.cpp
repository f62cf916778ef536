/*
 * Builds the link and table dialogs and runs them against whichever HTML editor is shown. Each
 * command opens its dialog modally and acts only on acceptance. A table becomes compose::tableHtml
 * text, which replaces the source editor's selection or is inserted at the visual cursor. A link
 * replaces the source selection with compose::linkHtml, or in the visual editor gets anchor
 * formatting on the selection or is inserted as a new link; a blank address removes the link
 * around the cursor instead. The table dialog keeps its last confirmed parameters in a
 * function-local static.
 */
#include "ui/html_insert_dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "text/case.h"
#include "ui/html_dialog_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// The table dialog's choices of its last confirmation.
compose::TableParameters& lastTable() {
  // Default-constructed at first. It is written only when the table dialog is confirmed, so a
  // dialog closed any other way leaves the previous choices.
  static compose::TableParameters last;
  return last;
}

template <std::size_t N>
QComboBox* choiceBox(const std::array<std::string_view, N>& names, int current, QWidget* parent) {
  auto* box = new QComboBox(parent);
  for (const auto name : names) box->addItem(qs(name));
  box->setCurrentIndex(current);
  return box;
}

QLineEdit* digitsField(int value, QWidget* parent) {
  auto* field = new QLineEdit(QString::number(value), parent);
  // Only digits can be typed.
  field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
  return field;
}

// The selection, or else the whole link around the cursor.
QTextCursor linkSelection(QTextEdit& visual) {
  QTextCursor cursor = visual.textCursor();
  if (cursor.hasSelection()) return cursor;
  const int at = cursor.position();
  // Only the fragments of the cursor's own block are searched. The test includes both ends: for a
  // link at 10 with length 4, positions 10 to 14 all select it.
  for (auto it = cursor.block().begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.charFormat().isAnchor() && fragment.position() <= at && at <= fragment.position() + fragment.length()) {
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      break;
    }
  }
  // When no link surrounds the cursor, it is returned without a selection, and removeLink then
  // does nothing.
  return cursor;
}

}  // namespace

LinkDialog::LinkDialog(const std::string& address, QWidget* parent) : QDialog(parent) {
  setObjectName("linkDialog");
  setWindowTitle(qs(texts::kLinkCaption));
  auto* frame = new QGroupBox(qs(texts::kLinkFrame), this);
  field_ = new QLineEdit(qs(address), frame);
  field_->setObjectName("address");
  confirm_ = new QPushButton(qs(texts::kLinkConfirm), frame);
  confirm_->setObjectName("confirm");
  confirm_->setDefault(true);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(field_);
  layout->addWidget(confirm_);
  (new QVBoxLayout(this))->addWidget(frame);
  // Only this button accepts; setDefault also lets Enter press it. Closing the window any other
  // way rejects the dialog.
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
  resize(380, sizeHint().height());
}

std::string LinkDialog::address() const { return cp(field_->text()); }

TableDialog::TableDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("tableDialog");
  setWindowTitle(qs(texts::kTableCaption));
  const compose::TableParameters& last = lastTable();
  auto* frame = new QGroupBox(qs(texts::kTableFrame), this);
  title_ = new QLineEdit(qs(last.caption), frame);
  columns_ = digitsField(last.columns, frame);
  rows_ = digitsField(last.rows, frame);
  borders_ = choiceBox(texts::kTableBorderNames, last.border, frame);
  borderColour_ = choiceBox(texts::kTableColourNames, last.borderColour, frame);
  width_ = choiceBox(texts::kTableWidthNames, last.width, frame);
  fill_ = choiceBox(texts::kTableColourNames, last.fill, frame);
  confirm_ = new QPushButton(qs(texts::kTableConfirm), frame);
  confirm_->setObjectName("confirm");
  confirm_->setDefault(true);
  auto* form = new QFormLayout(frame);
  form->addRow(title_);
  form->addRow(qs(texts::kTableColumns), columns_);
  form->addRow(qs(texts::kTableRows), rows_);
  form->addRow(qs(texts::kTableBorders), borders_);
  form->addRow(qs(texts::kTableBorderColour), borderColour_);
  form->addRow(qs(texts::kTableWidth), width_);
  form->addRow(qs(texts::kTableFill), fill_);
  form->addRow(confirm_);
  (new QVBoxLayout(this))->addWidget(frame);
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // Stored before accept, so the next dialog opens on these choices whatever the caller does
    // with them.
    lastTable() = parameters();
    accept();
  });
}

compose::TableParameters TableDialog::parameters() const {
  compose::TableParameters table;
  table.caption = cp(title_->text());
  // toInt gives 0 for an empty field.
  table.columns = columns_->text().toInt();
  table.rows = rows_->text().toInt();
  // These are positions in the kTable...Names lists the boxes were filled from, not values of
  // their own.
  table.border = borders_->currentIndex();
  table.borderColour = borderColour_->currentIndex();
  table.width = width_->currentIndex();
  table.fill = fill_->currentIndex();
  return table;
}

void removeLink(QTextEdit& visual) {
  QTextCursor cursor = linkSelection(visual);
  if (!cursor.hasSelection()) return;
  // mergeCharFormat changes only the properties set here. It drops the anchor and resets underline
  // and colour to the palette's text brush, while keeping other formatting such as bold.
  QTextCharFormat plain;
  plain.setAnchor(false);
  plain.setAnchorHref(QString());
  plain.setFontUnderline(false);
  plain.setForeground(visual.palette().text());
  cursor.mergeCharFormat(plain);
}

void insertLinkCommand(const HtmlEditors& editors, QWidget* parent) {
  LinkDialog dialog(std::string(texts::kLinkPlaceholder), parent);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string address = dialog.address();
  // An address made only of spaces counts as blank.
  const bool blank = text::trim(address).empty();
  // In the source editor a blank address changes nothing, yet the message below is still shown.
  if (editors.source && editors.sourceShown) {
    // The selected source text becomes the link's text.
    if (!blank) editors.source->replaceSelectedText(qs(compose::linkHtml(address, cp(editors.source->selectedText()))));
  } else if (blank) {
    removeLink(*editors.visual);
  } else {
    QTextCursor cursor = editors.visual->textCursor();
    if (cursor.hasSelection()) {
      QTextCharFormat link;
      link.setAnchor(true);
      link.setAnchorHref(qs(address));
      link.setFontUnderline(true);
      // The palette's link brush makes the new anchor look like a link; the merge keeps the rest
      // of the formatting.
      link.setForeground(editors.visual->palette().link());
      cursor.mergeCharFormat(link);
    } else {
      cursor.insertHtml(qs(compose::linkHtml(address, "")));
    }
  }
  inform(parent, texts::kLinkDoneCaption, std::string(texts::kLinkDone) + address + std::string(texts::kLinkDoneEnd),
         QMessageBox::Information);
}

void insertTable(const HtmlEditors& editors, const compose::TableParameters& table) {
  const QString html = qs(compose::tableHtml(table));
  if (editors.source && editors.sourceShown) editors.source->replaceSelectedText(html);
  else editors.visual->textCursor().insertHtml(html);
}

void insertTableCommand(const HtmlEditors& editors, QWidget* parent) {
  TableDialog dialog(parent);
  // The parameters are read after exec while the dialog still exists. lastTable was already
  // updated by the confirm button.
  if (dialog.exec() == QDialog::Accepted) insertTable(editors, dialog.parameters());
}

}  // namespace plumeroc::ui
