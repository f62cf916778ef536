#pragma once
// The program's shared column sort on a QTreeWidget (the export list, the search results): a click
// on a header flips the program-wide direction flag and orders the rows by that column, the date
// column by its date-times, without a sort image on the header.
#include <QTreeWidget>

#include "app/activity_log.h"
#include "text/column_sort.h"

namespace plumeroc::ui {

// Orders the top-level rows by one column's text; rows that compare equal keep their order.
void sortTreeRows(QTreeWidget& tree, int column, bool dateColumn, const text::ColumnSortPass& pass);

// Header clicks sort through `direction`; `dateColumn` is the date-time column. The main window's
// status text says the columns were sorted after each click, or with `statusWhenReversedOnly` only
// after a pass in the reversed direction (the export list's way).
void sortOnHeaderClicks(QTreeWidget& tree, int dateColumn, text::ColumnSortDirection& direction, app::ActivityLog& log,
                        bool statusWhenReversedOnly = false);

}  // namespace plumeroc::ui
