// The pages "Options générales", "Compte SMTP" and "Gestion des dossiers".
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/identities.h"
#include "config/user_folders.h"
#include "platform/default_mail_client.h"
#include "platform/file_manager_actions.h"
#include "platform/session_start.h"
#include "ui/dialog_texts.h"
#include "ui/folder_dialog.h"
#include "ui/identity_dialog.h"
#include "ui/message_box.h"
#include "ui/oauth_login.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {
namespace {

// Used by both period frames. Values run from 2 to 100 with a tick every 10.
QSlider* periodSlider(QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(2, 100);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(10);
  return slider;
}

// A track bar for a number of minutes, with its label above.
QGroupBox* periodFrame(SettingsPageContext& ctx, std::string_view frameText, std::string_view before,
                       int config::Settings::*field, QWidget* parent) {
  auto* frame = new QGroupBox(qs(frameText), parent);
  auto* label = new QLabel(frame);
  auto* slider = periodSlider(frame);
  // Writes the label as before + n + kMinutes; for n = 15, the number 15 sits between the two
  // texts.
  const auto caption = [label, before](int n) {
    label->setText(qs(std::string(before) + std::to_string(n) + std::string(texts::kMinutes)));
  };
  ctx.onShow([&ctx, slider, caption, field] {
    // setValue clamps into 2..100, so a stored 0 gives 2 and a stored 250 gives 100. It emits
    // valueChanged only when the value moves, so the caption is also set here explicitly.
    slider->setValue(ctx.settings().*field);
    caption(slider->value());
    // The setting is what the window shows: a value outside the track bar's range (0 on a
    // fresh install, which would never send) becomes the nearest one it offers.
    ctx.settings().*field = slider->value();
  });
  QObject::connect(slider, &QSlider::valueChanged, slider, [&ctx, caption, field](int n) {
    caption(n);
    // The label follows every move, but the setting changes only while ctx.loading() is false.
    if (!ctx.loading()) ctx.settings().*field = n;
  });
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(label);
  layout->addWidget(slider);
  return frame;
}

// Appends the new buttons to buttons in caption order and leaves their binding to the caller,
// which indexes them right after.
QGroupBox* radioFrame(std::string_view title, std::initializer_list<std::string_view> captions,
                      std::vector<QRadioButton*>& buttons, QWidget* parent) {
  auto* frame = new QGroupBox(qs(title), parent);
  auto* layout = new QVBoxLayout(frame);
  for (std::string_view caption : captions) {
    auto* button = new QRadioButton(qs(caption), frame);
    buttons.push_back(button);
    layout->addWidget(button);
  }
  return frame;
}

}  // namespace

// These names are offered in the editable server box; any other name can still be typed.
QStringList commonSmtpServers() {
  return {"smtp.orange.fr",  "smtp.free.fr",   "smtp.sfr.fr",        "smtp.laposte.net",
          "smtp.bbox.fr",    "smtp.gmail.com", "smtp.office365.com", "smtp.mail.yahoo.com"};
}

// Toggles from the current setting. When it is on, removal is tried and the setting is cleared
// even if removal failed, after the error message. When it is off, the setting turns on only if
// startWithSession did not throw.
void toggleStartWithSession(config::Settings& settings, QWidget* parent) {
  if (settings.startWithSession) {
    if (!platform::stopStartingWithSession())
      inform(parent, texts::kCaptionError, texts::kStartRemoveFailed, QMessageBox::Critical);
    settings.startWithSession = false;
    return;
  }
  try {
    platform::startWithSession(cp(QCoreApplication::applicationFilePath()));
    settings.startWithSession = true;
  } catch (const std::exception&) {
    inform(parent, texts::kCaptionError, texts::kStartAddFailed, QMessageBox::Critical);
  }
}

// Success and failure are both reported; the failure message ends with the exception's text.
void registerAsDefaultMailClient(QWidget* parent) {
  try {
    platform::registerDefaultMailClient(cp(QCoreApplication::applicationFilePath()));
    inform(parent, texts::kDefaultClientCaption, texts::kDefaultClientDone, QMessageBox::Information);
  } catch (const std::exception& e) {
    inform(parent, texts::kCaptionError, std::string(texts::kDefaultClientFailed) + e.what(), QMessageBox::Critical);
  }
}

