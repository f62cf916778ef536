// The page "Signatures": a signature added for an identity that has none, modified or deleted for
// one that has; every change is saved to signature.dat at once and read back, so the compose
// windows queue with it from then on.
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "config/signatures.h"
#include "ui/html_dialog_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/signature_dialog.h"

namespace plumeroc::ui {
namespace {

// Held through a shared_ptr because the lambdas in buildSignaturesPage copy the pointer before the
// three boxes are assigned; sharing the struct lets them see the later assignments.
struct SignatureBoxes {
  QComboBox* add = nullptr;     // identities without a signature
  QComboBox* modify = nullptr;  // identities with one
  QComboBox* remove = nullptr;
};

// Example: identities {a, b} with one signature for b give add {a}, modify {b} and remove {b}.
void fill(SignatureBoxes& boxes, const config::Configuration& config) {
  for (QComboBox* box : {boxes.add, boxes.modify, boxes.remove}) box->clear();
  for (const auto& identity : config::signatureIdentities(config)) {
    const bool has = std::any_of(config.signatures.begin(), config.signatures.end(),
                                 [&](const config::Signature& s) { return s.identity == identity; });
    if (!has) boxes.add->addItem(qs(identity));
  }
  for (const auto& entry : config.signatures) {
    boxes.modify->addItem(qs(entry.identity));
    boxes.remove->addItem(qs(entry.identity));
  }
  // No identity is preselected, so pressing a button before choosing one shows that section's
  // none-chosen message.
  for (QComboBox* box : {boxes.add, boxes.modify, boxes.remove}) box->setCurrentIndex(-1);
}

void saveAndReload(SettingsPageContext& ctx) {
  const std::string path = ctx.files().path("signature.dat");
  config::saveSignatures(path, ctx.config().signatures);
  // The reload replaces the vector, so iterators taken before it no longer apply; each action
  // looks up its entry afresh.
  ctx.config().signatures = config::loadSignatures(path);
}

// The box and its button in a frame of their own.
QComboBox* section(std::string_view title, const char* name, QWidget* page, QVBoxLayout* layout,
                   std::function<void(const std::string&)> run, std::string_view noneChosen) {
  auto* frame = new QGroupBox(qs(title), page);
  auto* box = new QComboBox(frame);
  box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Identity"));
  auto* button = new QPushButton(qs(title), frame);
  button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Signature"));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(box);
  frameLayout->addWidget(button);
  layout->addWidget(frame);
  QObject::connect(button, &QPushButton::clicked, box, [page, box, run = std::move(run), noneChosen] {
    // An index of -1 means nothing is chosen, which is how fill leaves each box.
    if (box->currentIndex() < 0) {
      inform(page, texts::kSignaturesChoose, noneChosen, QMessageBox::Critical);
      return;
    }
    run(cp(box->currentText()));
  });
  return box;
}

}  // namespace

QWidget* buildSignaturesPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto boxes = std::make_shared<SignatureBoxes>();
  // This is a reference into the live configuration; the lambdas below capture it, so their edits
  // land directly in ctx.config().
  auto& signatures = ctx.config().signatures;
  const auto changed = [&ctx, boxes] {
    saveAndReload(ctx);
    fill(*boxes, ctx.config());
  };
  const auto find = [&signatures](const std::string& identity) {
    return std::find_if(signatures.begin(), signatures.end(),
                        [&](const config::Signature& s) { return s.identity == identity; });
  };
  boxes->add = section(texts::kSignaturesAdd, "add", page, layout, [page, &signatures, changed](const std::string& identity) {
    // A new entry starts with the chosen identity and empty remaining fields; cancelling the
    // dialog changes nothing.
    SignatureDialog dialog(SignatureDialog::Purpose::Create, {identity, false, {}, {}}, page);
    if (dialog.exec() != QDialog::Accepted) return;
    signatures.push_back(dialog.entry());
    changed();
  }, texts::kSignaturesNoneToAdd);
  boxes->modify = section(texts::kSignaturesModify, "modify", page, layout, [page, &signatures, find, changed](const std::string& identity) {
    const auto entry = find(identity);
    if (entry == signatures.end()) return;
    SignatureDialog dialog(SignatureDialog::Purpose::Modify, *entry, page);
    if (dialog.exec() != QDialog::Accepted) return;
    // The entry is looked up again after the modal dialog and written only if it is still there;
    // the save and refresh run either way.
    const auto modified = find(identity);
    if (modified != signatures.end()) *modified = dialog.entry();
    changed();
  }, texts::kSignaturesNoneToModify);
  // Deletes without asking; the save and refresh run even when no entry matched.
  boxes->remove = section(texts::kSignaturesDelete, "delete", page, layout, [&signatures, find, changed](const std::string& identity) {
    const auto entry = find(identity);
    if (entry != signatures.end()) signatures.erase(entry);
    changed();
  }, texts::kSignaturesNoneToDelete);
  layout->addStretch(1);
  // The three boxes are refilled at each showing, so they match the configuration as loaded.
  ctx.onShow([&ctx, boxes] { fill(*boxes, ctx.config()); });
  return page;
}

}  // namespace plumeroc::ui
