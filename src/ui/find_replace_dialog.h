#pragma once
// The compose window's find and replace dialog ("Chercher .. Remplacer .. Dans le mail", F3):
// find next, replace, replace all, match case, whole words. It works on whichever editor the
// window shows when a button is pressed: the visual one or the HTML source.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QsciScintilla;

namespace plumeroc::ui {

class FindReplaceDialog final : public QDialog {
 public:
  // sourceShown: true when the source editor is the one to search.
  FindReplaceDialog(QTextEdit* visual, QsciScintilla* source, std::function<bool()> sourceShown, QWidget* parent);

  // Shows the dialog in front, the selected text (one line) as what to find.
  void start();
  // The buttons' commands. findNext wraps round to the start once; replace replaces the
  // selection when it is the text searched, then finds the next one; replaceAll returns the
  // number replaced, as one undo step.
  bool findNext();
  bool replace();
  int replaceAll();

  QLineEdit* findField() const { return find_; }
  QLineEdit* replaceField() const { return replacement_; }
  QCheckBox* matchCaseBox() const { return matchCase_; }
  QCheckBox* wholeWordsBox() const { return wholeWords_; }
  QPushButton* findButton() const { return findButton_; }
  QPushButton* replaceButton() const { return replaceButton_; }
  QPushButton* replaceAllButton() const { return replaceAllButton_; }
  // What the last command found or changed.
  QLabel* resultLabel() const { return result_; }

 private:
  bool inSource() const { return sourceShown_ && sourceShown_(); }
  bool selectionIsSearched() const;
  void showResult(const QString& text);

  QTextEdit* visual_;
  QsciScintilla* source_;
  std::function<bool()> sourceShown_;
  QLineEdit* find_;
  QLineEdit* replacement_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QPushButton* findButton_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
  QLabel* result_;
};

}  // namespace plumeroc::ui
