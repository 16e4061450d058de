/*
 * Keeps at most one entry of its own on Qt's stack of override cursors, so a single restore brings
 * back the earlier cursor however many shapes were set in between.
 */
#include "platform/ScreenCursor.h"

#include <QApplication>
#include <QCursor>

namespace {
Qt::CursorShape g_shape = crDefault;
bool g_overridden = false;
}  // namespace

void SetScreenCursor(Qt::CursorShape shape) {
  g_shape = shape;
  if (shape == crDefault) {
    if (g_overridden) QApplication::restoreOverrideCursor();
    g_overridden = false;
    return;
  }
  if (g_overridden) {
    QApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QApplication::setOverrideCursor(QCursor(shape));
    g_overridden = true;
  }
}

Qt::CursorShape ScreenCursor() { return g_shape; }
