// The configuration wizard's import task: the other programs' settings, their stored mail and the
// address book, read from the source the user names (a Wine prefix, a folder or a file).
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "app/application.h"
#include "importers/import_sources.h"
#include "importers/importers_texts.h"
#include "ui/configuration_wizard.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/wizard_texts.h"
#include "ui/wizard_widgets.h"

namespace plumeroc::ui {
namespace {

// Both import pages use this list, and newest lines are inserted at row 0. The minimum size helps
// fix the window's size, since the layout has a fixed size constraint.
QListWidget* traceList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setMinimumSize(560, 180);
  return list;
}

// Lines are joined with a newline between them and none at the end: {"a","b"} gives "a\nb", and an
// empty vector gives "".
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

// The bar has the dialog as its parent and is placed above the stack by the constructor. If the
// default folder is found, the field starts with it; otherwise it starts empty.
QWidget* ConfigurationWizard::buildSourceBar() {
  auto* bar = new QWidget(this);
  sourceField_ = new QLineEdit(qs(importers::WinePrefix::defaultFolder().value_or("")), bar);
  sourceField_->setObjectName("sourceField");
  auto* folder = wizardButton(texts::kSourceFolder, "sourceFolder", bar);
  auto* file = wizardButton(texts::kSourceFile, "sourceFile", bar);
  connect(folder, &QPushButton::clicked, this, [this] {
    // The chooser opens at the field's current text. Cancelling returns an empty string and leaves
    // the field as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, qs(texts::kSourceFolderTitle), sourceField_->text());
    if (!chosen.isEmpty()) sourceField_->setText(chosen);
  });
  connect(file, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this, qs(texts::kSourceFileTitle), sourceField_->text(),
                                                        qs(texts::kSourceFileFilter));
    if (!chosen.isEmpty()) sourceField_->setText(chosen);
  });
  auto* layout = new QVBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(qs(texts::kSourceLabel), bar));
  auto* row = new QHBoxLayout;
  row->addWidget(sourceField_, 1);
  row->addWidget(folder);
  row->addWidget(file);
  layout->addLayout(row);
  return bar;
}

// The text is trimmed on each call, so surrounding spaces never reach the importers, and a blank
// field gives an empty source.
std::string ConfigurationWizard::source() const { return cp(sourceField_->text().trimmed()); }

QWidget* ConfigurationWizard::buildImportSettingsPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kImportTitle, layout);
  QPushButton* run = wizardButton(texts::kImportSettings, "importSettings", page);
  connect(run, &QPushButton::clicked, this, [this] { importSettings(); });
  settingsTrace_ = traceList("settingsTrace", page);
  layout->addWidget(run);
  layout->addWidget(settingsTrace_, 1);
  QPushButton* next = wizardButton(texts::kWizardNext, "importSettingsNext", page);
  connect(next, &QPushButton::clicked, this, [this] { showPage(ImportMailPage); });
  layout->addLayout(buttonRow({next}));
  return page;
}

QWidget* ConfigurationWizard::buildImportMailPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kImportTitle, layout);
  mailButton_ = wizardButton(texts::kImportMail, "importMail", page);
  connect(mailButton_, &QPushButton::clicked, this, [this] { importMail(); });
  mailTrace_ = traceList("mailTrace", page);
  mailProgress_ = new QProgressBar(page);
  mailProgress_->setObjectName("mailProgress");
  mailProgress_->setRange(0, 0);  // the number of messages is known only as they come
  mailProgress_->setTextVisible(false);
  mailProgress_->hide();
  layout->addWidget(mailButton_);
  layout->addWidget(mailTrace_, 1);
  layout->addWidget(mailProgress_);
  QPushButton* back = wizardButton(texts::kWizardBack, "importMailBack", page);
  connect(back, &QPushButton::clicked, this, [this] { showPage(ImportSettingsPage); });
  QPushButton* next = wizardButton(texts::kWizardNext, "importMailNext", page);
  connect(next, &QPushButton::clicked, this, [this] { showPage(ImportAddressBookPage); });
  layout->addLayout(buttonRow({back, next}));
  return page;
}

QWidget* ConfigurationWizard::buildImportAddressBookPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = wizardPage(texts::kImportTitle, layout);
  QPushButton* byDefault = wizardButton(texts::kImportDefaultWab, "importDefaultWab", page);
  connect(byDefault, &QPushButton::clicked, this, [this] { importAddressBook(false); });
  QPushButton* chosen = wizardButton(texts::kImportChosenWab, "importChosenWab", page);
  connect(chosen, &QPushButton::clicked, this, [this] { importAddressBook(true); });
  layout->addWidget(byDefault);
  layout->addWidget(chosen);
  layout->addStretch(1);
  QPushButton* back = wizardButton(texts::kWizardBack, "importAddressBookBack", page);
  connect(back, &QPushButton::clicked, this, [this] { showPage(ImportMailPage); });
  QPushButton* end = wizardButton(texts::kImportEnd, "importEnd", page);
  connect(end, &QPushButton::clicked, this, [this] { nextTask(app::WizardTask::Import); });
  layout->addLayout(buttonRow({back, end}));
  return page;
}

