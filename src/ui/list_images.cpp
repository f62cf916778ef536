/*
 * Draws every image with QPainter into transparent pixmaps, so no image file is read. Message row
 * icons are 16 pixels wide, and the spam icon is image 0 with a mark drawn over it. Tab images,
 * sort arrows, and tool icons at three sizes are also drawn here. The shared envelope helper draws
 * a body and a flap that points up (opened) or down (closed), and the message, account and tool
 * images build on it. Row icons and the spam icon are cached until the process ends; tab, sort and
 * tool images are drawn anew at each call.
 */
#include "ui/list_images.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace plumeroc::ui {
namespace {

// The side of row icons and tab images.
constexpr int kRowSize = 16;
const QColor kInk(40, 70, 140);

// A transparent fill leaves only the drawn strokes visible over the list's own background.
QPixmap blank(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The body is outlined in kInk and filled with the paper colour, and the flap is drawn unfilled
// over it.
void envelope(QPainter& p, const QRectF& r, const QColor& paper, bool open) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(paper);
  p.drawRect(r);
  QPainterPath flap;
  if (open) {
    // An opened envelope: the flap stands up above it.
    flap.moveTo(r.topLeft());
    // With a read body of height 7.5 at top 6.5, the peak rises 3.375 to about y 3.1, so the
    // opened flap stays inside the 16-pixel pixmap.
    flap.lineTo(r.center().x(), r.top() - r.height() * 0.45);
    flap.lineTo(r.topRight());
  } else {
    flap.moveTo(r.topLeft());
    // A closed flap dips 55% of the body's height into it, forming the V of a sealed envelope.
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
  }
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
}

void paperclip(QPainter& p, int size) {
  p.setPen(QPen(QColor(90, 90, 90), 1.3));
  p.setBrush(Qt::NoBrush);
  // At size 16 the clip spans x from 11.52 to 15.04, just overlapping the narrowed body's right
  // edge at 12.5.
  const qreal x = size * 0.72;
  p.drawRoundedRect(QRectF(x, size * 0.1, size * 0.22, size * 0.62), size * 0.1, size * 0.1);
}

QPixmap messageImage(int image) {
  QPixmap pixmap = blank(kRowSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // 1 and 5 are unread, 4 and 5 carry attachments. Every other number, 0 included, draws the read
  // envelope without a clip.
  const bool unread = image == 1 || image == 5;
  const bool attached = image == 4 || image == 5;
  // An unread envelope is taller (top 3.5, height 9) and drawn closed. A read one sits lower and
  // flatter and is drawn open. An attachment narrows the body from 13 to 11 to leave room for the
  // clip.
  const QRectF body(1.5, unread ? 3.5 : 6.5, attached ? 11 : 13, unread ? 9 : 7.5);
  envelope(p, body, unread ? QColor(255, 226, 120) : QColor(240, 242, 248), !unread);
  if (attached) paperclip(p, kRowSize);
  return pixmap;
}

// A message on the server that looks like spam: the closed envelope behind a red "no entry" mark.
QPixmap spamImage() {
  // Starts from image 0, the read envelope, and paints the mark over its top-right corner.
  QPixmap pixmap = messageImage(0);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A 9 by 9 circle spanning x 6.5 to 15.5 and y 0.5 to 9.5, the pixmap's top-right corner.
  const QRectF mark(kRowSize - 9.5, 0.5, 9, 9);
  p.setPen(QPen(QColor(200, 30, 30), 1.6));
  p.setBrush(QColor(255, 235, 235));
  p.drawEllipse(mark);
  // One diagonal, inset 2.2 from the circle's bounding box, crosses the circle.
  p.drawLine(QPointF(mark.left() + 2.2, mark.top() + 2.2), QPointF(mark.right() - 2.2, mark.bottom() - 2.2));
  return pixmap;
}

QPixmap folderImage(int size) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 110, 20), 1.2));
  p.setBrush(QColor(250, 210, 100));
  QPainterPath path;
  // The outline runs along the tab from x 1.5 to 6, steps down to 5.5 at x 7.5, then follows the
  // body's right side and bottom.
  path.moveTo(1.5, 4);
  path.lineTo(6, 4);
  path.lineTo(7.5, 5.5);
  path.lineTo(size - 1.5, 5.5);
  path.lineTo(size - 1.5, size - 2.5);
  path.lineTo(1.5, size - 2.5);
  path.closeSubpath();
  p.drawPath(path);
  return pixmap;
}

