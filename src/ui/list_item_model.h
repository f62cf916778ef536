#pragma once
// A list of the application core as a Qt item model: the core's list stays the one truth, this
// only shows it and follows its changes. Column 0 is the caption column (priority digit and row
// icon); the text colour follows the row's priority; the header of the sorted column carries its
// sort image.
#include <QAbstractTableModel>
#include <QIcon>

#include "app/list_model.h"

namespace plumeroc::ui {

class ListItemModel final : public QAbstractTableModel {
 public:
  // The sort image of a header section (3 or 2), -1 for none.
  static constexpr int kSortImageRole = Qt::UserRole + 1;

  explicit ListItemModel(app::ListModel& list, QObject* parent = nullptr);
  ~ListItemModel() override;

  app::ListModel* list() const { return list_; }
  // What draws the rows' icons (by default the message lists' images).
  using IconSource = QIcon (*)(int image);
  void setIconSource(IconSource source) { iconSource_ = source; }
  // Lets go of the list before the core destroys it; the model is then empty.
  void release();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void changed(const app::ListModel::Change& change);

  app::ListModel* list_;
  int subscription_ = 0;
  IconSource iconSource_;
};

}  // namespace plumeroc::ui
