/*
 * Edits the core's filter rules through two dialogs. FilteringAssistant lists rule names in two
 * combo boxes, one to modify and one to remove, and refills both after every action. Creating or
 * modifying opens a RuleDialog, which builds a rule from its fields, asks for confirmation and
 * passes it to the app's create or modify command; on a refusal the dialog stays open. Closing the
 * assistant while it is shown runs the app's closing step and records whether folders were added.
 */
#include "ui/filtering_assistant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/filtering_window_texts.h"
#include "ui/help_page.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

// modifying_ depends only on whether a rule was passed, and it picks the caption, the button text
// and which command apply uses.
RuleDialog::RuleDialog(app::Application& core, std::optional<app::FilterRule> rule, QWidget* parent)
    : QDialog(parent), core_(core), modifying_(rule.has_value()) {
  setWindowTitle(qs(modifying_ ? texts::kRuleModifyCaption : texts::kRuleCreateCaption));
  auto* layout = new QVBoxLayout(this);
  auto* sortBy = new QGroupBox(qs(texts::kRuleSortBy), this);
  auto* sortLayout = new QVBoxLayout(sortBy);
  bySender_ = new QRadioButton(qs(texts::kRuleBySender), sortBy);
  bySubject_ = new QRadioButton(qs(texts::kRuleBySubject), sortBy);
  bySender_->setObjectName("ruleBySender");
  bySubject_->setObjectName("ruleBySubject");
  sortLayout->addWidget(bySender_);
  sortLayout->addWidget(bySubject_);
  layout->addWidget(sortBy);

  auto* form = new QFormLayout;
  name_ = new QLineEdit(qs(texts::kRuleDefaultName), this);
  name_->setObjectName("ruleName");
  form->addRow(qs(texts::kRuleName), name_);
  matchLabel_ = new QLabel(qs(texts::kRuleSenderLabel), this);
  match_ = new QLineEdit(this);
  match_->setObjectName("ruleMatch");
  form->addRow(matchLabel_, match_);
  target_ = new QLineEdit(qs(texts::kRuleDefaultTarget), this);
  target_->setObjectName("ruleTarget");
  form->addRow(qs(texts::kRuleTarget), target_);
  layout->addLayout(form);
  userFolder_ = new QCheckBox(qs(texts::kRuleUserFolder), this);
  userFolder_->setObjectName("ruleUserFolder");
  userFolder_->setChecked(true);
  layout->addWidget(userFolder_);
  apply_ = new QPushButton(qs(modifying_ ? texts::kRuleModifyButton : texts::kRuleCreateButton), this);
  apply_->setObjectName("ruleApply");
  layout->addWidget(apply_);

  const auto label = [this](bool sender) {
    matchLabel_->setText(qs(sender ? texts::kRuleSenderLabel : texts::kRuleSubjectLabel));
  };
  // Only the sender radio is connected: choosing subject unchecks it and emits false, so the label
  // follows both ways. Neither radio starts checked, so a new rule needs an explicit choice.
  connect(bySender_, &QRadioButton::toggled, this, label);
  // The folder is kept as the folder name it will be, so the user sees what is made.
  connect(target_, &QLineEdit::editingFinished, this,
          [this] { target_->setText(qs(app::ruleTargetText(cp(target_->text()), userFolder_->isChecked()))); });
  // Only turning the box on rewrites the target; turning it off leaves the text as it is.
  connect(userFolder_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) target_->setText(qs(app::ruleTargetText(cp(target_->text()), true)));
  });
  connect(apply_, &QPushButton::clicked, this, &RuleDialog::apply);

  // The fields are filled after the connections. Checking subject does not toggle the unchecked
  // sender radio, so the label is set explicitly. An unchecked user-folder box leaves the loaded
  // target untouched.
  if (rule) {
    name_->setText(qs(rule->name));
    name_->setReadOnly(true);
    match_->setText(qs(rule->match));
    (rule->field == "1" ? bySubject_ : bySender_)->setChecked(true);
    label(rule->field != "1");
    target_->setText(qs(rule->target));
    userFolder_->setChecked(!rule->isArchive());
  }
}

// The field codes are "0" for sender and "1" for subject, and the code is empty when neither radio
// is checked.
std::string RuleDialog::field() const { return bySender_->isChecked() ? "0" : bySubject_->isChecked() ? "1" : ""; }