// An account: an envelope with a coloured band, blue for POP3 and green for IMAP.
QPixmap accountImage(int size, const QColor& band) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 16 the envelope spans y 4.5 to 12.5, and the band below it covers y 12.5 to 15.
  envelope(p, QRectF(1.5, 4.5, size - 3, size - 8), QColor(240, 242, 248), false);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRect(QRectF(1.5, size - 3.5, size - 3, 2.5));
  return pixmap;
}

QPixmap arrow(bool up) {
  // A 9-pixel triangle filled in dark grey, point up or down.
  QPixmap pixmap = blank(9);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 70, 70));
  QPainterPath path;
  if (up) {
    path.moveTo(4.5, 1.5);
    path.lineTo(8.5, 7.5);
    path.lineTo(0.5, 7.5);
  } else {
    path.moveTo(0.5, 1.5);
    path.lineTo(8.5, 1.5);
    path.lineTo(4.5, 7.5);
  }
  path.closeSubpath();
  p.drawPath(path);
  return pixmap;
}

QPixmap toolImage(ToolImage image, int size) {
  QPixmap pixmap = blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // The envelope shared by Check, Retrieve and Send fills the lower part (30% to 85% of the
  // height), leaving the top for the arrows.
  const QRectF body(s * 0.08, s * 0.3, s * 0.84, s * 0.55);
  // An arrow in the top 2% to 42% of the image. Its shaft is w wide and its head 2w wide; at size
  // 16, cx is 8 and w is 3.2, so the head spans x 4.8 to 11.2.
  const auto arrowOver = [&](bool down, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath path;
    const qreal cx = s * 0.5, top = s * 0.02, bottom = s * 0.42, w = s * 0.2;
    if (down) {
      path.moveTo(cx - w * 0.5, top);
      path.lineTo(cx + w * 0.5, top);
      path.lineTo(cx + w * 0.5, bottom - w);
      path.lineTo(cx + w, bottom - w);
      path.lineTo(cx, bottom);
      path.lineTo(cx - w, bottom - w);
      path.lineTo(cx - w * 0.5, bottom - w);
    } else {
      path.moveTo(cx, top);
      path.lineTo(cx + w, top + w);
      path.lineTo(cx + w * 0.5, top + w);
      path.lineTo(cx + w * 0.5, bottom);
      path.lineTo(cx - w * 0.5, bottom);
      path.lineTo(cx - w * 0.5, top + w);
      path.lineTo(cx - w, top + w);
    }
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (image) {
    case ToolImage::Check:
      envelope(p, body, QColor(240, 242, 248), false);
      p.setPen(QPen(QColor(20, 20, 20), s / 12));
      p.setBrush(QColor(255, 255, 255, 190));
      // A half-transparent lens over the envelope with a handle toward the bottom-right corner.
      p.drawEllipse(QPointF(s * 0.58, s * 0.5), s * 0.2, s * 0.2);
      p.drawLine(QPointF(s * 0.72, s * 0.64), QPointF(s * 0.92, s * 0.9));
      break;
    case ToolImage::Retrieve:
      envelope(p, body, QColor(255, 226, 120), false);
      arrowOver(true, QColor(30, 140, 60));
      break;
    case ToolImage::Send:
      envelope(p, body, QColor(240, 242, 248), false);
      arrowOver(false, QColor(40, 90, 200));
      break;
    case ToolImage::Stop:
      p.setPen(QPen(QColor(120, 10, 10), s / 16));
      p.setBrush(QColor(210, 40, 40));
      p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
      p.setPen(QPen(Qt::white, s / 8));
      p.drawLine(QPointF(s * 0.3, s * 0.5), QPointF(s * 0.7, s * 0.5));
      break;
    case ToolImage::Configuration:
      p.setPen(QPen(QColor(60, 60, 60), s / 7, Qt::SolidLine, Qt::RoundCap));
      // Four lines at 45-degree steps make eight spokes; the hub and its white hole are then
      // painted over their centre.
      for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(s * 0.5, s * 0.5);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(-s * 0.38, 0), QPointF(s * 0.38, 0));
        p.restore();
      }
      p.setPen(QPen(QColor(60, 60, 60), s / 14));
      p.setBrush(QColor(200, 200, 205));
      p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.24, s * 0.24);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.09, s * 0.09);
      break;
    case ToolImage::Connected:
    case ToolImage::NotConnected: {
      // A plug and its socket, joined or apart.
      const bool joined = image == ToolImage::Connected;
      // At size 16 the gap is 1.92: each half shrinks by it and the prongs stretch across the
      // wider space between them.
      const qreal gap = joined ? 0 : s * 0.12;
      p.setPen(QPen(QColor(40, 40, 40), s / 16));
      p.setBrush(joined ? QColor(60, 170, 80) : QColor(170, 170, 175));
      p.drawRoundedRect(QRectF(s * 0.06, s * 0.3, s * 0.36 - gap, s * 0.4), s * 0.06, s * 0.06);
      p.drawRoundedRect(QRectF(s * 0.58 + gap, s * 0.3, s * 0.36 - gap, s * 0.4), s * 0.06, s * 0.06);
      p.setPen(QPen(QColor(40, 40, 40), s / 12, Qt::SolidLine, Qt::FlatCap));
      for (const qreal y : {0.42, 0.58}) p.drawLine(QPointF(s * 0.42 - gap, s * y), QPointF(s * 0.58 + gap, s * y));
      if (!joined) {
        p.setPen(QPen(QColor(200, 30, 30), s / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.62, s * 0.1), QPointF(s * 0.38, s * 0.9));
      }
      break;
    }
  }
  return pixmap;
}

}  // namespace

