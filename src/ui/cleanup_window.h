#pragma once
// "Nettoyage automatique et classement des mails": the automatic clean-up's settings ([NETTOYAGE]
// of conf.ini) and its exemption list (Confnett.cof), edited in place and used at the next
// filling of the lists. A tool window, not modal; closing it writes Confnett.cof and conf.ini.
#include <QWidget>

#include "app/application.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace plumeroc::ui {

class CleanupWindow final : public QWidget {
 public:
  CleanupWindow(app::Application& core, QWidget* parent);
  QRadioButton* onChoice() const { return on_; }
  QRadioButton* offChoice() const { return off_; }
  QSlider* ageSlider() const { return age_; }
  QSlider* countSlider() const { return count_; }
  QGroupBox* ageFrame() const { return ageFrame_; }
  QGroupBox* countFrame() const { return countFrame_; }
  QCheckBox* contactsBox() const { return contacts_; }
  QCheckBox* stringsBox() const { return strings_; }
  QListWidget* exemptions() const { return list_; }
  QLineEdit* entry() const { return entry_; }
  QPushButton* addButton() const { return add_; }
  QLineEdit* folderName() const { return folder_; }
  QRadioButton* patternChoice(int index) const { return patterns_[index]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  config::Settings& settings() { return core_.config().configuration().settings; }
  std::vector<std::string>& strings() { return core_.config().configuration().cleanupExceptions; }
  void refreshList();
  void addString();
  void caption(QGroupBox* frame, std::string_view before, int value, std::string_view after);

  app::Application& core_;
  bool loading_ = false;
  QRadioButton* on_;
  QRadioButton* off_;
  QGroupBox* ageFrame_;
  QGroupBox* countFrame_;
  QSlider* age_;
  QSlider* count_;
  QCheckBox* contacts_;
  QCheckBox* strings_;
  QListWidget* list_;
  QLineEdit* entry_;
  QPushButton* add_;
  QLineEdit* folder_;
  QRadioButton* patterns_[3];
};

}  // namespace plumeroc::ui
