/*
 * A three-page wizard on a QStackedWidget. Page 0 chooses add, modify, delete or help, page 1 the
 * title, and page 2 the text and its kind. next sets mode_ and resets the fields for that mode.
 * act hands the title and text to the app's template commands and returns to page 0 when they
 * succeed. done saves the templates however the dialog ends. title reads the line edit when adding
 * and the combo box otherwise, so mode_ from next decides which field counts.
 */
#include "ui/template_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/filtering_commands.h"
#include "text/case.h"
#include "ui/filtering_window_texts.h"
#include "ui/help_page.h"
#include "ui/html_editor_window.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

TemplateManager::TemplateManager(app::Application& core, QWidget* parent)
    : QDialog(parent), editHtml([](QWidget* owner) { return HtmlEditorWindow::edit(owner); }), core_(core) {
  setWindowTitle(qs(texts::kTemplatesCaption));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  layout->addWidget(pages_, 1);

  auto* welcome = new QGroupBox(qs(texts::kTemplatesWelcome));
  auto* welcomeLayout = new QVBoxLayout(welcome);
  const std::string_view modeCaptions[] = {texts::kTemplatesAdd, texts::kTemplatesModify, texts::kTemplatesDelete};
  // The three mode buttons are stored in Mode's order, which modeChoice relies on for its index.
  for (int i = 0; i < 3; ++i) {
    modes_[i] = new QRadioButton(qs(modeCaptions[i]), welcome);
    welcomeLayout->addWidget(modes_[i]);
  }
  modes_[0]->setChecked(true);
  // Sharing the group box with the mode buttons makes help one more exclusive choice, and next
  // checks it before the modes.
  help_ = new QRadioButton(qs(texts::kFilteringHelp), welcome);
  welcomeLayout->addWidget(help_);
  auto* welcomeButtons = new QHBoxLayout;
  next_ = new QPushButton(qs(texts::kTemplatesNext), welcome);
  auto* quit = new QPushButton(qs(texts::kTemplatesQuit), welcome);
  welcomeButtons->addStretch(1);
  welcomeButtons->addWidget(next_);
  welcomeButtons->addWidget(quit);
  welcomeLayout->addStretch(1);
  welcomeLayout->addLayout(welcomeButtons);
  // Pages are added as welcome, step 1 and step 2, so their indices are the step numbers that
  // showSteps and step use.
  pages_->addWidget(welcome);

  auto* step1 = new QGroupBox(qs(texts::kTemplatesStep1));
  auto* step1Layout = new QVBoxLayout(step1);
  step1Layout->addWidget(new QLabel(qs(texts::kTemplatesChooseTitle), step1));
  newTitle_ = new QLineEdit(step1);
  newTitle_->setObjectName("templateTitle");
  titles_ = new QComboBox(step1);
  titles_->setObjectName("templateTitles");
  hint_ = new QLabel(step1);
  toStep2_ = new QPushButton(qs(texts::kTemplatesToStep2), step1);
  step1Layout->addWidget(newTitle_);
  step1Layout->addWidget(titles_);
  step1Layout->addWidget(hint_);
  step1Layout->addWidget(toStep2_);
  step1Layout->addStretch(1);
  pages_->addWidget(step1);

  auto* step2 = new QGroupBox(qs(texts::kTemplatesStep2));
  auto* step2Layout = new QVBoxLayout(step2);
  text_ = new QPlainTextEdit(step2);
  text_->setObjectName("templateText");
  html_ = new QCheckBox(qs(texts::kTemplatesHtml), step2);
  htmlEditor_ = new QPushButton(qs(texts::kTemplatesHtmlEditor), step2);
  variablesButton_ = new QPushButton(qs(texts::kTemplatesShowVariables), step2);
  variables_ = new QListWidget(step2);
  for (std::string_view variable : texts::kTemplateVariables) variables_->addItem(qs(variable));
  // The variables list starts hidden; the variables button toggles it.
  variables_->hide();
  auto* tools = new QHBoxLayout;
  tools->addWidget(html_);
  tools->addStretch(1);
  tools->addWidget(htmlEditor_);
  step2Layout->addWidget(text_, 1);
  step2Layout->addLayout(tools);
  step2Layout->addWidget(variablesButton_, 0, Qt::AlignLeft);
  step2Layout->addWidget(variables_);
  pages_->addWidget(step2);

  auto* stepButtons = new QHBoxLayout;
  // Back and the action button sit outside the pages, under the stack, and showSteps shows them
  // only past the welcome page.
  back_ = new QPushButton(qs(texts::kTemplatesBack), this);
  action_ = new QPushButton(this);
  action_->setObjectName("templateAction");
  stepButtons->addWidget(back_);
  stepButtons->addStretch(1);
  stepButtons->addWidget(action_);
  layout->addLayout(stepButtons);

  connect(next_, &QPushButton::clicked, this, &TemplateManager::next);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(back_, &QPushButton::clicked, this, &TemplateManager::back);
  connect(action_, &QPushButton::clicked, this, &TemplateManager::act);
  // activated fires only on a choice by the user, not on the reset in next, so a template's text
  // is loaded only for a title the user picks.
  connect(titles_, &QComboBox::activated, this, &TemplateManager::titleChosen);
  // Step 2 needs a title.
  const auto titleTyped = [this] { toStep2_->setEnabled(!text::trim(title()).empty()); };
  connect(newTitle_, &QLineEdit::textChanged, this, titleTyped);
  // currentIndexChanged also fires on the programmatic reset in next, which keeps the step 2
  // button in line with the title.
  connect(titles_, &QComboBox::currentIndexChanged, this, titleTyped);
  connect(toStep2_, &QPushButton::clicked, this, [this] { showSteps(2); });
  connect(htmlEditor_, &QPushButton::clicked, this, [this] {
    // The editor's document replaces the text field and checks the HTML box.
    const std::string html = editHtml(this);
    html_->setChecked(true);
    text_->setPlainText(qs(html));
  });
  connect(variablesButton_, &QPushButton::clicked, this, [this] {
    // The same button shows or hides the list, and its caption names the next action.
    const bool show = variables_->isHidden();
    variables_->setVisible(show);
    variablesButton_->setText(qs(show ? texts::kTemplatesHideVariables : texts::kTemplatesShowVariables));
  });
  applyTransparency(*this, core_.config().configuration().settings);
  showSteps(0);
}

