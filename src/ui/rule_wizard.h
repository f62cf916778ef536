#pragma once
// The rule wizard "Assistant d'instauration de régles pour l'Anti-Spam": the subjects and senders
// of the messages the user chose, offered whole or split into words, to become blocked titles or
// senders. Its three paths: the words of every title, the titles edited, the senders edited.
// Closing it saves the anti-spam lists.
#include <QDialog>

#include "app/antispam_commands.h"
#include "app/application.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace plumeroc::ui {

class RuleWizard final : public QDialog {
 public:
  enum class Page { Choice, Words, Titles, Senders };

  RuleWizard(app::Application& core, const app::RuleWizardInput& input, QWidget* parent = nullptr);
  Page page() const { return static_cast<Page>(currentPage()); }
  void done(int result) override;

 private:
  int currentPage() const;
  QWidget* makeChoice();
  QWidget* makeWords();
  // The titles' or the senders' page: a click copies an entry into the field, "&Modifier" puts the
  // field's text in its place, "&Intégrer et quitter" blocks them all.
  QWidget* makeEditPage(app::SpamListKind kind, const std::vector<std::string>& entries);

  app::Application& core_;
  app::RuleWizardContent content_;
  QStackedWidget* stack_;
};

// Opens the wizard (not modal; it goes when closed) on these subjects and senders.
RuleWizard* showRuleWizard(app::Application& core, const app::RuleWizardInput& input, QWidget* parent);

}  // namespace plumeroc::ui