void installFileManagerActions(QWidget* parent) {
  // Without a command path there is nothing to install, so the error is shown and nothing else
  // runs.
  const auto command = platform::shellCommandPath(cp(QCoreApplication::applicationFilePath()));
  if (!command) return inform(parent, texts::kCaptionError, texts::kFileManagerActionsNoCommand, QMessageBox::Critical);
  try {
    platform::installFileManagerActions(*command);
    inform(parent, texts::kDefaultClientCaption, texts::kFileManagerActionsDone, QMessageBox::Information);
  } catch (const std::exception& e) {
    inform(parent, texts::kCaptionError, std::string(texts::kFileManagerActionsFailed) + e.what(), QMessageBox::Critical);
  }
}

// The session button has no fixed caption: the show and click handlers write it from
// startWithSession.
QWidget* buildGeneralPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* windows = new QGroupBox(qs(texts::kFrameSession), page);
  auto* startButton = new QPushButton(windows);
  startButton->setObjectName("startWithSession");
  startButton->setToolTip(qs(texts::kStartWithSessionHint));
  auto* windowsLayout = new QVBoxLayout(windows);
  windowsLayout->addWidget(startButton);
  auto* defaultClient = new QPushButton(qs(texts::kDefaultClientButton), windows);
  defaultClient->setObjectName("defaultMailClient");
  windowsLayout->addWidget(defaultClient);
  QObject::connect(defaultClient, &QPushButton::clicked, defaultClient,
                   [&ctx] { registerAsDefaultMailClient(&ctx.window()); });
  auto* actions = new QPushButton(qs(texts::kFileManagerActionsButton), windows);
  actions->setObjectName("fileManagerActions");
  windowsLayout->addWidget(actions);
  QObject::connect(actions, &QPushButton::clicked, actions, [&ctx] { installFileManagerActions(&ctx.window()); });
  layout->addWidget(windows);
  // Runs at each showing, so the label names what a click would do.
  ctx.onShow([&ctx, startButton] {
    // An entry removed behind the program's back clears the setting.
    if (ctx.settings().startWithSession && !platform::startsWithSession()) ctx.settings().startWithSession = false;
    startButton->setText(qs(ctx.settings().startWithSession ? texts::kDontStartWithSession : texts::kStartWithSession));
  });
  QObject::connect(startButton, &QPushButton::clicked, startButton, [&ctx, startButton] {
    // The label is taken from the setting after the toggle, so a failed start leaves the label
    // still offering it.
    toggleStartWithSession(ctx.settings(), &ctx.window());
    startButton->setText(qs(ctx.settings().startWithSession ? texts::kDontStartWithSession : texts::kStartWithSession));
  });

  layout->addWidget(
      periodFrame(ctx, texts::kFrameCheck, texts::kCheckEveryBefore, &config::Settings::checkIntervalMinutes, page));
  layout->addWidget(
      periodFrame(ctx, texts::kFrameSend, texts::kSendEveryBefore, &config::Settings::sendIntervalMinutes, page));

  std::vector<QRadioButton*> bubbles;
  layout->addWidget(radioFrame(texts::kFrameHelp, {texts::kBubbleBeginner, texts::kBubbleNormal, texts::kBubblePro},
                               bubbles, page));
  // bubbles and start each hold exactly three buttons, in radioFrame's caption order.
  ctx.choice({bubbles[0], bubbles[1], bubbles[2]}, &config::Settings::toolTipMode, 1);
  std::vector<QRadioButton*> start;
  layout->addWidget(
      radioFrame(texts::kFrameStartup, {texts::kStartNothing, texts::kStartCheck, texts::kStartRetrieve}, start, page));
  ctx.choice({start[0], start[1], start[2]}, &config::Settings::startupAction, 0);
  layout->addStretch(1);
  return page;
}

