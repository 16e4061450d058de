#include "platform/Forms.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "platform/Dialogs.h"

namespace {
// The commands' runs of their windows, and the modal runs under way.
std::vector<const QWidget*> g_formRuns;
std::vector<const QWidget*> g_modalRuns;

bool Holds(const std::vector<const QWidget*>& runs, const QWidget* form) {
  return std::find(runs.begin(), runs.end(), form) != runs.end();
}

void Release(std::vector<const QWidget*>& runs, const QWidget* form) {
  runs.erase(std::find(runs.begin(), runs.end(), form));
}

// Sees the Enter key after the focused widget has let it pass on to its window.
class TEnterPressesButton : public QObject {
 public:
  explicit TEnterPressesButton(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* button = qobject_cast<QAbstractButton*>(window_->focusWidget());
    if (!button || !button->isEnabled() || button->window() != window_) return false;
    button->click();
    return true;
  }

 private:
  QWidget* window_;
};

// Makes a form's window belong to its owner's window while a modal run of the
// form lasts: at once when the form has its window already, else as the
// window is made, before it appears. Asking for the form's window beforehand
// (its window id) would give every child of its parent a window of its own.
class TTransientOwner : public QObject {
 public:
  TTransientOwner(QWidget* form, QWidget* owner) : form_(form), owner_(owner) {
    if (!owner_) return;
    if (form_->windowHandle())
      Apply();
    else
      form_->installEventFilter(this);
  }
  ~TTransientOwner() override {
    if (form_) form_->removeEventFilter(this);
  }
  TTransientOwner(const TTransientOwner&) = delete;
  TTransientOwner& operator=(const TTransientOwner&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_ && event->type() == QEvent::Show) Apply();
    return false;
  }

 private:
  void Apply() {
    QWindow* handle = form_ ? form_->windowHandle() : nullptr;
    if (handle && owner_) handle->setTransientParent(owner_->windowHandle());
  }

  QPointer<QWidget> form_;
  QPointer<QWidget> owner_;
};
}  // namespace

TFormRun::TFormRun(QWidget* form) : form_(form) { g_formRuns.push_back(form); }

TFormRun::~TFormRun() { Release(g_formRuns, form_); }

void ShowInFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

bool TFormRun::BringForward(QWidget* form) {
  if (!form) return false;
  if (form->isVisible()) {
    ShowInFront(form);
    return true;
  }
  return Holds(g_formRuns, form) || Holds(g_modalRuns, form);
}

void EnterPressesFocusedButton(QWidget* window) { window->installEventFilter(new TEnterPressesButton(window)); }

int ShowModal(QDialog* form) {
  // A form closed while its run waits is not run again inside that run.
  if (Holds(g_modalRuns, form)) {
    TFormRun::BringForward(form);
    return mrCancel;
  }
  // The form belongs to the window it is raised from (a monitor raises its
  // sub-monitor, the download dialog its port settings), so that a window
  // manager keeps it above that window rather than above the one that made it.
  QWidget* owner = BoxOwner();
  const TTransientOwner belongs(form, owner && owner->window() != form ? owner->window() : nullptr);
  g_modalRuns.push_back(form);
  struct Ended {
    const QWidget* form;
    ~Ended() { Release(g_modalRuns, form); }
  } ended{form};
  form->setResult(mrNone);
  if (HasModalHandler()) {
    form->show();
    const int result = RunModalHandler(form);
    form->hide();
    return result;
  }
  const int result = form->exec();
  return result == QDialog::Rejected ? mrCancel : result;
}

QPoint InsideArea(const QRect& frame, const QRect& area) {
  int left = std::min(frame.left(), area.left() + area.width() - frame.width());
  int top = std::min(frame.top(), area.top() + area.height() - frame.height());
  left = std::max(left, area.left());
  top = std::max(top, area.top());
  return {left, top};
}

QRect CascadeFrame(int n, QSize area, int step) {
  step = std::max(1, step);
  const int width = std::max(0, area.width()), height = std::max(0, area.height());
  const int steps = std::min(width, height) / (3 * step);  // steps before it starts again
  const int offset = (std::max(0, n) % (steps + 1)) * step;
  return {offset, offset, width - steps * step, height - steps * step};
}

namespace {

const QScreen* ScreenFor(const QWidget* window, const QRect& frame) {
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = window->screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

class TWindowPlacement;
std::vector<TWindowPlacement*> g_placements;

// An X11 window manager announces a window's new frame (a resize handle added
// once the window has become resizable, say) only in a property of the
// window, and Qt passes no event on for that: every change of a property of
// a placed window has its frame looked at again. The event's layout is the
// X protocol's PropertyNotify, as the xcb platform hands it on.
class TFrameChangeWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  static void Install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watch_) return;
    watch_ = new TFrameChangeWatch(app);
    app->installNativeEventFilter(watch_);
  }
  ~TFrameChangeWatch() override { watch_ = nullptr; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

 private:
  explicit TFrameChangeWatch(QObject* app) : QObject(app) {}
  struct PropertyNotify {
    quint8 responseType;
    quint8 pad;
    quint16 sequence;
    quint32 window;
  };
  static constexpr quint8 kPropertyNotify = 28;
  static inline TFrameChangeWatch* watch_ = nullptr;
};

