/*
 * Shows an app::ListModel as a read-only table with whole-row, extended selection. It does so
 * through a ListItemModel that the view owns and a SortHeader that draws a sort image after a
 * column's caption. Double-click, Return or Enter, Delete, header clicks and context-menu requests
 * go to the optional callbacks in Actions, and keys those callbacks do not take go to QTableView.
 */
#include "ui/message_list_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/list_images.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// The width a column starts with, by its caption; the last one takes what is left.
int startWidth(const std::string& caption, const QFontMetrics& metrics) {
  const auto is = [&caption](std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      if (caption == n) return true;
    return false;
  };
  if (caption.empty()) return 36;  // the icon column
  // Both spellings, with and without a trailing space, are matched. The date column is as wide as
  // a sample date in the view's font, plus 24 pixels.
  if (is({"Date :", "Date : "})) return metrics.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 24;
  if (is({"ID :", "ID ?"})) return 64;
  if (is({"De :", "De : "})) return 180;
  if (is({"A :", "A : "})) return 140;
  if (is({"Titre :", "Sujet :", "Titre du message :"})) return 220;
  if (is({"Serveur", "Username", "Username : ", "Username :"})) return 120;
  if (is({"Bytes :"})) return 72;
  if (is({"P :"})) return 36;
  return 160;
}

}  // namespace

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setStretchLastSection(true);
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  QHeaderView::paintSection(painter, rect, logicalIndex);
  if (!model()) return;
  const int image = model()->headerData(logicalIndex, Qt::Horizontal, ListItemModel::kSortImageRole).toInt();
  // Only image values 2 and 3 draw anything; any other value leaves the section as the base class
  // painted it.
  if (image != 2 && image != 3) return;
  const QPixmap pixmap = sortImage(image);
  const QString caption = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  // Places the image one header margin after the caption's text, which itself starts one margin in
  // from the section's left edge.
  const int x = rect.left() + margin + fontMetrics().horizontalAdvance(caption) + margin;
  painter->save();
  // Clipping to the section keeps the image out of the next section when the column is too narrow.
  // The save and restore stop the clip from affecting later painting.
  painter->setClipRect(rect);
  painter->drawPixmap(x, rect.center().y() - pixmap.height() / 2, pixmap);
  painter->restore();
}

MessageListView::MessageListView(app::ListModel& list, Actions actions, QWidget* parent)
    : QTableView(parent), model_(new ListItemModel(list, this)), actions_(std::move(actions)) {
  setObjectName(qs(list.name()));
  setHorizontalHeader(new SortHeader(this));
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setIconSize(QSize(16, 16));
  setContextMenuPolicy(Qt::CustomContextMenu);
  // Runs after setModel, since widths are set for each column of the model's list.
  setColumnWidths();

  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (actions_.sort && section >= 0) actions_.sort(static_cast<std::size_t>(section));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] {
    if (actions_.open) actions_.open();
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // The menu callback gets the point in global screen coordinates, ready for QMenu::exec.
    if (actions_.menu) actions_.menu(viewport()->mapToGlobal(at));
  });
}

void MessageListView::setColumnWidths() {
  const auto& columns = model_->list()->columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    setColumnWidth(static_cast<int>(c), startWidth(columns[c], fontMetrics()));
}

std::vector<std::size_t> MessageListView::selectedRows() const {
  std::vector<std::size_t> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(static_cast<std::size_t>(index.row()));
  // The selection model's row order is not relied on. Sorting puts the lowest selected row at
  // front(), which is the row firstSelectedRow returns.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<std::size_t> MessageListView::firstSelectedRow() const {
  const auto rows = selectedRows();
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

void MessageListView::keyPressEvent(QKeyEvent* event) {
  // Return and Enter are taken only when an open action exists; otherwise they, like every other
  // key, go to QTableView.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && actions_.open) {
    actions_.open();
    return;
  }
  if (event->key() == Qt::Key_Delete && actions_.deleteKey) {
    actions_.deleteKey();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace plumeroc::ui