namespace {

// The identity list: Delete removes the selected identity.
class IdentityList final : public QListWidget {
 public:
  // Keeps a reference to the configuration's identity list, which must outlive the widget. After
  // refresh, row i shows identities_[i].
  IdentityList(config::IdentityList& identities, QWidget* parent) : QListWidget(parent), identities_(identities) {}

  void refresh() {
    clear();
    for (const std::string& line : identities_) addItem(qs(line));
  }
  void removeSelected() {
    const int row = currentRow();
    // Rows with no matching entry, including -1 for no selection, are ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= identities_.size()) return;
    identities_.erase(identities_.begin() + row);
    refresh();
  }

 protected:
  // Only Delete is taken over; every other key keeps the list's usual handling.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete) {
      removeSelected();
      return;
    }
    QListWidget::keyPressEvent(event);
  }

 private:
  config::IdentityList& identities_;
};

}  // namespace

// Server, port and authentication type are edited directly here. The login fields use ctx's line
// helper, and the identity list edits ctx.config().identities in place.
QWidget* buildSmtpPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout;
  auto* server = new QComboBox(page);
  server->setObjectName("smtpServer");
  server->setEditable(true);
  server->addItems(commonSmtpServers());
  auto* port = new QLineEdit(page);
  port->setObjectName("smtpPort");
  auto* type = new QComboBox(page);
  type->addItem(qs(texts::kSmtpNoAuth));
  type->addItem(qs(texts::kSmtpAuth));
  grid->addWidget(new QLabel(qs(texts::kSmtpServer), page), 0, 0);
  grid->addWidget(server, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kSmtpPort), page), 1, 0);
  grid->addWidget(port, 1, 1);
  grid->addWidget(new QLabel(qs(texts::kSmtpType), page), 2, 0);
  grid->addWidget(type, 2, 1);

  auto* login = new QGroupBox(qs(texts::kSmtpLogin), page);
  auto* loginGrid = new QGridLayout(login);
  loginGrid->addWidget(new QLabel(qs(texts::kSmtpUsername), login), 0, 0);
  loginGrid->addWidget(ctx.line(&config::Settings::smtpUsername, false, login), 0, 1);
  loginGrid->addWidget(new QLabel(qs(texts::kSmtpPassword), login), 1, 0);
  auto* password = ctx.line(&config::Settings::smtpPassword, true, login);
  loginGrid->addWidget(password, 1, 1);
  // The sending account may sign in with OAuth2 instead of its password.
  auto* oauthLogin = new OAuthLogin(ctx.files().dataDir, [&ctx] { return ctx.settings().smtpUsername; }, login);
  loginGrid->addWidget(oauthLogin, 2, 0, 1, 2);
  oauthLogin->onChange([&ctx, oauthLogin, password] {
    // The password field is usable only while no OAuth provider is chosen, that is, while the
    // provider is empty.
    password->setEnabled(oauthLogin->provider().empty());
    if (!ctx.loading()) ctx.settings().smtpOAuthProvider = oauthLogin->provider();
  });

  ctx.onShow([&ctx, server, port, type, login, oauthLogin] {
    const config::Settings& s = ctx.settings();
    server->setEditText(qs(s.smtpServer));
    // A stored port of 0 is displayed as 25.
    port->setText(QString::number(s.smtpPort == 0 ? 25 : s.smtpPort));
    type->setCurrentIndex(s.smtpAuthentication ? 1 : 0);
    // The login frame is enabled only when authentication is on; index 1 is the authenticated
    // entry added above.
    login->setEnabled(s.smtpAuthentication);
    oauthLogin->setProvider(s.smtpOAuthProvider);
  });
  QObject::connect(server, &QComboBox::editTextChanged, server, [&ctx](const QString& text) {
    if (!ctx.loading()) ctx.settings().smtpServer = cp(text);
  });
  QObject::connect(port, &QLineEdit::textChanged, port, [&ctx](const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is not a whole number in 0..65535 leaves the stored port as it was. For example,
    // "70000" or "abc" is ignored, while "587" is stored.
    if (!ctx.loading() && ok && value >= 0 && value <= 65535) ctx.settings().smtpPort = value;
  });
  QObject::connect(type, &QComboBox::currentIndexChanged, type, [&ctx, login](int index) {
    login->setEnabled(index == 1);
    if (!ctx.loading()) ctx.settings().smtpAuthentication = index == 1;
  });

  auto* more = new QGroupBox(qs(texts::kSmtpMore), page);
  auto* identities = new IdentityList(ctx.config().identities, more);
  identities->setObjectName("identityList");
  identities->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* addIdentity = new QPushButton(qs(texts::kSmtpAddIdentity), more);
  auto* moreLayout = new QVBoxLayout(more);
  moreLayout->addWidget(identities);
  moreLayout->addWidget(addIdentity);
  ctx.onShow([identities] { identities->refresh(); });
  // The identity is appended only on acceptance; a cancelled dialog changes nothing.
  QObject::connect(addIdentity, &QPushButton::clicked, identities, [&ctx, identities] {
    IdentityDialog dialog(&ctx.window());
    if (dialog.exec() == QDialog::Accepted) {
      ctx.config().identities.push_back(dialog.identityLine());
      identities->refresh();
    }
  });
  QObject::connect(identities, &QWidget::customContextMenuRequested, identities, [&ctx, identities](QPoint at) {
    QMenu menu;
    QAction* remove = menu.addAction(qs(texts::kMenuDelete));
    QAction* preferred = menu.addAction(qs(texts::kMenuPreferred));
    QAction* chosen = menu.exec(identities->viewport()->mapToGlobal(at));
    // The row is read after the menu closes, and it is the current row rather than the one under
    // the cursor. Delete goes through removeSelected, which does its own range check.
    const int row = identities->currentRow();
    if (chosen == remove) {
      identities->removeSelected();
    } else if (chosen == preferred && row >= 0) {
      config::makePreferredIdentity(ctx.config().identities, static_cast<std::size_t>(row));
      identities->refresh();
    }
  });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addWidget(login);
  layout->addWidget(ctx.check(texts::kSmtpSsl, &config::Settings::smtpSsl, page));
  layout->addWidget(more, 1);
  return page;
}

