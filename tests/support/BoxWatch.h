#pragma once
// Watches the real boxes and dialogs a window raises (no answering handler
// installed): records whom each belongs to, whether it stays on top and where
// it stands, then closes it as its Cancel or Esc would.
#include <QObject>
#include <QRect>
#include <QString>

#include <vector>

class QTimer;
class QWidget;
class QWindow;

struct WatchedBox {
  QString className;
  QString text;              // a message box's text, else the window title
  QWidget* parent = nullptr; // the widget the box was made for
  QWindow* transientParent = nullptr;
  bool staysOnTop = false;
  QRect frame;               // where the box stands as it is shown
};

class TBoxWatch : public QObject {
 public:
  TBoxWatch();
  ~TBoxWatch() override;
  const std::vector<WatchedBox>& Boxes() const { return boxes_; }

 private:
  void Look();
  QTimer* timer_;
  std::vector<WatchedBox> boxes_;
};

// Whether a box made for `owner` belongs to it: made for that window and held
// above it by the window system (its transient parent).
bool BelongsTo(const WatchedBox& box, const QWidget* owner);