// Keeps a window where MoveOnScreen put it while it is shown. A window placed
// while hidden is placed again by its rule once its show handler has laid it
// out, before it appears. A window manager frames a window only once it
// appears: when the frame is known, the window is placed again with it, and
// a frame that later reaches out of the available area is moved in.
class TWindowPlacement : public QObject {
 public:
  static TWindowPlacement* Of(QWidget* window) {
    for (QObject* child : window->children())
      if (auto* kept = dynamic_cast<TWindowPlacement*>(child)) return kept;
    return new TWindowPlacement(window);
  }
  ~TWindowPlacement() override { g_placements.erase(std::find(g_placements.begin(), g_placements.end(), this)); }
  TWindowPlacement(const TWindowPlacement&) = delete;
  TWindowPlacement& operator=(const TWindowPlacement&) = delete;

  void Place(const WindowPlace& place) {
    place_ = place;
    // A window being shown has been laid out; a hidden one is laid out by
    // its show handler, which may change its size.
    placeAtShow_ = !window_->isVisible();
    WatchNativeWindow();
    const QSize size = Frame().size();
    MoveInside(QRect(place_(size), size));
  }

  // A property of the native window `id` has changed.
  void PropertyChanged(quint32 id) {
    // Looked at once the platform has taken the change in.
    if (window_->internalWinId() == id) QTimer::singleShot(0, this, [this] { CheckFrame(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_) {
      // The window's own show handler runs after this filter.
      if (type == QEvent::Show) WatchNativeWindow();
      if (type == QEvent::Move || type == QEvent::Resize) CheckFrame();
    } else if (watched == window_->windowHandle()) {
      // After the window's show handler, before the window appears.
      if (type == QEvent::Show && placeAtShow_) {
        placeAtShow_ = false;
        const QSize size = Frame().size();
        MoveInside(QRect(place_(size), size));
      }
      // The window system has told a new size or frame.
      if (type == QEvent::Expose || type == QEvent::Resize) CheckFrame();
    }
    return false;
  }

 private:
  explicit TWindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    g_placements.push_back(this);
    TFrameChangeWatch::Install();
  }

  void WatchNativeWindow() {
    if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
  }

  // The frame's width around the client area (none before a window manager
  // has framed the window), as the window system last told it.
  QMargins FrameMargins() const {
    if (const QWindow* native = window_->windowHandle(); native && native->handle()) return native->frameMargins();
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  }

  QRect Frame() const { return window_->geometry().marginsAdded(FrameMargins()); }

  void MoveInside(const QRect& frame) {
    margins_ = FrameMargins();
    placedSize_ = window_->size();
    const QScreen* screen = ScreenFor(window_, frame);
    window_->move(screen ? InsideArea(frame, screen->availableGeometry()) : frame.topLeft());
  }

  // A frame that has become known since the window was placed. The first one
  // a window manager gives a window placed unframed is put where the place
  // puts the frame: until then the window stood there with its client area,
  // its title bar above the place (over the top bar of the main window, say).
  // A later one (a resize handle added as the window became resizable) is
  // looked at with the size the window was placed with. While the window
  // system has not yet taken that size in, or reports an older one first,
  // nothing is moved: a move would ask for the size it reports.
  void CheckFrame() {
    if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState) return;
    const QMargins margins = FrameMargins();
    if (margins == margins_) return;
    const bool framedNow = margins_.isNull();
    const QWindow* native = window_->windowHandle();
    if (!framedNow && (window_->size() != placedSize_ || (native && native->size() != placedSize_))) return;
    margins_ = margins;
    if (framedNow) {
      const QSize size = Frame().size();
      MoveInside(QRect(place_(size), size));
      return;
    }
    const QRect frame = Frame();
    const QScreen* screen = ScreenFor(window_, frame);
    if (screen && InsideArea(frame, screen->availableGeometry()) != frame.topLeft()) MoveInside(frame);
  }

  QWidget* window_;
  WindowPlace place_;
  QMargins margins_;  // the frame's margins when the window was last placed
  QSize placedSize_;  // and its size then
  bool placeAtShow_ = false;
};

bool TFrameChangeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const PropertyNotify*>(message);
  if ((event->responseType & 0x7F) != kPropertyNotify) return false;
  for (TWindowPlacement* placement : g_placements) placement->PropertyChanged(event->window);
  return false;
}

}  // namespace

void MoveOnScreen(QWidget* window, const WindowPlace& place) { TWindowPlacement::Of(window)->Place(place); }

void MoveOnScreen(QWidget* window, QPoint topLeft) {
  MoveOnScreen(window, [topLeft](QSize) { return topLeft; });
}

int HeightThatFits(const QWidget* window, int height) {
  const QScreen* screen = ScreenFor(window, window->frameGeometry());
  if (!screen) return height;
  return std::min(height, screen->availableGeometry().height() - (window->frameGeometry().height() - window->height()));
}

int TextLineCount(const QString& text) {
  if (text.isEmpty()) return 0;
  int lines = text.count(QLatin1Char('\n')) + 1;
  if (text.endsWith(QLatin1Char('\n'))) --lines;
  return lines;
}

int MemoLineCount(const QPlainTextEdit* memo) { return TextLineCount(memo->toPlainText()); }
