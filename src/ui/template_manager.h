#pragma once
// "Réponses personnalisées": the reply templates added, changed and deleted in two steps (the
// title, then the text), on the core's list; closing the window writes reponse.dat.
#include <QDialog>
#include <functional>

#include "app/application.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace plumeroc::ui {

class TemplateManager final : public QDialog {
 public:
  enum class Mode { Add, Modify, Delete };

  TemplateManager(app::Application& core, QWidget* parent);
  // The HTML editor's finished document (tests put their own in place of the modal editor).
  std::function<std::string(QWidget*)> editHtml;

  QRadioButton* modeChoice(Mode mode) const { return modes_[static_cast<int>(mode)]; }
  QRadioButton* helpChoice() const { return help_; }
  QPushButton* nextButton() const { return next_; }
  QLineEdit* newTitle() const { return newTitle_; }
  QComboBox* titles() const { return titles_; }
  QPushButton* toStep2() const { return toStep2_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* actionButton() const { return action_; }
  QPlainTextEdit* textField() const { return text_; }
  QCheckBox* htmlBox() const { return html_; }
  QPushButton* htmlEditorButton() const { return htmlEditor_; }
  QPushButton* variablesButton() const { return variablesButton_; }
  QListWidget* variables() const { return variables_; }
  // 0 the welcome page, 1 and 2 the steps.
  int step() const;

  void done(int result) override;

 private:
  void next();
  void back();
  void titleChosen(int index);
  void act();
  void showSteps(int step);
  std::string title() const;

  app::Application& core_;
  Mode mode_ = Mode::Add;
  QStackedWidget* pages_;
  QRadioButton* modes_[3];
  QRadioButton* help_;
  QPushButton* next_;
  QLabel* hint_;
  QLineEdit* newTitle_;
  QComboBox* titles_;
  QPushButton* toStep2_;
  QPlainTextEdit* text_;
  QCheckBox* html_;
  QPushButton* htmlEditor_;
  QPushButton* variablesButton_;
  QListWidget* variables_;
  QPushButton* back_;
  QPushButton* action_;
};

}  // namespace plumeroc::ui
