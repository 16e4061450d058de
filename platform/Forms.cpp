#include "platform/Forms.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include <algorithm>
#include <vector>

#include "platform/Dialogs.h"

namespace {
std::vector<const QWidget*> g_formRuns;
}  // namespace

TFormRun::TFormRun(QWidget* form) : form_(form) { g_formRuns.push_back(form); }

TFormRun::~TFormRun() { g_formRuns.erase(std::find(g_formRuns.begin(), g_formRuns.end(), form_)); }

bool TFormRun::BringForward(QWidget* form) {
  if (!form) return false;
  if (form->isVisible()) {
    form->raise();
    form->activateWindow();
    return true;
  }
  return std::find(g_formRuns.begin(), g_formRuns.end(), form) != g_formRuns.end();
}

int ShowModal(QDialog* form) {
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