// Rows follow ctx.config().folders in order, so a row index is the folder's index in that list.
QWidget* buildFoldersPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* list = new QTreeWidget(page);
  list->setObjectName("folderList");
  list->setRootIsDecorated(false);
  list->setHeaderLabels({qs(texts::kColFolderTab), qs(texts::kColFolderDir)});
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* add = new QPushButton(qs(texts::kAddFolder), page);
  add->setObjectName("addFolder");
  // Each folder gets two columns: the tab name, then the directory name.
  const auto refresh = [&ctx, list] {
    list->clear();
    for (const config::UserFolder& f : ctx.config().folders)
      list->addTopLevelItem(new QTreeWidgetItem({qs(f.tabName), qs(f.dirName)}));
  };
  ctx.onShow(refresh);
  // A rebuild is marked only when the dialog is accepted.
  QObject::connect(add, &QPushButton::clicked, list, [&ctx, refresh] {
    FolderDialog dialog(ctx.config().folders, ctx.config().accounts, std::nullopt, &ctx.window());
    if (dialog.exec() == QDialog::Accepted) {
      ctx.markRebuild();
      refresh();
    }
  });
  QObject::connect(list, &QWidget::customContextMenuRequested, list, [&ctx, list, refresh](QPoint at) {
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0) return;
    QMenu menu;
    QAction* modify = menu.addAction(qs(texts::kMenuModify));
    QAction* remove = menu.addAction(qs(texts::kMenuDelete));
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at));
    // A cancelled modification and a dismissed menu return early. An accepted modification and a
    // removal both fall through to mark a rebuild and refresh.
    if (chosen == modify) {
      FolderDialog dialog(ctx.config().folders, ctx.config().accounts, static_cast<std::size_t>(row), &ctx.window());
      if (dialog.exec() != QDialog::Accepted) return;
    } else if (chosen == remove) {
      config::removeUserFolder(ctx.config().folders, static_cast<std::size_t>(row));
    } else {
      return;
    }
    ctx.markRebuild();
    refresh();
  });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(list, 1);
  layout->addWidget(add);
  return page;
}

}  // namespace plumeroc::ui
