#pragma once
// The filtering assistant ("Assistant de filtrage") with its rule dialog: filter rules created,
// changed and removed on the core's list, rule.ovt written after each change; on closing, the
// user folders the new rules send mail to are made.
#include <QDialog>
#include <functional>
#include <optional>

#include "app/filtering_commands.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plumeroc::ui {

class RuleDialog final : public QDialog {
 public:
  // Without a rule: "Créer une nouvelle règle"; with one: "Modifier une règle", filled with it
  // (its name not editable).
  RuleDialog(app::Application& core, std::optional<app::FilterRule> rule, QWidget* parent);
  QLineEdit* nameField() const { return name_; }
  QLineEdit* matchField() const { return match_; }
  QLineEdit* targetField() const { return target_; }
  QCheckBox* userFolderBox() const { return userFolder_; }
  QRadioButton* bySender() const { return bySender_; }
  QRadioButton* bySubject() const { return bySubject_; }
  QPushButton* applyButton() const { return apply_; }

 private:
  void apply();
  std::string field() const;

  app::Application& core_;
  bool modifying_;
  QRadioButton* bySender_;
  QRadioButton* bySubject_;
  QLabel* matchLabel_;
  QLineEdit* name_;
  QLineEdit* match_;
  QLineEdit* target_;
  QCheckBox* userFolder_;
  QPushButton* apply_;
};

class FilteringAssistant final : public QDialog {
 public:
  FilteringAssistant(app::Application& core, QWidget* parent);
  QPushButton* createButton() const { return create_; }
  QComboBox* modifyList() const { return modify_; }
  QComboBox* removeList() const { return remove_; }
  // True once closing made new user folders (the tabs were built again).
  bool foldersAdded() const { return foldersAdded_; }
  // Tests answer the rule dialog while it is up.
  std::function<void(RuleDialog&)> ruleDialogObserver;

  void done(int result) override;

 private:
  void refresh();
  void openRuleDialog(std::optional<app::FilterRule> rule);
  void modifyChosen(int index);
  void removeChosen(int index);

  app::Application& core_;
  QPushButton* create_;
  QComboBox* modify_;
  QComboBox* remove_;
  bool foldersAdded_ = false;
};

}  // namespace plumeroc::ui
