// "Connectivité": when the automatic work runs without a connection, and the connection the
// program brings up for it with its user name and password.
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/connectivity_texts.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"

namespace plumeroc::ui {

QWidget* buildConnectivityPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* options = new QGroupBox(qs(texts::kConnectionOptions), page);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(ctx.check(texts::kPauseWhenOffline, &config::Settings::pauseAutomaticWhenOffline, options));
  optionsLayout->addWidget(ctx.check(texts::kDialBeforeAutomatic, &config::Settings::dialBeforeAutomatic, options));
  optionsLayout->addWidget(ctx.check(texts::kUnblockAutomaticCheck, &config::Settings::unblockAutomaticCheck, options));
  layout->addWidget(options);

  auto* connection = new QGroupBox(qs(texts::kConnectionToUse), page);
  auto* list = new QListWidget(connection);
  list->setObjectName("dialUpConnections");
  auto* fields = new QFormLayout;
  QLineEdit* user = ctx.line(&config::Settings::dialUpUser, false, connection);
  user->setObjectName("dialUpUser");
  QLineEdit* password = ctx.line(&config::Settings::dialUpPassword, true, connection);
  password->setObjectName("dialUpPassword");
  fields->addRow(qs(texts::kDialUpUser), user);
  fields->addRow(qs(texts::kDialUpPassword), password);
  auto* connectionLayout = new QHBoxLayout(connection);
  connectionLayout->addWidget(list, 1);
  connectionLayout->addLayout(fields, 1);
  layout->addWidget(connection, 1);

  // The system's list is read at every showing; the stored index is taken only where it names an entry.
  ctx.onShow([&ctx, list] {
    list->clear();
    if (ctx.hooks().dialUpConnections)
      for (const std::string& name : ctx.hooks().dialUpConnections()) list->addItem(qs(name));
    const int chosen = ctx.settings().dialUpConnection;
    if (chosen >= 0 && chosen < list->count()) list->setCurrentRow(chosen);
  });
  QObject::connect(list, &QListWidget::currentRowChanged, page, [&ctx](int row) {
    if (!ctx.loading() && row >= 0) ctx.settings().dialUpConnection = row;
  });
  return page;
}

}  // namespace plumeroc::ui
