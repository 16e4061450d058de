/*
 * Paints three fixed pictures with QPainter and returns each as an image. Every drawing function
 * starts from a transparent canvas of its own size and paints from back to front, so later shapes
 * cover earlier ones. Coordinates are pixels of that canvas; changing a canvas size means moving
 * the shapes as well. No state is kept between calls.
 */
#include "setupmenu/MenuPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace setupmenu {

namespace {

// The fill is needed because a new QImage holds undefined pixels, which would show wherever
// nothing is painted, such as outside the logo's rounded frame.
QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Sized in pixels, not points, so the text keeps fitting its pixel rectangle at any screen
// resolution.
QFont BoldFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

void DrawWheel(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(60, 60, 60));
  p.drawRoundedRect(r, 6, 6);
  p.setPen(QPen(QColor(110, 110, 110), 2));
  // Tread lines every 8 pixels, kept off the rounded ends: a wheel from 58 to 142 gets ten lines,
  // at 64, 72 and so on to 136.
  for (qreal y = r.top() + 6; y < r.bottom() - 3; y += 8) p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

}  // namespace

QImage DrawPlaceholderPicture() {
  QImage image = Blank(134, 100);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), QColor(232, 242, 252));
  p.setPen(QPen(QColor(150, 180, 215), 2, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(4, 4, 126, 92));
  // A landscape sign: a sun and two hills.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 180, 215));
  p.drawEllipse(QPointF(92, 32), 9, 9);
  QPainterPath hills;
  hills.moveTo(20, 80);
  hills.lineTo(52, 44);
  hills.lineTo(72, 66);
  hills.lineTo(86, 52);
  hills.lineTo(114, 80);
  // Joins (114, 80) back to (20, 80), which gives both hills one flat base.
  hills.closeSubpath();
  p.drawPath(hills);
  return image;
}

QImage DrawSampleLogo() {
  QImage image = Blank(121, 43);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient sky(0, 0, 0, 43);
  sky.setColorAt(0, QColor(90, 170, 240));
  sky.setColorAt(1, QColor(25, 100, 190));
  p.setPen(QPen(QColor(15, 70, 150), 1.5));
  p.setBrush(sky);
  // Inset by one pixel so that the 1.5 pixel outline, half of it outside the rectangle, is not cut
  // off at the canvas edge.
  p.drawRoundedRect(QRectF(1, 1, 119, 41), 9, 9);

  // Three woven strands on the left.
  const QColor strands[] = {QColor(255, 210, 80), QColor(255, 255, 255), QColor(140, 230, 160)};
  for (int i = 0; i < 3; ++i) {
    QPainterPath wave;
    const qreal y = 12 + i * 9;
    wave.moveTo(8, y);
    // One control point lies 7 above the line and the other 7 below, so each strand is an S that
    // ends at its starting height.
    wave.cubicTo(16, y - 7, 24, y + 7, 32, y);
    p.setPen(QPen(strands[i], 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
  }

  p.setPen(Qt::white);
  p.setFont(BoldFont(17));
  p.drawText(QRectF(36, 0, 82, 43), Qt::AlignCenter, QStringLiteral("Q-Weave"));
  return image;
}

QImage DrawSampleAppPicture() {
  QImage image = Blank(268, 200);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient back(0, 0, 0, 200);
  back.setColorAt(0, QColor(225, 240, 255));
  back.setColorAt(1, QColor(190, 220, 245));
  p.fillRect(image.rect(), back);

  // A small robot seen from above: board, wheels, sensors.
  DrawWheel(p, QRectF(38, 58, 26, 84));
  DrawWheel(p, QRectF(204, 58, 26, 84));
  p.setPen(QPen(QColor(20, 90, 50), 3));
  p.setBrush(QColor(40, 150, 80));
  // Painted after the wheels on purpose: the board spans 62 to 206 and hides the 2 pixels by which
  // each wheel reaches under it.
  p.drawRoundedRect(QRectF(62, 30, 144, 140), 14, 14);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 35));
  p.drawRect(QRectF(104, 80, 60, 40));  // controller chip
  p.setBrush(QColor(200, 200, 200));
  for (int i = 0; i < 6; ++i) {
    p.drawRect(QRectF(108 + i * 9, 74, 4, 6));
    p.drawRect(QRectF(108 + i * 9, 120, 4, 6));
  }
  p.setBrush(QColor(235, 190, 60));
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(80 + i * 24, 146, 14, 12));  // connectors

  p.setBrush(QColor(230, 60, 60));
  p.drawEllipse(QPointF(84, 48), 6, 6);  // LED
  p.setBrush(QColor(210, 225, 240));
  p.setPen(QPen(QColor(60, 70, 90), 2));
  p.drawEllipse(QPointF(120, 22), 11, 11);  // distance sensor eyes
  p.drawEllipse(QPointF(148, 22), 11, 11);
  return image;
}

}  // namespace setupmenu
