#pragma once
// "Ajouter une identité pour le compte SMTP": a display name and an address for the sender box.
#include <QDialog>
#include <QLineEdit>
#include <string>

namespace plumeroc::ui {

class IdentityDialog final : public QDialog {
 public:
  explicit IdentityDialog(QWidget* parent = nullptr);
  // "\"Name\" <address>"
  std::string identityLine() const;

 private:
  QLineEdit* name_;
  QLineEdit* address_;
};

}  // namespace plumeroc::ui
