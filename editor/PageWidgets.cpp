/*
 * Turns left clicks into signals for the canvas and the level grid, paints the grid and places the
 * scroll bars of the page area. A click counts when the button is released inside the widget, so
 * dragging out before letting go cancels it.
 */
#include "editor/PageWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "editor/V_Prog.h"
#include "platform/Forms.h"

TLayoutPanel::TLayoutPanel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void TLayoutPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked(event->position().toPoint());
}

TGridImage::TGridImage(QWidget* parent) : QWidget(parent) {}

void TGridImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.fillRect(area, ColorFromValue(clMoneyGreen));
  QPen pen(Qt::white);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  // Rounds down to a multiple of kLevelWidth, so a partial repaint meets the lines already there:
  // with a width of 20, an area from 50 starts at 40.
  const int first = (area.left() / kLevelWidth) * kLevelWidth;
  for (int x = first; x <= area.right() && x < width(); x += kLevelWidth)
    painter.drawLine(x, area.top(), x, area.bottom());
}

void TGridImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked(event->position().toPoint());
}

TPageBase::TPageBase(QWidget* parent) : QWidget(parent) {
  VerBar = new QScrollBar(Qt::Vertical, this);
  HorBar = new QScrollBar(Qt::Horizontal, this);
}

void TPageBase::resizeEvent(QResizeEvent*) {
  const int v = VerBar->sizeHint().width();
  const int h = HorBar->sizeHint().height();
  // Both bars stop short of the bottom right corner, so they do not overlap.
  VerBar->setGeometry(width() - v, 0, v, height() - h);
  HorBar->setGeometry(0, height() - h, width() - v, h);
  VerBar->raise();
  HorBar->raise();
}
