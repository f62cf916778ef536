#pragma once
// "Carnet d'adresses": the start page, the contact list with its menu, and the edit page whose
// title is its mode. Changes are told to the core at once (the compose windows follow them) and
// carnadr.dat is written when the window closes.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTreeWidget;

namespace plumeroc::ui {

class AddressBookWindow final : public QWidget {
 public:
  // `writeTo` opens a compose window with this recipients text.
  AddressBookWindow(app::Application& core, std::function<void(const std::string&)> writeTo, QWidget* parent = nullptr);
  ~AddressBookWindow() override;

  // Shows the start page again and the window itself.
  void open();

  // ---- The commands, as the menu, the keys and the buttons run them ----
  void next();
  void addContact();
  void changeContact();
  void deleteSelected();
  void writeToSelected();
  void accept();
  void sortByColumn(int column);

  std::vector<std::size_t> selectedRows() const;
  QStackedWidget* pages() const { return pages_; }
  QTreeWidget* list() const { return list_; }
  QGroupBox* editFrame() const { return editFrame_; }
  QLineEdit* field(int column) const { return fields_[column]; }
  QComboBox* groupField() const { return group_; }
  QComboBox* replyField() const { return reply_; }
  QMenu* contextMenu() const { return menu_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refill();
  void copyRowToFields(int row);
  void fillChoices();
  void showEditPage(std::string_view mode);
  contacts::Contact fieldsContact() const;

  app::Application& core_;
  std::function<void(const std::string&)> writeTo_;
  int subscription_ = 0;
  QStackedWidget* pages_;
  QTreeWidget* list_;
  QMenu* menu_;
  QGroupBox* listFrame_;
  QGroupBox* editFrame_;
  QWidget* editPage_;
  QLineEdit* fields_[7] = {};  // by column; the group and reply columns stay null
  QComboBox* group_;
  QComboBox* reply_;
};

}  // namespace plumeroc::ui