void RuleDialog::apply() {
  app::FilterRule rule = app::ruleFromFields(cp(name_->text()), cp(match_->text()), field(), cp(target_->text()),
                                             userFolder_->isChecked());
  // Without a choice of field or a text to look for there is nothing to ask.
  if (rule.match.empty() || (!modifying_ && rule.field.empty())) return;
  const std::string question = modifying_
                                   ? std::string(texts::kConfirmRuleChange) + rule.name + std::string(texts::kAskEnd)
                                   : std::string(texts::kConfirmRule) + rule.name + std::string(texts::kAskEnd);
  if (!askYesNo(this, texts::kCaptionConfirmation, question, QMessageBox::Question)) return;
  // A refusal keeps the dialog open; its text may be empty, in which case no box is shown. Only
  // success accepts.
  const auto refusal = modifying_ ? app::modifyFilterRule(core_, std::move(rule))
                                  : app::createFilterRule(core_, std::move(rule));
  if (refusal) {
    const std::string_view message = app::ruleRefusalText(*refusal);
    if (!message.empty()) inform(this, texts::kFilteringCaptionError, message, QMessageBox::Critical);
    return;
  }
  accept();
}

FilteringAssistant::FilteringAssistant(app::Application& core, QWidget* parent) : QDialog(parent), core_(core) {
  setWindowTitle(qs(texts::kAssistantCaption));
  auto* layout = new QVBoxLayout(this);
  auto* rules = new QGroupBox(qs(texts::kAssistantRules), this);
  auto* rulesLayout = new QVBoxLayout(rules);
  create_ = new QPushButton(qs(texts::kAssistantCreate), rules);
  create_->setObjectName("createRule");
  rulesLayout->addWidget(create_);
  rulesLayout->addWidget(new QLabel(qs(texts::kAssistantModify), rules));
  modify_ = new QComboBox(rules);
  modify_->setObjectName("modifyRules");
  rulesLayout->addWidget(modify_);
  rulesLayout->addWidget(new QLabel(qs(texts::kAssistantRemove), rules));
  remove_ = new QComboBox(rules);
  remove_->setObjectName("removeRules");
  rulesLayout->addWidget(remove_);
  layout->addWidget(rules);
  auto* help = new QPushButton(qs(texts::kFilteringHelp), this);
  layout->addWidget(help);

  connect(create_, &QPushButton::clicked, this, [this] { openRuleDialog(std::nullopt); });
  connect(modify_, &QComboBox::activated, this, &FilteringAssistant::modifyChosen);
  connect(remove_, &QComboBox::activated, this, &FilteringAssistant::removeChosen);
  connect(help, &QPushButton::clicked, this, [this] { openHelp(core_.paths().programDir); });
  // Transparency follows the configuration's settings, and refresh fills both combo boxes before
  // the first show.
  applyTransparency(*this, core_.config().configuration().settings);
  refresh();
}

// Both lists are refilled from the core's rules in order, so a combo index equals the rule index
// used by modifyChosen and removeChosen; an index of -1 leaves nothing chosen.
void FilteringAssistant::refresh() {
  for (QComboBox* list : {modify_, remove_}) {
    list->clear();
    for (const auto& rule : core_.userData().rules()) list->addItem(qs(rule.name));
    list->setCurrentIndex(-1);
  }
}

// The dialog runs modally on the stack; the observer is called before exec, and the lists are
// refilled afterwards whatever the result.
void FilteringAssistant::openRuleDialog(std::optional<app::FilterRule> rule) {
  RuleDialog dialog(core_, std::move(rule), this);
  if (ruleDialogObserver) ruleDialogObserver(dialog);
  dialog.exec();
  refresh();
}

void FilteringAssistant::modifyChosen(int index) {
  const auto& rules = core_.userData().rules();
  if (index < 0 || static_cast<std::size_t>(index) >= rules.size()) return;
  // The rule is copied, so the dialog's changes to the core's list don't depend on a reference
  // into it; declining refreshes to clear the combo's shown choice.
  const app::FilterRule rule = rules[static_cast<std::size_t>(index)];
  if (askYesNo(this, texts::kCaptionConfirmation,
               std::string(texts::kAskModifyRule) + rule.name + std::string(texts::kAskEnd), QMessageBox::Question))
    openRuleDialog(rule);
  else
    refresh();
}

void FilteringAssistant::removeChosen(int index) {
  const auto& rules = core_.userData().rules();
  if (index < 0 || static_cast<std::size_t>(index) >= rules.size()) return;
  // The name is copied before the removal changes the list; a returned text, if any, is shown, and
  // the lists are refilled whatever the answer.
  const std::string name = rules[static_cast<std::size_t>(index)].name;
  if (askYesNo(this, texts::kCaptionConfirmation,
               std::string(texts::kAskRemoveRule) + name + std::string(texts::kAskEnd), QMessageBox::Question)) {
    if (const auto removed = app::removeFilterRule(core_, name))
      inform(this, texts::kAssistantCaption, *removed, QMessageBox::Information);
  }
  refresh();
}

void FilteringAssistant::done(int result) {
  // The closing step runs only while the window is visible, so calling done on a hidden assistant
  // leaves foldersAdded_ unchanged.
  if (isVisible()) foldersAdded_ = app::closeFilteringAssistant(core_);
  QDialog::done(result);
}

}  // namespace plumeroc::ui
