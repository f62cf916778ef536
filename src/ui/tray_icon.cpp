/*
 * Wraps a QSystemTrayIcon and its context menu. The constructor builds the menu entries from the
 * Actions callbacks and sends double-clicks and balloon clicks to open. setState swaps the drawn
 * image and the tool tip and shows or hides the icon. state_ is kept whether or not the icon is
 * visible, and hint derives its text from it.
 */
#include "ui/tray_icon.h"

#include "ui/qt_text.h"
#include "ui/tray_images.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {
namespace {

// The callback is copied into the slot and tested when the entry is triggered, so an empty action
// gives an entry that does nothing.
QAction* addEntry(QMenu& menu, std::string_view caption, const std::function<void()>& action) {
  QAction* entry = menu.addAction(qs(caption));
  QObject::connect(entry, &QAction::triggered, [action] {
    if (action) action();
  });
  return entry;
}

}  // namespace

TrayIcon::TrayIcon(Actions actions)
    : actions_(std::move(actions)), menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
  menu_->setObjectName("trayMenu");
  addEntry(*menu_, texts::kTrayConfiguration, actions_.configuration);
  addEntry(*menu_, texts::kTrayNewMessages, actions_.newMessages);
  addEntry(*menu_, texts::kTrayWrite, actions_.write);
  // The pointers to these three entries are kept so that their enabled state and caption can be
  // changed later.
  retrieveAction_ = addEntry(*menu_, texts::kTrayRetrieve, actions_.retrieve);
  checkAction_ = addEntry(*menu_, texts::kTrayCheck, actions_.check);
  blockAction_ = addEntry(*menu_, texts::kMenuBlockCheck, actions_.toggleAutomaticCheck);
  addEntry(*menu_, texts::kTrayOpen, actions_.open);
  addEntry(*menu_, texts::kTrayClose, actions_.close);
  icon_->setContextMenu(menu_.get());
  // The lambdas capture this. They are connected to icon_, which this object owns and destroys.
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick && actions_.open) actions_.open();
  });
  // A click on the balloon opens the program, as the pop-up does.
  QObject::connect(icon_.get(), &QSystemTrayIcon::messageClicked, [this] {
    if (actions_.open) actions_.open();
  });
  // An image and a tool tip are set, but the icon stays hidden until setState is called with a
  // shown state.
  icon_->setIcon(trayIcon(TrayImage::Idle));
  icon_->setToolTip(qs(texts::kTrayIdleHint));
}

TrayIcon::~TrayIcon() { icon_->hide(); }

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::setState(TrayState state) {
  // state_ is stored before the early return, so state() reports Hidden as well.
  state_ = state;
  switch (state) {
    case TrayState::Hidden:
      // Hiding keeps the last image and tool tip for the next show.
      icon_->hide();
      return;
    case TrayState::Idle:
      icon_->setIcon(trayIcon(TrayImage::Idle));
      break;
    case TrayState::Searching:
      icon_->setIcon(trayIcon(TrayImage::Searching));
      break;
    case TrayState::NewMail:
      icon_->setIcon(trayIcon(TrayImage::NewMail));
      break;
  }
  // hint reads the state_ that was just stored.
  icon_->setToolTip(hint());
  icon_->show();
}

QString TrayIcon::hint() const {
  switch (state_) {
    case TrayState::Searching:
      return qs(texts::kTraySearchingHint);
    case TrayState::NewMail:
      return qs(texts::kTrayNewMailHint);
    case TrayState::Hidden:
    case TrayState::Idle:
      break;
  }
  // Hidden and Idle share the idle hint.
  return qs(texts::kTrayIdleHint);
}

void TrayIcon::showBalloon(int count) {
  std::string text(texts::kBalloonTextBefore);
  text += std::to_string(count);
  text += texts::kBalloonTextAfter;
  showBalloon(texts::kBalloonTitle, text);
}

void TrayIcon::showBalloon(std::string_view title, std::string_view text) {
  // The balloon uses the new-mail image and stays for 10000 ms.
  icon_->showMessage(qs(title), qs(text), trayIcon(TrayImage::NewMail), 10000);
}

void TrayIcon::setAutomaticCheckBlocked(bool blocked) {
  // The blocked and unblocked states use different captions for the same entry.
  blockAction_->setText(qs(blocked ? texts::kMenuRestartCheck : texts::kMenuBlockCheckPlain));
}

}  // namespace plumeroc::ui

namespace plumeroc::ui {

void TrayIcon::setServerCommandsEnabled(bool enabled) {
  // Both server entries are switched together.
  retrieveAction_->setEnabled(enabled);
  checkAction_->setEnabled(enabled);
}

}  // namespace plumeroc::ui
