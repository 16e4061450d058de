#pragma once
// The inner widgets of a page window.
#include <QWidget>

class QScrollBar;

// The block canvas: every block's label and buttons are its children.
class TLayoutPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TLayoutPanel(QWidget* parent);
 signals:
  void Clicked(const QPoint& pos);  // in the panel's coordinates

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The level grid: a tinted area with a dotted line per level.
class TGridImage : public QWidget {
  Q_OBJECT
 public:
  explicit TGridImage(QWidget* parent);
 signals:
  void Clicked(const QPoint& pos);  // in the grid's coordinates

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The area that holds the canvas, with a scroll bar at its right and bottom edge.
class TPageBase : public QWidget {
  Q_OBJECT
 public:
  explicit TPageBase(QWidget* parent);
  QScrollBar* VerBar = nullptr;
  QScrollBar* HorBar = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