QIcon rowIcon(int image) {
  // A negative number gives a null icon; ListItemModel also skips negative icons before calling.
  if (image < 0) return {};
  // Drawn once per number: a long list asks for its icons at every paint. Never destroyed, so
  // that no image outlives the application object at exit.
  static auto* cache = new std::map<int, QIcon>;
  // One entry per distinct number asked for, so any int adds at most one drawing.
  auto it = cache->find(image);
  if (it == cache->end()) it = cache->emplace(image, QIcon(messageImage(image))).first;
  return it->second;
}

QIcon serverRowIcon(int image) {
  // Only 1 differs from the message lists; 0, 4, 5 and every other number come from the same cache
  // as rowIcon.
  if (image != 1) return rowIcon(image);
  static auto* spam = new QIcon(spamImage());
  return *spam;
}

QIcon tabIcon(int image) {
  switch (image) {
    case 2:
      return QIcon(folderImage(kRowSize));
    case 5:
      return QIcon(accountImage(kRowSize, QColor(40, 160, 80)));
    case 7:
      return QIcon(accountImage(kRowSize, QColor(40, 90, 200)));
    default:
      return {};
  }
}

// 3 gives the up arrow; any other number gives the down arrow.
QPixmap sortImage(int image) { return arrow(image == 3); }

QIcon toolIcon(ToolImage image) {
  QIcon icon;
  // Three drawings at 16, 24 and 32 pixels let the icon choose the nearest size. Every coordinate
  // scales with s, so each size is drawn sharp rather than scaled.
  for (int size : {16, 24, 32}) icon.addPixmap(toolImage(image, size));
  return icon;
}

}  // namespace plumeroc::ui
