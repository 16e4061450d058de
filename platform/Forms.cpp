#include "platform/Forms.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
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
  if (QWidget* owner = BoxOwner(); owner && owner->window() != form) {
    form->winId();
    if (QWindow* handle = form->windowHandle()) handle->setTransientParent(owner->window()->windowHandle());
  }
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

void MoveOnScreen(QWidget* window, QPoint topLeft) {
  const QRect frame(topLeft, window->frameGeometry().size());
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  window->move(screen ? InsideArea(frame, screen->availableGeometry()) : topLeft);
}

int TextLineCount(const QString& text) {
  if (text.isEmpty()) return 0;
  int lines = text.count(QLatin1Char('\n')) + 1;
  if (text.endsWith(QLatin1Char('\n'))) --lines;
  return lines;
}

int MemoLineCount(const QPlainTextEdit* memo) { return TextLineCount(memo->toPlainText()); }
