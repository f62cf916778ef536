/*
 * A dialog that collects a display name and an address and is accepted by its add button.
 * identityLine joins the two through config::identityLine.
 */
#include "ui/identity_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/identities.h"
#include "ui/qt_text.h"
#include "ui/settings_texts.h"

namespace plumeroc::ui {

IdentityDialog::IdentityDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("identityDialog");
  setWindowTitle(qs(texts::kIdentityCaption));
  name_ = new QLineEdit(this);
  name_->setObjectName("identityName");
  address_ = new QLineEdit(this);
  address_->setObjectName("identityAddress");
  auto* add = new QPushButton(qs(texts::kIdentityAdd), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qs(texts::kIdentityName), this));
  layout->addWidget(name_);
  layout->addWidget(new QLabel(qs(texts::kIdentityAddress), this));
  layout->addWidget(address_);
  layout->addWidget(add);
  // A name holding a character that would break the identity line is emptied at once.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The whole name is dropped, not just the bad character. Clearing emits textChanged once more,
    // with empty text.
    if (!config::isAcceptableIdentityName(cp(text))) name_->clear();
  });
  // The add button is the only way to accept; nothing here checks the address.
  connect(add, &QPushButton::clicked, this, &QDialog::accept);
}

std::string IdentityDialog::identityLine() const { return config::identityLine(cp(name_->text()), cp(address_->text())); }

}  // namespace plumeroc::ui
