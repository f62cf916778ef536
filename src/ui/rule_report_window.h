#pragma once
// "Mail(s) filtré(s) pour la règle …": after a retrieval, the messages an archive rule filed,
// with their subject, sender and date. "&Lire" (or a double click) opens one, "&Supprimer" (or
// the Delete key) deletes it after a question. Not modal; freed when closed.
#include <QWidget>
#include <functional>
#include <string>

#include "app/filtering_commands.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace plumeroc::ui {

class MoveRunner;

class RuleReportWindow final : public QWidget {
 public:
  RuleReportWindow(app::Application& core, const app::RuleReport& report, MoveRunner& mover,
                   std::function<void(const std::string& basePath)> openStored, QWidget* parent);
  QTreeWidget* messages() const { return list_; }
  void openMessage(QTreeWidgetItem* item);
  void deleteMessage(QTreeWidgetItem* item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void menu(QPoint at);

  app::Application& core_;
  MoveRunner& mover_;
  std::function<void(const std::string&)> openStored_;
  QTreeWidget* list_;
};

}  // namespace plumeroc::ui
