#pragma once
// A list of the main window: whole rows, several selectable, grid lines, read-only. A click on a
// column header sorts the list through the core (the shared direction flag), and the header then
// shows the sort image right of the clicked column's caption.
#include <QHeaderView>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "ui/list_item_model.h"

namespace plumeroc::ui {

class SortHeader final : public QHeaderView {
 public:
  explicit SortHeader(QWidget* parent);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class MessageListView final : public QTableView {
 public:
  struct Actions {
    std::function<void(std::size_t column)> sort;
    std::function<void()> open;          // double-click, Enter
    std::function<void()> deleteKey;     // the Delete key
    std::function<void(QPoint)> menu;    // a context menu at that global position
  };

  // The model belongs to the view; the view takes the list's name.
  MessageListView(app::ListModel& list, Actions actions = {}, QWidget* parent = nullptr);

  void setActions(Actions actions) { actions_ = std::move(actions); }
  ListItemModel& listModel() { return *model_; }
  // The selected rows, first to last.
  std::vector<std::size_t> selectedRows() const;
  // The first selected row; none when nothing is selected.
  std::optional<std::size_t> firstSelectedRow() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setColumnWidths();

  ListItemModel* model_;
  Actions actions_;
};

}  // namespace plumeroc::ui
