/*
 * Builds the frame shared by the command dialogs and steers their keyboard and closing behaviour.
 * The constructor makes the panel and buttons; a derived dialog adds its own controls to the
 * panel, sizes it and then calls FitToBase. Text boxes join the Enter handling through an event
 * filter, and closing without OK ends in mrCancel.
 */
#include "blocks/CommandDialog.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Forms.h"

TCommandDialog::TCommandDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
  pnlBase = new QFrame(this);
  pnlBase->setFrameShape(QFrame::Panel);
  pnlBase->setFrameShadow(QFrame::Raised);
  pnlBase->setLineWidth(2);
  pnlBase->setAutoFillBackground(true);
  btnOk = new QPushButton(QStringLiteral("OK"), pnlBase);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlBase);
  // QDialog would otherwise let Enter in a text box click a default button.
  for (QPushButton* b : {btnOk, btnCancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  EnterPressesFocusedButton(this);
}

int TCommandDialog::ShowModal() { return ::ShowModal(this) == mrOk ? mrOk : mrCancel; }

void TCommandDialog::CreateCommentBox(QWidget* parent, QLabel*& label, QLineEdit*& box) {
  label = new QLabel(parent);
  box = new QLineEdit(parent);
  box->setAttribute(Qt::WA_InputMethodEnabled, true);
  EnterMovesToOk(box);
}

void TCommandDialog::PlaceCommentBox(QLabel* label, QLineEdit* box) {
  label->adjustSize();
  // right() is the last pixel inside the label, hence the + 1 before the gap of 4. A label at x 8,
  // 40 wide, has right() 47, so the box starts at 52; on a panel 300 wide it gets 240 and ends at
  // 292.
  const int left = label->geometry().right() + 1 + 4;
  box->setGeometry(left, box->y(), pnlBase->width() - 8 - left, box->height());
}

void TCommandDialog::FitToBase() {
  pnlBase->move(2, 2);
  setFixedSize(pnlBase->width() + 4, pnlBase->height() + 4);
}

void TCommandDialog::EnterMovesToOk(QWidget* box) { box->installEventFilter(this); }

// QDialog's own reject would finish with Rejected, which is 0, not mrCancel.
void TCommandDialog::reject() { done(mrCancel); }

bool TCommandDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnOk->setFocus();
      // Swallows the key, so the box and the dialog don't act on it too.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
