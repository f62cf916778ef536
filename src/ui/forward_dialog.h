#pragma once
// The forward dialog: the recipients of a stored message sent on unchanged, typed or chosen from
// the address book's groups with "A :". What forwarding does is compose/forward.h.
#include <QDialog>
#include <functional>
#include <string>

#include "compose/forward.h"
#include "contacts/contact_book.h"

class QLineEdit;
class QMenu;
class QPushButton;

namespace plumeroc::ui {

class ForwardDialog final : public QDialog {
 public:
  // forward runs on "&Transmettre" with a non-blank recipient text; true closes the dialog.
  ForwardDialog(const contacts::ContactBook& book, std::string_view caption, std::function<bool(const std::string&)> forward,
          QWidget* parent = nullptr);

  QLineEdit* recipientField() const { return field_; }
  QMenu* addressMenu() const { return menu_; }
  QPushButton* forwardButton() const { return button_; }

 private:
  void forwardClicked();

  std::function<bool(const std::string&)> forward_;
  QLineEdit* field_;
  QMenu* menu_;
  QPushButton* button_;
};

// The forward operation with the program's boxes and dialogs, in front of parent.
class ForwardWindows final : public compose::ForwardPrompt, public reading::PasswordPrompt {
 public:
  explicit ForwardWindows(app::Application& app, QWidget* parent = nullptr) : app_(app), parent_(parent) {}
  void showForwardDialog(std::string_view caption, const std::function<bool(const std::string&)>& forward) override;
  reading::PasswordAnswer askMessagePassword(std::string_view login) override;

  // Forwards the unpacked message B (the reading window's), or one chosen in a list.
  void forwardOpenMessage(std::string_view basePath);
  void forwardFromList(std::string_view basePath);

 private:
  app::Application& app_;
  QWidget* parent_;
};

}  // namespace plumeroc::ui