int TemplateManager::step() const { return pages_->currentIndex(); }

std::string TemplateManager::title() const {
  return cp(mode_ == Mode::Add ? newTitle_->text() : titles_->currentText());
}

void TemplateManager::showSteps(int step) {
  pages_->setCurrentIndex(step);
  back_->setVisible(step > 0);
  action_->setVisible(step > 0);
  // Re-evaluated on each page change because next and act clear the title fields between runs.
  toStep2_->setEnabled(!text::trim(title()).empty());
}

void TemplateManager::next() {
  if (help_->isChecked()) {
    openHelp(core_.paths().programDir);
    return;
  }
  // With neither modify nor delete checked, the mode is Add.
  mode_ = modes_[1]->isChecked() ? Mode::Modify : modes_[2]->isChecked() ? Mode::Delete : Mode::Add;
  const bool adding = mode_ == Mode::Add;
  newTitle_->setVisible(adding);
  titles_->setVisible(!adding);
  titles_->clear();
  // The titles are reloaded from the core each time, so an earlier add or delete shows up.
  for (const auto& t : core_.userData().templates()) titles_->addItem(qs(t.title));
  // An index of -1 leaves no title chosen, so the step 2 button stays disabled until one is
  // picked.
  titles_->setCurrentIndex(-1);
  newTitle_->clear();
  html_->setChecked(false);
  // Only a new template starts from the sample text; modify and delete start empty until a title
  // is chosen.
  text_->setPlainText(adding ? qs(texts::kTemplateSample) : QString());
  hint_->setText(qs(adding ? std::string(texts::kTemplatesAddHint1) + "\n" + std::string(texts::kTemplatesAddHint2)
                           : std::string(mode_ == Mode::Modify ? texts::kTemplatesModifyHint
                                                               : texts::kTemplatesDeleteHint)));
  action_->setText(qs(adding                    ? texts::kTemplatesAddButton
                      : mode_ == Mode::Modify ? texts::kTemplatesModifyButton
                                              : texts::kTemplatesDeleteButton));
  showSteps(1);
}

// From step 2 this goes to step 1 and from step 1 to the welcome page; on the welcome page the
// button is hidden.
void TemplateManager::back() { showSteps(step() - 1); }

void TemplateManager::titleChosen(int index) {
  const auto& templates = core_.userData().templates();
  // An index outside the core's list is reported as an error, and the fields are left as they are.
  if (index < 0 || static_cast<std::size_t>(index) >= templates.size()) {
    inform(this, texts::kFilteringCaptionError, texts::kTemplatesNoIndex, QMessageBox::Critical);
    return;
  }
  const app::ReplyTemplate& chosen = templates[static_cast<std::size_t>(index)];
  text_->setPlainText(qs(chosen.text));
  // Only the kind "html" checks the box; any other kind leaves it clear.
  html_->setChecked(chosen.kind == "html");
}

void TemplateManager::act() {
  const std::string text = cp(text_->toPlainText());
  const bool html = html_->isChecked();
  // Each command returns a refusal message, or nothing on success. After a refusal, the page and
  // the fields stay as they are so that the user can correct them.
  std::optional<std::string_view> refusal;
  switch (mode_) {
    case Mode::Add:
      // The new template's kind is the string "html" or "text", taken from the box.
      refusal = app::addReplyTemplate(core_, {title(), text, html ? "html" : "text"});
      break;
    case Mode::Modify:
      refusal = app::modifyReplyTemplate(core_, title(), text, html);
      break;
    case Mode::Delete:
      refusal = app::deleteReplyTemplate(core_, title());
      break;
  }
  if (refusal) {
    inform(this, texts::kFilteringCaptionError, *refusal, QMessageBox::Critical);
    return;
  }
  // After a success the fields are cleared and the wizard returns to the welcome page; mode_ keeps
  // its value until the next press of next.
  newTitle_->clear();
  text_->clear();
  html_->setChecked(false);
  showSteps(0);
}

void TemplateManager::done(int result) {
  // done also runs for reject and for closing the window, so the templates are saved on every way
  // out, after going back to the welcome page.
  showSteps(0);
  app::saveReplyTemplates(core_);
  QDialog::done(result);
}

}  // namespace plumeroc::ui
