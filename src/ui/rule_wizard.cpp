/*
 * Builds the anti-spam rule wizard as four pages in one stack: the choice, the words, and one edit
 * page each for titles and senders. Every page is fed from the content that app::ruleWizardContent
 * derives from the chosen subjects and senders. The radio ids on the choice page are the stack
 * indexes of the pages they open. The words and edit pages pass their entries to
 * app::blockSpamEntries and then accept. Every way the dialog ends goes through done, which saves
 * the spam lists first.
 */
#include "ui/rule_wizard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/antispam_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// Buttons are not auto-default, so Enter in the line edit does not press one of them as the
// dialog's default button.
QPushButton* button(std::string_view caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(qs(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// With tickedOnly false every row's text is taken, with true only the checked rows; an empty list
// gives an empty vector.
std::vector<std::string> entriesOf(const QListWidget* list, bool tickedOnly) {
  std::vector<std::string> entries;
  for (int i = 0; i < list->count(); ++i)
    if (!tickedOnly || list->item(i)->checkState() == Qt::Checked) entries.push_back(cp(list->item(i)->text()));
  return entries;
}

}  // namespace

RuleWizard::RuleWizard(app::Application& core, const app::RuleWizardInput& input, QWidget* parent)
    : QDialog(parent), core_(core), content_(app::ruleWizardContent(input.subjects, input.senders)) {
  setObjectName("ruleWizard");
  setWindowTitle(qs(texts::kRuleWizardCaption));
  stack_ = new QStackedWidget(this);
  // The stack order must follow Page: Choice 0, Words 1, Titles 2, Senders 3.
  stack_->addWidget(makeChoice());
  stack_->addWidget(makeWords());
  stack_->addWidget(makeEditPage(app::SpamListKind::Titles, content_.titles));
  stack_->addWidget(makeEditPage(app::SpamListKind::Senders, content_.senders));
  (new QVBoxLayout(this))->addWidget(stack_);
}

int RuleWizard::currentPage() const { return stack_->currentIndex(); }

QWidget* RuleWizard::makeChoice() {
  auto* page = new QGroupBox(qs(texts::kRuleWizardTitle));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(qs(texts::kRuleWizardQuestion), page));
  auto* group = new QButtonGroup(page);
  const std::string_view choices[] = {texts::kRuleWizardSplit, texts::kRuleWizardTitles, texts::kRuleWizardSenders};
  for (int i = 0; i < 3; ++i) {
    auto* choice = new QRadioButton(qs(choices[i]), page);
    // Ids 1 to 3 match the stack: the first choice opens Words at index 1, the third opens Senders
    // at index 3.
    group->addButton(choice, i + 1);  // the page it opens
    layout->addWidget(choice);
  }
  // With one choice checked from the start, checkedId is never -1 when Next is pressed.
  group->button(1)->setChecked(true);
  auto* next = button(texts::kAntispamNext, "ruleWizardNext", page);
  layout->addStretch(1);
  layout->addWidget(next, 0, Qt::AlignRight);
  connect(next, &QPushButton::clicked, this, [this, group] { stack_->setCurrentIndex(group->checkedId()); });
  return page;
}

QWidget* RuleWizard::makeWords() {
  auto* page = new QGroupBox(qs(texts::kRuleWizardWordsTitle));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(qs(texts::kRuleWizardWords), page));
  auto* words = new QListWidget(page);
  words->setObjectName("ruleWizardWords");
  for (const std::string& word : content_.words) {
    auto* item = new QListWidgetItem(qs(word), words);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Every word starts ticked; unticking a word keeps it out of what is blocked.
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(words, 1);
  auto* add = button(texts::kRuleWizardAddAndQuit, "ruleWizardAddWords", page);
  layout->addWidget(add, 0, Qt::AlignRight);
  connect(add, &QPushButton::clicked, this, [this, words] {
    // Words always go to the title list, whichever page led here.
    app::blockSpamEntries(core_, app::SpamListKind::Titles, entriesOf(words, true));
    accept();
  });
  return page;
}

QWidget* RuleWizard::makeEditPage(app::SpamListKind kind, const std::vector<std::string>& entries) {
  const bool titles = kind == app::SpamListKind::Titles;
  auto* page = new QGroupBox(qs(titles ? texts::kRuleWizardTitles : texts::kRuleWizardSenders));
  page->setObjectName(titles ? "ruleWizardTitles" : "ruleWizardSenders");
  auto* layout = new QVBoxLayout(page);
  auto* list = new QListWidget(page);
  list->setObjectName("ruleWizardEntries");
  for (const std::string& entry : entries) list->addItem(qs(entry));
  layout->addWidget(list, 1);
  auto* field = new QLineEdit(page);
  field->setObjectName("ruleWizardField");
  auto* modify = button(texts::kRuleWizardModify, "ruleWizardModify", page);
  auto* row = new QHBoxLayout;
  row->addWidget(field, 1);
  row->addWidget(modify);
  layout->addLayout(row);
  auto* integrate = button(texts::kRuleWizardIntegrate, "ruleWizardIntegrate", page);
  auto* quit = button(texts::kRuleWizardQuit, "ruleWizardQuit", page);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(integrate);
  buttons->addWidget(quit);
  layout->addLayout(buttons);
  // The field is only a working copy; an edit reaches the list only through Modify.
  connect(list, &QListWidget::itemClicked, field, [field](QListWidgetItem* item) { field->setText(item->text()); });
  connect(modify, &QPushButton::clicked, list, [list, field] {
    // Modify does nothing when no row is current.
    if (QListWidgetItem* item = list->currentItem()) item->setText(field->text());
  });
  connect(integrate, &QPushButton::clicked, this, [this, kind, list] {
    // Every row is blocked, since the edit pages have no checkboxes.
    app::blockSpamEntries(core_, kind, entriesOf(list, false));
    accept();
  });
  // Quit also passes through done, so the lists are saved even though nothing was blocked.
  connect(quit, &QPushButton::clicked, this, [this] { reject(); });
  return page;
}

void RuleWizard::done(int result) {
  // Runs for accept, reject and a plain close alike, and saves before the dialog ends.
  app::saveSpamLists(core_);
  QDialog::done(result);
}

RuleWizard* showRuleWizard(app::Application& core, const app::RuleWizardInput& input, QWidget* parent) {
  auto* wizard = new RuleWizard(core, input, parent);
  // The wizard frees itself when closed, so the returned pointer is valid only until then.
  wizard->setAttribute(Qt::WA_DeleteOnClose);
  wizard->show();
  return wizard;
}

}  // namespace plumeroc::ui
