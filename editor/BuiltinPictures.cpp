/*
 * Draws the built-in pictures with QPainter instead of loading files. Each function makes a pixmap
 * of the asked size, turns on antialiasing and draws in fixed units scaled to that size; only the
 * square edition icons compute from the side length directly. Later shapes cover earlier ones, so
 * the drawing order matters.
 */
#include "editor/BuiltinPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// An empty size gives a 1 x 1 pixmap, because a painter cannot begin on a null one.
QPixmap Canvas(QSize size, QColor fill = Qt::transparent) {
  QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
  pixmap.fill(fill);
  return pixmap;
}

void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
}

// A circuit board seen from above, in a box of 160 x 110 units.
void DrawBoard(QPainter& p, QColor board) {
  p.setPen(QPen(board.darker(150), 2));
  p.setBrush(board);
  p.drawRoundedRect(QRectF(6, 10, 148, 90), 6, 6);
  // Connector row along the top and bottom edges.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  // Five sockets per edge, 26 units apart: the left edges run from 16 to 120, so the last socket
  // ends at 134, inside the board.
  for (int i = 0; i < 5; ++i) {
    p.drawRect(QRectF(16 + i * 26, 12, 14, 8));
    p.drawRect(QRectF(16 + i * 26, 90, 14, 8));
  }
  // The microcontroller with its pins.
  p.setBrush(QColor(40, 40, 44));
  p.drawRect(QRectF(48, 38, 52, 30));
  p.setBrush(QColor(200, 200, 200));
  for (int i = 0; i < 7; ++i) {
    p.drawRect(QRectF(51 + i * 7, 34, 3, 4));
    p.drawRect(QRectF(51 + i * 7, 68, 3, 4));
  }
  // Two LEDs and a switch.
  p.setBrush(QColor(230, 50, 40));
  p.drawEllipse(QPointF(126, 40), 4, 4);
  p.setBrush(QColor(60, 200, 80));
  p.drawEllipse(QPointF(126, 54), 4, 4);
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(118, 64, 16, 10));
  // Traces.
  p.setPen(QPen(board.lighter(140), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(30, 28), QPointF(48, 44));
  p.drawLine(QPointF(30, 80), QPointF(48, 62));
  p.drawLine(QPointF(100, 48), QPointF(120, 40));
  p.drawLine(QPointF(100, 58), QPointF(120, 54));
}

}  // namespace

QPixmap BuiltinProductPicture(QSize size) {
  QPixmap pixmap = Canvas(size, QColor(255, 255, 255));
  QPainter p(&pixmap);
  Smooth(p);
  // The smaller ratio keeps the board's proportions, and the rest is split evenly: 320 x 110 gives
  // scale 1 and 80 pixels left and right. The shift comes before the scaling, so it is in pixels.
  const qreal scale = std::min(size.width() / 160.0, size.height() / 110.0);
  p.translate((size.width() - 160 * scale) / 2, (size.height() - 110 * scale) / 2);
  p.scale(scale, scale);
  DrawBoard(p, QColor(30, 118, 72));
  return pixmap;
}

QPixmap BuiltinEditionIcon(EditionIcon icon, QSize size) {
  QPixmap pixmap = Canvas(size);
  QPainter p(&pixmap);
  Smooth(p);
  // RM is drawn apart and returns early: the arrays below have only three entries, and its value
  // would index past them.
  if (icon == EditionIcon::RM) {
    // A small two-wheeled robot with the board on top.
    const qreal sx = size.width() / 85.0, sy = size.height() / 49.0;
    // Width and height scale separately, so the wheels are round only at the ratio 85 to 49.
    p.scale(sx, sy);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(70, 110, 170));
    p.drawRoundedRect(QRectF(14, 14, 58, 22), 5, 5);
    p.setBrush(QColor(30, 118, 72));
    p.drawRect(QRectF(22, 6, 42, 10));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(24, 38), 9, 9);
    p.drawEllipse(QPointF(62, 38), 9, 9);
    p.setBrush(QColor(180, 180, 180));
    p.drawEllipse(QPointF(24, 38), 3, 3);
    p.drawEllipse(QPointF(62, 38), 3, 3);
    return pixmap;
  }
  const QColor colours[] = {QColor(30, 118, 72), QColor(30, 70, 140), QColor(168, 44, 48)};
  const char* const letters[] = {"HX", "NB", "pK"};
  // The enumerators index both arrays, so their order has to match: NB is 1 and gives the blue
  // square.
  const int k = static_cast<int>(icon);
  const qreal side = std::min(size.width(), size.height());
  p.setPen(QPen(colours[k].darker(140), std::max<qreal>(1, side / 20)));
  p.setBrush(colours[k]);
  p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 6, side / 6);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // At a side of 48 the pixel size is 20; the lower limit of 6 keeps it valid for tiny icons.
  font.setPixelSize(std::max(6, static_cast<int>(side * 0.42)));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString::fromLatin1(letters[k]));
  return pixmap;
}

QPixmap BuiltinWebGlyph(QSize size) {
  QPixmap pixmap = Canvas(size);
  QPainter p(&pixmap);
  Smooth(p);
  const qreal s = std::min(size.width(), size.height());
  // Units of a 20 x 20 box at the top left: the arrow's tip at (16, 20) touches the bottom edge.
  p.scale(s / 20.0, s / 20.0);
  // Globe.
  p.setPen(QPen(QColor(20, 90, 170), 1.3));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(9, 9), 3.2, 7.5);
  p.drawLine(QPointF(1.5, 9), QPointF(16.5, 9));
  p.drawLine(QPointF(3, 5), QPointF(15, 5));
  p.drawLine(QPointF(3, 13), QPointF(15, 13));
  // Download arrow.
  QPainterPath arrow;
  arrow.moveTo(14, 11);
  arrow.lineTo(18, 11);
  arrow.lineTo(18, 15);
  arrow.lineTo(20, 15);
  arrow.lineTo(16, 20);
  arrow.lineTo(12, 15);
  arrow.lineTo(14, 15);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(20, 110, 40), 0.8));
  p.setBrush(QColor(60, 180, 80));
  p.drawPath(arrow);
  return pixmap;
}
