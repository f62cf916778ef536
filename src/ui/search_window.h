#pragma once
// The search wizard "Recherche" (mode, search text with its history, progress) and the results
// window "Résultat(s) de la recherche" with its read and delete commands. The search itself runs
// on the core's worker (app::MessageSearch); the window only shows what it reports.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/message_search.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace plumeroc::ui {

class MoveRunner;

class SearchResultsWindow final : public QWidget {
 public:
  SearchResultsWindow(app::Application& core, MoveRunner& mover, std::function<void(const std::string&)> openStored,
                      QWidget* parent);
  void clear();
  void add(const std::vector<app::SearchHit>& hits);
  QTreeWidget* rows() const { return rows_; }
  // "&Supprimer" on the selected rows, once the user agrees.
  void deleteSelected();

 private:
  void menu(QPoint at);
  app::Application& core_;
  MoveRunner& mover_;
  std::function<void(const std::string&)> openStored_;
  QTreeWidget* rows_;
};

class SearchWindow final : public QWidget {
 public:
  SearchWindow(app::Application& core, MoveRunner& mover, std::function<void(const std::string&)> openStored,
               QWidget* parent);
  ~SearchWindow() override;
  // "Lancer la recherche" with the field's text.
  void runSearch();
  void stopSearch();
  void showPage(int page);
  void setMode(app::SearchMode mode);
  QComboBox* field() const { return field_; }
  QLabel* counter() const { return counter_; }
  SearchResultsWindow* results() const { return results_; }
  bool running() const { return search_ && !search_->finished(); }
  // The hits' containers, in their order.
  const std::vector<std::string>& hitPaths() const { return hitPaths_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  app::SearchMode mode() const;
  app::Application& core_;
  QStackedWidget* pages_;
  QButtonGroup* modes_;
  QComboBox* field_;
  QPushButton* calendar_;
  QLabel* counter_;
  QProgressBar* progress_;
  QPushButton* cancel_;
  SearchResultsWindow* results_;
  std::unique_ptr<app::MessageSearch> search_;
  std::vector<std::string> hitPaths_;
};

}  // namespace plumeroc::ui
