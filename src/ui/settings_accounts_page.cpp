// The page "Cptes POP & IMAP": the account list and its dialog.
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/account_dialog.h"
#include "ui/qt_text.h"
#include "ui/settings_pages.h"
#include "ui/settings_texts.h"

namespace plumeroc::ui {

// Rows are rebuilt from ctx.config().accounts in order, so a row index is the account's index. The
// lambdas hold ctx by reference, so ctx must outlive the page.
QWidget* buildAccountsPage(SettingsPageContext& ctx) {
  auto* page = new QWidget;
  auto* list = new QTreeWidget(page);
  list->setObjectName("accountList");
  list->setRootIsDecorated(false);
  list->setHeaderLabels({qs(texts::kColServer), qs(texts::kColPort), qs(texts::kColUser), qs(texts::kColPassword),
                         qs(texts::kColService), qs(texts::kColName), qs(texts::kColType), qs(texts::kColSsl),
                         qs(texts::kColChecking)});
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* add = new QPushButton(qs(texts::kAdd), page);
  add->setObjectName("addAccount");

  const auto refresh = [&ctx, list] {
    list->clear();
    for (const config::Account& a : ctx.config().accounts) {
      QStringList cells;
      for (const std::string& field : a.displayFields()) cells << qs(field);
      list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
  };
  // Every change marks a rebuild and refreshes the list, then calls the accountsChanged hook when
  // one is set.
  const auto changed = [&ctx, refresh] {
    ctx.markRebuild();
    refresh();
    if (ctx.hooks().accountsChanged) ctx.hooks().accountsChanged();
  };
  ctx.onShow(refresh);

  QObject::connect(add, &QPushButton::clicked, list, [&ctx, changed] {
    // std::nullopt asks the dialog for a new account. It receives stopWorkers and changed as its
    // hooks, while the modify path below passes no stop hook.
    AccountDialog dialog(ctx.config().accounts, std::nullopt, {ctx.hooks().stopWorkers, changed}, &ctx.window(),
                         ctx.files().dataDir);
    dialog.exec();
  });
  QObject::connect(list, &QWidget::customContextMenuRequested, list, [&ctx, list, changed](QPoint at) {
    // The menu acts on the current item, which is not necessarily the row under the cursor. With
    // no current item the index is -1 and no menu is shown.
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0) return;
    QMenu menu;
    QAction* modify = menu.addAction(qs(texts::kMenuModify));
    QAction* remove = menu.addAction(qs(texts::kMenuDelete));
    // Null when the menu is dismissed, which matches neither branch.
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at));
    if (chosen == modify) {
      AccountDialog dialog(ctx.config().accounts, static_cast<std::size_t>(row), {{}, changed}, &ctx.window(),
                           ctx.files().dataDir);
      dialog.exec();
    } else if (chosen == remove) {
      // Workers are stopped before the account leaves the list.
      if (ctx.hooks().stopWorkers) ctx.hooks().stopWorkers();
      // The account's stored messages stay on disk.
      config::removeAccount(ctx.config().accounts, static_cast<std::size_t>(row));
      changed();
    }
  });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(list, 1);
  layout->addWidget(add, 0, Qt::AlignLeft);
  return page;
}

}  // namespace plumeroc::ui