void ConfigurationWizard::importSettings() {
  config::Configuration& config = core_.config().configuration();
  // The importer writes into the accounts, identities and settings in memory. Its two callbacks
  // ask a yes/no question and show a warning.
  importers::SettingsImport run(
      config.accounts, config.identities, config.settings,
      {[this](const std::string& question) {
         return askYesNo(this, importers::texts::kAskSmtpCaption, question, QMessageBox::Question);
       },
       [this](const std::string& warning) {
         inform(this, importers::texts::kRememberPasswordCaption, warning, QMessageBox::Warning);
       }});
  std::vector<std::string> problems;
  const std::string wrong = importers::importSettingsFrom(run, source(), problems);
  const importers::SettingsImportReport& report = run.report();
  // Each line is inserted at row 0, so the list shows problems above the trace, each group
  // reversed. For example, trace {a, b} and problem {p} list as p, b, a.
  for (const auto& line : report.trace) settingsTrace_->insertItem(0, qs(line));
  for (const auto& problem : problems) settingsTrace_->insertItem(0, qs(problem));
  // A non-empty message ends the import after the trace. No notices or summary are shown, and the
  // later pages are not filled.
  if (!wrong.empty()) {
    inform(this, texts::kNoticeCaption, wrong, QMessageBox::Warning);
    return;
  }
  for (const auto& notice : report.notices) inform(this, texts::kNoticeCaption, notice, QMessageBox::Information);
  inform(this, importers::texts::kSummaryCaption, joinLines(report.summary()), QMessageBox::Information);

  // The next pages show what was found.
  const importers::WizardFields& found = report.wizard;
  // Only what was found overwrites the pages. The sending server stays in the field until the
  // sending page's Next writes it.
  if (found.smtpServer) sendingServer_->setEditText(qs(*found.smtpServer));
  if (found.smtpUser) sendingUser_->setText(qs(*found.smtpUser));
  // Changing the index fires the mode handler, which enables the login fields and writes
  // smtpAuthentication at once.
  if (found.authenticationMode) mode_->setCurrentIndex(*found.authenticationMode);
  // The name passes through the identity page's textChanged check and is emptied if refused.
  if (found.identityName) identityName_->setText(qs(*found.identityName));
  if (found.identityAddress) identityAddress_->setText(qs(*found.identityAddress));
  // The summary is refreshed because the import may have added accounts.
  core_.presentation().fillAccountSummary();
}

void ConfigurationWizard::importMail() {
  settingsTrace_->clear();
  std::vector<std::string> problems;
  // Problems met while searching are listed on the mail page even when a store is found.
  const auto store = importers::findDbxStore(source(), problems);
  for (const auto& problem : problems) mailTrace_->insertItem(0, qs(problem));
  if (!store) {
    // The source is appended after " : " only when one is named, so an empty field gives the bare
    // message.
    const std::string named = source().empty() ? std::string() : " : " + source();
    inform(this, texts::kCaptionError, std::string(importers::texts::kDbxStoreNotFound) + named,
           QMessageBox::Critical);
    return;
  }
  // The button stays disabled until the finished step re-enables it, so no second import can start
  // while one runs.
  mailButton_->setEnabled(false);
  mailProgress_->show();
  app::MailImportJob::Steps steps;
  steps.progress = [this](const importers::ImportEvent& done) {
    // Events with an empty trace line update nothing.
    if (!done.traceLine.empty()) mailTrace_->insertItem(0, qs(done.traceLine));
  };
  steps.ask = [this](const std::string& question) {
    return askYesNo(this, importers::texts::kAskFolderCaption, question, QMessageBox::Question);
  };
  steps.finished = [this](const importers::MailImportReport& report) {
    // What could not be read is told once the rest is stored; the import went on without it.
    for (const auto& failure : report.failures) mailTrace_->insertItem(0, qs(failure));
    // This line gives the count of stored messages, the folder, and a stopped note when the import
    // was interrupted.
    mailTrace_->insertItem(0, qs(std::string(texts::kMailImportedBefore) + std::to_string(report.stored.size()) +
                                 std::string(texts::kMailImportedAfter) + report.folder +
                                 std::string(report.stopped ? texts::kMailImportStopped : "")));
    mailProgress_->hide();
    mailButton_->setEnabled(true);
  };
  // The job gets its steps only after all three are set. Keeping it in mailJob_ lets importing(),
  // done() and the destructor reach it, and a new import replaces the finished one.
  mailJob_ = std::make_unique<app::MailImportJob>(core_, app::dbxStoreImport(*store), std::move(steps));
}

void ConfigurationWizard::importAddressBook(bool chosenFile) {
  namespace itexts = importers::texts;
  std::string file;
  if (chosenFile) {
    const QString chosen = QFileDialog::getOpenFileName(this, qs(texts::kWabDialogTitle), sourceField_->text(),
                                                        qs(texts::kWabDialogFilter));
    // Cancelling the file dialog ends silently, with no message.
    if (chosen.isEmpty()) return;
    file = cp(chosen);
  } else {
    std::vector<std::string> problems;
    const auto found = importers::findDefaultWab(source(), problems);
    // The search problems are not shown. Only the "not found" message is.
    if (!found) {
      inform(this, itexts::kWabDoneCaption, itexts::kWabNotFound, QMessageBox::Critical);
      return;
    }
    file = *found;
  }
  // A file that cannot be opened gives no report and so the failure message.
  const auto opened = importers::FileSource::open(file);
  const auto report = opened ? std::optional(app::importAddressBookFile(core_, *opened)) : std::nullopt;
  // The default book is read as far as it goes; a book the user chose must read whole.
  if (!report || (chosenFile && !report->problems.empty()))
    inform(this, itexts::kWabDoneCaption, itexts::kWabFailed, QMessageBox::Critical);
  else
    inform(this, itexts::kWabDoneCaption, itexts::kWabDone, QMessageBox::Information);
}

}  // namespace plumeroc::ui
