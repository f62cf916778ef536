/*
 * Shows an app::ListModel as a Qt table model. The constructor subscribes to the list, changed
 * turns each change notice into Qt's row signals, and data and headerData read the list directly
 * on every call, so nothing is copied. release and the destructor both unsubscribe, guarded by
 * list_ so the subscription is dropped once. After release every count is 0.
 */
#include "ui/list_item_model.h"

#include <QColor>

#include "ui/list_images.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// Default gives an invalid QColor, which data turns into an empty value so the view's palette
// colour applies.
QColor textColour(app::TextColour colour) {
  switch (colour) {
    case app::TextColour::Red:
      return QColor(255, 0, 0);
    case app::TextColour::Maroon:
      return QColor(128, 0, 0);
    case app::TextColour::Blue:
      return QColor(0, 0, 255);
    case app::TextColour::Navy:
      return QColor(0, 0, 128);
    case app::TextColour::Default:
      break;
  }
  return {};
}

}  // namespace

ListItemModel::ListItemModel(app::ListModel& list, QObject* parent)
    : QAbstractTableModel(parent), list_(&list), iconSource_(rowIcon) {
  subscription_ = list.subscribe([this](const app::ListModel::Change& change) { changed(change); });
}

ListItemModel::~ListItemModel() {
  if (list_) list_->unsubscribe(subscription_);
}

void ListItemModel::release() {
  if (!list_) return;
  // The reset surrounds the nulling, so views drop their rows before rowCount starts reporting 0.
  beginResetModel();
  list_->unsubscribe(subscription_);
  list_ = nullptr;
  endResetModel();
}

// The core has already made the change when it tells: the model announces it in one go.
void ListItemModel::changed(const app::ListModel::Change& change) {
  const int row = static_cast<int>(change.row);
  switch (change.kind) {
    case app::ListModel::ChangeKind::Inserted:
      // Nothing happens between begin and end because the list already holds the row; views read
      // the new count once endInsertRows fires.
      beginInsertRows({}, row, row);
      endInsertRows();
      return;
    case app::ListModel::ChangeKind::Removed:
      beginRemoveRows({}, row, row);
      endRemoveRows();
      return;
    case app::ListModel::ChangeKind::Changed:
      // The whole row is marked changed, from column 0 to the last, since the notice names no
      // column.
      emit dataChanged(index(row, 0), index(row, columnCount() - 1));
      return;
    case app::ListModel::ChangeKind::Reset:
      break;
  }
  // A reset also refreshes the header, so the sorted column's caption and sort image follow a
  // sort.
  beginResetModel();
  endResetModel();
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ListItemModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->size());
}

int ListItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->columns().size());
}

QVariant ListItemModel::data(const QModelIndex& index, int role) const {
  // Rows past the list's end, or any index once the list is released, give an empty value.
  if (!list_ || !index.isValid() || static_cast<std::size_t>(index.row()) >= list_->size()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // The tooltip repeats the cell's full text, which helps when a narrow column cuts it off.
      return qs(list_->cell(row, column));
    case Qt::DecorationRole:
      // The icon appears only in column 0, and only for a non-negative icon number.
      if (column == 0 && list_->row(row).icon >= 0) return iconSource_(list_->row(row).icon);
      return {};
    case Qt::ForegroundRole: {
      const QColor colour = textColour(list_->colour(row));
      return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
      return {};
  }
}

QVariant ListItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!list_ || orientation != Qt::Horizontal || section < 0 ||
      static_cast<std::size_t>(section) >= list_->columns().size())
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) return qs(list_->columns()[static_cast<std::size_t>(section)]);
  if (role == kSortImageRole)
    return list_->sortedColumn() == static_cast<std::size_t>(section) ? list_->headerImage() : -1;
  return {};
}

}  // namespace plumeroc::ui
