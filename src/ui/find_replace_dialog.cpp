/*
 * Searches and replaces in whichever of two editors inSource picks at the moment a command runs: a
 * QTextEdit through QTextDocument::find, or a QsciScintilla through findFirst and findNext. Each
 * command reads the find field and both check boxes afresh, so changing them between clicks takes
 * effect at once. replace builds on findNext: it replaces the selection only when it equals the
 * searched text, then moves on to the next match. Every command reports through the result label.
 */
#include "ui/find_replace_dialog.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "ui/compose_window_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

FindReplaceDialog::FindReplaceDialog(QTextEdit* visual, QsciScintilla* source, std::function<bool()> sourceShown,
                                     QWidget* parent)
    : QDialog(parent), visual_(visual), source_(source), sourceShown_(std::move(sourceShown)) {
  setWindowTitle(qs(texts::kFindCaption));
  // The dialog is modeless, so the user can keep typing in the editor while it stays open.
  setModal(false);
  find_ = new QLineEdit;
  replacement_ = new QLineEdit;
  matchCase_ = new QCheckBox(qs(texts::kFindMatchCase));
  wholeWords_ = new QCheckBox(qs(texts::kFindWholeWords));
  findButton_ = new QPushButton(qs(texts::kFindNext));
  replaceButton_ = new QPushButton(qs(texts::kFindReplace));
  replaceAllButton_ = new QPushButton(qs(texts::kFindReplaceAll));
  auto* close = new QPushButton(qs(texts::kFindClose));
  // Only the find button is the default, so Enter in a field means find next, never replace.
  findButton_->setDefault(true);
  for (QPushButton* b : {replaceButton_, replaceAllButton_, close}) b->setAutoDefault(false);
  result_ = new QLabel;

  auto* findLabel = new QLabel(qs(texts::kFindWhat));
  // The buddies make each label's shortcut letter move focus to its field.
  findLabel->setBuddy(find_);
  auto* replaceLabel = new QLabel(qs(texts::kFindReplaceWith));
  replaceLabel->setBuddy(replacement_);
  auto* grid = new QGridLayout;
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(find_, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replacement_, 1, 1);
  grid->addWidget(matchCase_, 2, 1);
  grid->addWidget(wholeWords_, 3, 1);
  grid->addWidget(result_, 4, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {findButton_, replaceButton_, replaceAllButton_, close}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  connect(findButton_, &QPushButton::clicked, this, [this] { findNext(); });
  connect(replaceButton_, &QPushButton::clicked, this, [this] { replace(); });
  connect(replaceAllButton_, &QPushButton::clicked, this, [this] { replaceAll(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void FindReplaceDialog::start() {
  const QString selected = inSource() ? source_->selectedText() : visual_->textCursor().selectedText();
  // A selection over several lines is no search text.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QLatin1Char('\n')))
    find_->setText(selected);
  // The old result is cleared so that a stale not-found message does not show when the dialog
  // opens again.
  result_->clear();
  show();
  raise();
  activateWindow();
  find_->setFocus();
  find_->selectAll();
}

void FindReplaceDialog::showResult(const QString& text) { result_->setText(text); }

bool FindReplaceDialog::findNext() {
  const QString text = find_->text();
  // An empty search finds nothing and leaves the result label as it was.
  if (text.isEmpty()) return false;
  const bool caseSensitive = matchCase_->isChecked();
  const bool whole = wholeWords_->isChecked();
  bool found = false;
  if (inSource()) {
    // The arguments mean no regular expression, and wrap is set so the search goes round past the
    // end of the text.
    found = source_->findFirst(text, false, caseSensitive, whole, true);
  } else {
    QTextDocument::FindFlags flags;
    if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (whole) flags |= QTextDocument::FindWholeWords;
    // The search starts from the current cursor, so a match that is already selected is passed
    // over and the next one is found.
    QTextCursor next = visual_->document()->find(text, visual_->textCursor(), flags);
    if (next.isNull()) next = visual_->document()->find(text, 0, flags);  // once round from the start
    found = !next.isNull();
    if (found) visual_->setTextCursor(next);
  }
  // An empty string clears the label after a successful search.
  showResult(found ? QString() : qs(texts::kFindNotFound));
  return found;
}

bool FindReplaceDialog::selectionIsSearched() const {
  const QString selected = inSource() ? source_->selectedText() : visual_->textCursor().selectedText();
  // The comparison follows the match-case box; the whole-words box is not checked here.
  return !selected.isEmpty() &&
         selected.compare(find_->text(), matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool FindReplaceDialog::replace() {
  if (find_->text().isEmpty()) return false;
  // When the selection is not the searched text, nothing is replaced and the call acts as find
  // next.
  if (selectionIsSearched()) {
    if (inSource()) {
      source_->replaceSelectedText(replacement_->text());
    } else {
      QTextCursor cursor = visual_->textCursor();
      // insertText replaces the cursor's selection.
      cursor.insertText(replacement_->text());
      visual_->setTextCursor(cursor);
    }
  }
  return findNext();
}

int FindReplaceDialog::replaceAll() {
  const QString text = find_->text();
  if (text.isEmpty()) return 0;
  const QString replacement = replacement_->text();
  const bool caseSensitive = matchCase_->isChecked();
  const bool whole = wholeWords_->isChecked();
  int count = 0;
  // Each search starts after the text just put in, so a replacement holding the searched text
  // cannot make this loop forever.
  if (inSource()) {
    source_->beginUndoAction();
    bool found = source_->findFirst(text, false, caseSensitive, whole, false, true, 0, 0, false);
    while (found) {
      source_->replace(replacement);
      ++count;
      found = source_->findNext();
    }
    source_->endUndoAction();
  } else {
    QTextDocument::FindFlags flags;
    if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (whole) flags |= QTextDocument::FindWholeWords;
    QTextDocument* document = visual_->document();
    // This extra cursor only frames the edit block; the matches themselves are edited through the
    // found cursors inside it.
    QTextCursor step(document);
    step.beginEditBlock();
    for (QTextCursor found = document->find(text, 0, flags); !found.isNull(); found = document->find(text, found, flags)) {
      found.insertText(replacement);
      ++count;
    }
    step.endEditBlock();
  }
  // For 3 replacements the label reads "3" followed by kFindReplacedCount.
  showResult(count == 0 ? qs(texts::kFindNotFound) : QString::number(count) + qs(texts::kFindReplacedCount));
  return count;
}

}  // namespace plumeroc::ui
