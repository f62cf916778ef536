/*
 * Sorts a QTreeWidget's top-level rows by one column through text::sortedOrder instead of Qt's own
 * sorting. The rows are taken out, reordered by the returned indices and put back.
 * sortOnHeaderClicks turns off the built-in sorting and connects header clicks to this sort, with
 * the direction object choosing each pass.
 */
#include "ui/tree_column_sort.h"

#include <QHeaderView>
#include <string>
#include <vector>

#include "ui/qt_text.h"

namespace plumeroc::ui {

void sortTreeRows(QTreeWidget& tree, int column, bool dateColumn, const text::ColumnSortPass& pass) {
  const int count = tree.topLevelItemCount();
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  // The converted texts are kept in their own vector so that the string_views built from them stay
  // valid during the sort.
  for (int i = 0; i < count; ++i) texts.push_back(cp(tree.topLevelItem(i)->text(column)));
  const std::vector<std::string_view> cells(texts.begin(), texts.end());
  const std::vector<std::size_t> order = text::sortedOrder(cells, dateColumn, pass);
  // The current item is remembered by pointer; the items are only moved, so it is still valid
  // after they are put back.
  QTreeWidgetItem* current = tree.currentItem();
  QList<QTreeWidgetItem*> taken;
  // Taking the rows from the end keeps the lower indices valid, and prepend restores the original
  // order, so taken[i] is row i as sortedOrder numbered it.
  for (int i = count; i-- > 0;) taken.prepend(tree.takeTopLevelItem(i));
  QList<QTreeWidgetItem*> sorted;
  sorted.reserve(count);
  for (std::size_t index : order) sorted.append(taken[static_cast<int>(index)]);
  tree.addTopLevelItems(sorted);
  if (current) tree.setCurrentItem(current);
}

void sortOnHeaderClicks(QTreeWidget& tree, int dateColumn, text::ColumnSortDirection& direction,
                        app::ActivityLog& log, bool statusWhenReversedOnly) {
  tree.setSortingEnabled(false);
  tree.header()->setSortIndicatorShown(false);
  tree.header()->setSectionsClickable(true);
  // The lambda holds references to direction and log, so both must outlive the tree's header
  // connection.
  QObject::connect(tree.header(), &QHeaderView::sectionClicked, &tree, [&tree, dateColumn, &direction, &log, statusWhenReversedOnly](int column) {
    const text::ColumnSortPass pass = direction.click();
    // With statusWhenReversedOnly set, the status text is written only on a reversed pass.
    if (pass.reversed || !statusWhenReversedOnly) log.setStatusText(text::kColumnsSortedStatus);
    sortTreeRows(tree, column, column == dateColumn, pass);
  });
}

}  // namespace plumeroc::ui
