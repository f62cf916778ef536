/*
 * Paints the tray and close-button images with QPainter at run time. envelope draws one square
 * pixmap per state on a transparent ground. trayIcon gathers it at several sizes so that the
 * platform can pick the one nearest its tray size. closeImage draws a fixed 14-pixel button.
 */
#include "ui/tray_images.h"

#include <QPainter>
#include <QPainterPath>

namespace plumeroc::ui {
namespace {

// An envelope on a transparent square of the given size.
void drawEnvelope(QPainter& p, int size, const QColor& paper, const QColor& ink) {
  // Every coordinate is a fraction of size, so the drawing scales. At 16 pixels the margin is
  // 1.28, and the body spans 1.28 to 14.72 across and 3.52 to 12.8 down.
  const qreal m = size * 0.08;
  const QRectF body(m, size * 0.22, size - 2 * m, size * 0.58);
  p.setPen(QPen(ink, size / 16.0));
  p.setBrush(paper);
  p.drawRoundedRect(body, size / 20.0, size / 20.0);
  QPainterPath flap;
  flap.moveTo(body.topLeft());
  // The flap's tip is at 55% of the body's height, in the middle.
  flap.lineTo(body.center().x(), body.top() + body.height() * 0.55);
  flap.lineTo(body.topRight());
  // Without a brush, the flap is only stroked and does not cover the body.
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
}

QPixmap envelope(int size, TrayImage image) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (image) {
    case TrayImage::Idle:
      drawEnvelope(p, size, QColor(235, 240, 250), QColor(40, 70, 140));
      break;
    case TrayImage::Searching: {
      drawEnvelope(p, size, QColor(235, 240, 250), QColor(40, 70, 140));
      // A magnifying glass over the corner: the program is looking for mail.
      p.setPen(QPen(QColor(20, 20, 20), size / 12.0));
      p.setBrush(QColor(255, 255, 255, 180));
      const qreal r = size * 0.2;
      const QPointF c(size * 0.62, size * 0.58);
      p.drawEllipse(c, r, r);
      // r * 0.7 is close to r divided by the square root of 2, so the handle starts near the rim
      // at 45 degrees and runs to the lower-right corner.
      p.drawLine(c + QPointF(r * 0.7, r * 0.7), QPointF(size * 0.95, size * 0.95));
      break;
    }
    case TrayImage::NewMail:
      drawEnvelope(p, size, QColor(255, 220, 90), QColor(150, 90, 0));
      p.setPen(Qt::NoPen);
      // The new-mail state adds a red dot over the top-right corner.
      p.setBrush(QColor(210, 30, 30));
      p.drawEllipse(QPointF(size * 0.78, size * 0.24), size * 0.2, size * 0.2);
      break;
  }
  return pixmap;
}

}  // namespace

QIcon trayIcon(TrayImage image) {
  QIcon icon;
  // Each size is drawn on its own rather than scaled from one pixmap.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(envelope(size, image));
  return icon;
}

QPixmap closeImage(bool highlighted) {
  const int size = 14;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(highlighted ? QColor(210, 40, 40) : QColor(120, 120, 120));
  // The whole square is filled with a rounded background: red when highlighted, grey otherwise.
  p.drawRoundedRect(QRectF(0, 0, size, size), 3, 3);
  p.setPen(QPen(Qt::white, 2));
  // The two strokes of the cross stay 4 pixels in from each edge.
  p.drawLine(QPointF(4, 4), QPointF(size - 4, size - 4));
  p.drawLine(QPointF(size - 4, 4), QPointF(4, size - 4));
  return pixmap;
}

}  // namespace plumeroc::ui
