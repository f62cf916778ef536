/*
 * Fits tab captions into a bar's width. Each caption is split into a name and a trailing count,
 * and every name is middle-elided to one shared pixel width. That width is found by bisection
 * between the advance of 6 and of 24 sample letters. tabExtra measures what each tab adds around
 * its text through the style, and shortened joins an elided name back to its untouched count.
 */
#include "ui/tab_captions.h"

#include <QStyle>
#include <QStyleOptionTab>

#include "app/app_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {
namespace {

// The width a tab adds around its text: the style's padding and frame, and the icon.
int tabExtra(const QTabBar& bar, bool hasIcon) {
  QStyleOptionTab option;
  option.initFrom(&bar);
  option.shape = bar.shape();
  const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &bar);
  // A tab with an icon gets the icon's width plus 4 pixels of spacing; a tab without one gets
  // nothing added.
  const int icon = hasIcon ? bar.iconSize().width() + 4 : 0;
  // Only the padding and the icon are passed as contents, so the width returned is the whole tab
  // minus its text; width() in fittedTabTexts adds the text's advance on top.
  return bar.style()
      ->sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(space + icon, bar.fontMetrics().height()), &bar)
      .width();
}

QString shortened(const QFontMetrics& metrics, const TabCaption& caption, int nameWidth) {
  // Only the name is elided; the count is appended whole, so the text is wider than nameWidth by
  // the count's advance.
  return metrics.elidedText(caption.name, Qt::ElideMiddle, nameWidth) + caption.count;
}

}  // namespace

TabCaption splitCaption(const QString& caption) {
  // A count is recognised only when the caption ends with the closing marker, and it starts at the
  // last opening marker.
  const qsizetype open =
      caption.endsWith(qs(app::texts::kCountClose)) ? caption.lastIndexOf(qs(app::texts::kCountOpen)) : -1;
  // open <= 0 also covers a marker at position 0, so a caption made only of a count stays whole as
  // its name.
  if (open <= 0) return {caption, {}};
  return {caption.left(open), caption.mid(open)};
}

QStringList fittedTabTexts(const QTabBar& bar, const std::vector<TabCaption>& captions, int room) {
  const QFontMetrics metrics = bar.fontMetrics();
  std::vector<int> extras;
  // Hidden tabs get no extra and are left out of width(), but their texts are still produced, so
  // the list keeps one entry per caption in order.
  for (const TabCaption& c : captions) extras.push_back(c.visible ? tabExtra(bar, c.hasIcon) : 0);
  const auto texts = [&](int nameWidth) {
    QStringList out;
    for (const TabCaption& c : captions) out << shortened(metrics, c, nameWidth);
    return out;
  };
  const auto width = [&](const QStringList& shown) {
    long total = 0;
    for (std::size_t i = 0; i < captions.size(); ++i)
      if (captions[i].visible) total += extras[i] + metrics.horizontalAdvance(shown[static_cast<int>(i)]);
    return total;
  };
  // The greatest name width that fits.
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwx");
  // low and high are the pixel advances of 6 and of 24 letters in the bar's font.
  int low = metrics.horizontalAdvance(letters.left(6)), high = metrics.horizontalAdvance(letters);
  // When even the 24-letter width fits, names longer than that are still elided to it.
  if (width(texts(high)) <= room) return texts(high);
  while (low < high) {
    // Rounding the midpoint up keeps low = middle from looping when high is low + 1. If even low
    // is too wide, low is still returned and the bar scrolls.
    const int middle = (low + high + 1) / 2;
    if (width(texts(middle)) <= room)
      low = middle;
    else
      high = middle - 1;
  }
  return texts(low);
}

QString shortenedCaption(const QFontMetrics& metrics, const QString& caption, int width) {
  const TabCaption parts = splitCaption(caption);
  // The count's advance is taken off first so that the name and the count together fit in width.
  return shortened(metrics, parts, width - metrics.horizontalAdvance(parts.count));
}

}  // namespace plumeroc::ui
