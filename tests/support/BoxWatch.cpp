/*
 * Polls every 5 ms for an active modal message, colour or file dialog, records it and rejects it.
 * The timer also fires inside the dialog's own event loop, so Look can close a box while the code
 * that raised it is still waiting.
 */
#include "tests/support/BoxWatch.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

TBoxWatch::TBoxWatch() : timer_(new QTimer(this)) {
  timer_->setInterval(5);
  connect(timer_, &QTimer::timeout, this, &TBoxWatch::Look);
  timer_->start();
}

TBoxWatch::~TBoxWatch() = default;

void TBoxWatch::Look() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || !(qobject_cast<QMessageBox*>(dialog) || dialog->inherits("QColorDialog") ||
                   dialog->inherits("QFileDialog")))
    return;
  // Everything is read before reject, because the box may be destroyed once it closes.
  WatchedBox box;
  box.className = QString::fromLatin1(dialog->metaObject()->className());
  const auto* message = qobject_cast<QMessageBox*>(dialog);
  box.text = message ? message->text() : dialog->windowTitle();
  box.parent = dialog->parentWidget();
  box.transientParent = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
  box.staysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  box.frame = dialog->frameGeometry();
  boxes_.push_back(box);
  dialog->reject();
}

bool BelongsTo(const WatchedBox& box, const QWidget* owner) {
  // The check of the owner's windowHandle matters: without it, a box with no transient parent
  // would match an owner with no native window, null against null.
  return owner && box.parent == owner && owner->windowHandle() && box.transientParent == owner->windowHandle();
}
