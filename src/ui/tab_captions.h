#pragma once
// The captions of the main window's tabs where room is short. A caption is a name and the count
// the status refresh adds (" ( 3 )"); the name is shortened in its middle, the count never is: a
// long name stays recognisable by its two ends and every tab keeps its count in sight. Where a
// caption is shortened its whole text goes in a tool tip.
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <vector>

namespace plumeroc::ui {

struct TabCaption {
  QString name;
  QString count;  // " ( 3 )", or empty
  bool hasIcon = false;
  bool visible = true;
};

TabCaption splitCaption(const QString& caption);

// The texts of the tabs so that the visible ones fit `room` pixels of the bar, every name
// shortened to the same greatest width, between about 6 and 24 letters (when even 6 letters do not
// fit, the bar scrolls).
QStringList fittedTabTexts(const QTabBar& bar, const std::vector<TabCaption>& captions, int room);

// One caption in `width` pixels.
QString shortenedCaption(const QFontMetrics& metrics, const QString& caption, int width);

}  // namespace plumeroc::ui
