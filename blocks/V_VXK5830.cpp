/*
 * Lets the user pick one controller button, or a stick with its direction, as a condition, and can
 * show the receiver's live report. The array buttons_ and the bit table kBits share one order,
 * which ties each button to its bit when FormShow loads EditBuf and btnOkClick stores it. Clicks
 * pass through ButtonClicked, which keeps at most one button down and shows or hides the direction
 * panel pnlJoy. The monitor uses the serial link separately from the choice, and done switches it
 * off whenever the dialog ends.
 */
#include "blocks/V_VXK5830.h"

#include <algorithm>
#include <iterator>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "core/BlockCodecs.h"
#include "link/V_Com.h"
#include "platform/Forms.h"
#include "core/Globals.h"

TfrmVXK5830* frmVXK5830 = nullptr;

namespace {

constexpr int kOkWidth = 88;
constexpr QSize kPadSize{404, 232};

// The order must match the array order in the constructor; moving an entry in one alone would tie
// buttons to the wrong bits.
constexpr int kBits[kReceiverButtons] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                         0x0080, 0x0100, 0x0200, 0x0400, 0x0800, kReceiverRightStick, kReceiverLeftStick};

// The controller drawn behind its buttons: a body with two grips, the cross
// keys' and the four buttons' wells and the two sticks' wells.
QPixmap ControllerPicture() {
  QPixmap picture(kPadSize);
  // A new QPixmap has undefined contents, so it is cleared before drawing; the area round the body
  // stays see-through.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  // The grips overlap the body. Winding fill joins the shapes where the default odd-even rule
  // would leave holes, and simplified() then removes the inner edges so that the pen follows only
  // the outline.
  body.setFillRule(Qt::WindingFill);
  body.addRoundedRect(QRectF(20, 36, 364, 120), 50, 50);
  body.addEllipse(QRectF(24, 96, 120, 128));
  body.addEllipse(QRectF(260, 96, 120, 128));
  p.setPen(QPen(QColor(90, 90, 96), 2));
  p.setBrush(QColor(214, 216, 222));
  p.drawPath(body.simplified());
  p.setBrush(QColor(190, 192, 200));
  p.drawRoundedRect(QRectF(24, 14, 104, 30), 10, 10);   // left shoulders
  p.drawRoundedRect(QRectF(276, 14, 104, 30), 10, 10);  // right shoulders
  p.setBrush(QColor(176, 178, 188));
  p.drawEllipse(QPointF(90, 103), 50, 50);   // cross keys
  p.drawEllipse(QPointF(314, 103), 50, 50);  // four buttons
  p.drawEllipse(QPointF(162, 171), 30, 30);  // left stick
  p.drawEllipse(QPointF(242, 171), 30, 30);  // right stick
  return picture;
}

}  // namespace

// An index outside the table gives 0, which is no button's bit.
int TfrmVXK5830::ButtonBit(int k) { return k >= 0 && k < kReceiverButtons ? kBits[k] : 0; }

TfrmVXK5830::TfrmVXK5830(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmVXK5830"));
  GroupBox1 = new QGroupBox(QStringLiteral("VXK5830 Controller"), pnlBase);
  GroupBox1->setGeometry(8, 6, kPadSize.width() + 16, kPadSize.height() + 80);
  Image1 = new QLabel(GroupBox1);
  Image1->setGeometry(QRect(QPoint(8, 22), kPadSize));
  Image1->setPixmap(ControllerPicture());

  const int x0 = Image1->x(), y0 = Image1->y();
  // Turns positions within the picture into positions within GroupBox1, where the buttons are
  // children next to Image1. The wells painted by ControllerPicture use the same picture
  // coordinates, so the two must be changed together: btnLJ at 142, 158 with size 40 x 26 is
  // centred on its well at 162, 171.
  auto at = [x0, y0](int x, int y, int w = 34, int h = 26) { return QRect(x0 + x, y0 + y, w, h); };
  btnR1 = AddButton("btnR1", QStringLiteral("R1"), at(284, 16, 40, 24));
  btnR2 = AddButton("btnR2", QStringLiteral("R2"), at(332, 16, 40, 24));
  btnL1 = AddButton("btnL1", QStringLiteral("L1"), at(80, 16, 40, 24));
  btnL2 = AddButton("btnL2", QStringLiteral("L2"), at(32, 16, 40, 24));
  btnLU = AddButton("btnLU", QStringLiteral("\u2191"), at(73, 60));
  btnLR = AddButton("btnLR", QStringLiteral("\u2192"), at(108, 90));
  btnLD = AddButton("btnLD", QStringLiteral("\u2193"), at(73, 120));
  btnLL = AddButton("btnLL", QStringLiteral("\u2190"), at(38, 90));
  btnRU = AddButton("btnRU", QStringLiteral("\u25b3"), at(297, 60));
  btnRR = AddButton("btnRR", QStringLiteral("\u25cb"), at(332, 90));
  btnRD = AddButton("btnRD", QStringLiteral("\u00d7"), at(297, 120));
  btnRL = AddButton("btnRL", QStringLiteral("\u25a1"), at(262, 90));
  btnRJ = AddButton("btnRJ", QStringLiteral("RJ"), at(222, 158, 40, 26));
  btnLJ = AddButton("btnLJ", QStringLiteral("LJ"), at(142, 158, 40, 26));
  // The sequence of kBits; FormShow and btnOkClick use one index for both arrays.
  QToolButton* const order[kReceiverButtons] = {btnR1, btnR2, btnL1, btnL2, btnLU, btnLR, btnLD,
                                                btnLL, btnRU, btnRR, btnRD, btnRL, btnRJ, btnLJ};
  std::copy(std::begin(order), std::end(order), buttons_);

  // The stick's direction: centre = pressed, 1..8 clockwise from up.
  pnlJoy = new QFrame(GroupBox1);
  pnlJoy->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlJoy->setAutoFillBackground(true);
  pnlJoy->resize(78, 72);
  auto* joyGroup = new QButtonGroup(pnlJoy);
  // Column and row of each direction in a 3 x 3 grid. Direction 3, right, is cell 2, 1 and so
  // lands at x 6 + 48 = 54, y 4 + 22 = 26.
  const QPoint cell[9] = {{1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
  for (int d = 0; d < 9; ++d) {
    rbJoy[d] = new QRadioButton(pnlJoy);
    rbJoy[d]->setObjectName(QStringLiteral("rbJoy%1").arg(d));
    rbJoy[d]->setGeometry(6 + cell[d].x() * 24, 4 + cell[d].y() * 22, 20, 20);
    joyGroup->addButton(rbJoy[d], d);
  }
  rbJoy[0]->setChecked(true);
  pnlJoy->hide();

  btnMonitor = new QPushButton(QStringLiteral("Monitor"), pnlBase);
  btnMonitor->setAutoDefault(false);
  btnMonitor->setCheckable(true);
  btnMonitor->setGeometry(8, GroupBox1->geometry().bottom() + 1 + 8, GroupBox1->width(), 28);

  btnOk->setGeometry(GroupBox1->geometry().right() + 1 + 8, 14, kOkWidth, 28);
  btnCancel->setGeometry(btnOk->x(), 50, kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  const int commentTop = btnMonitor->geometry().bottom() + 1 + 10;
  lblCmt->move(12, commentTop + 4);
  edtCmt->setGeometry(0, commentTop, 100, 24);

  connect(btnMonitor, &QPushButton::clicked, this, &TfrmVXK5830::btnMonitorClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmVXK5830::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmVXK5830::btnCancelClick);

  // FormCreate
  pnlBase->resize(btnOk->geometry().right() + 1 + 12, commentTop + 24 + 10);
  FitToBase();
  // Registers the dialog as the window for monitor lines, which arrive through MonitorLine; the
  // destructor withdraws the entry so that no dangling pointer stays behind.
  LinkWindows.VXK5830 = this;
}

TfrmVXK5830::~TfrmVXK5830() {
  if (LinkWindows.VXK5830 == this) LinkWindows.VXK5830 = nullptr;
  if (frmVXK5830 == this) frmVXK5830 = nullptr;
}

QToolButton* TfrmVXK5830::AddButton(const char* name, const QString& caption, QRect place) {
  QToolButton* b = new QToolButton(GroupBox1);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(caption);
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setGeometry(place);
  // clicked comes from the user and not from setChecked, so the changes SetDown makes to other
  // buttons do not call ButtonClicked again.
  connect(b, &QToolButton::clicked, this, [this, b] { ButtonClicked(b); });
  return b;
}

// One group: at most one button is down, and the down one comes up when
// clicked again.
void TfrmVXK5830::ButtonClicked(QToolButton* button) {
  // A checkable button has already toggled when clicked arrives. If it is now down, the others are
  // raised; if the click brought it up, no button is down.
  if (button->isChecked()) SetDown(button, true);
  if (button == btnLJ)
    btnLJClick();
  else if (button == btnRJ)
    btnRJClick();
  else
    btnL1Click();
}

void TfrmVXK5830::SetDown(QToolButton* button, bool down) {
  // Pressing one button raises the other thirteen, while releasing touches that button alone.
  if (down)
    for (QToolButton* other : buttons_) other->setChecked(other == button);
  else
    button->setChecked(false);
}

QToolButton* TfrmVXK5830::DownButton() const {
  for (QToolButton* b : buttons_)
    if (b->isChecked()) return b;
  return nullptr;
}

void TfrmVXK5830::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A show caused by the window system, such as a restore after minimizing, must not reload
  // EditBuf over the user's present choice.
  if (!event->spontaneous()) FormShow();
}

// --- Showing --------------------------------------------------------------------------------

void TfrmVXK5830::FormShow() {
  const TEditBuf& b = EditBuf;
  const TReceiverFields f = DecodeReceiver(ValuesOf(b));
  // Walks the bits in table order. Since each set bit raises the buttons before it, the last one
  // wins if the stored value holds several.
  for (int k = 0; k < kReceiverButtons; ++k) SetDown(buttons_[k], (f.keys & kBits[k]) != 0);

  pnlJoy->hide();
  if (btnRJ->isChecked()) btnRJClick();
  if (btnLJ->isChecked()) btnLJClick();
  // isHidden reads the panel's own state, which is open here only if one of the stick calls above
  // has shown it.
  if (!pnlJoy->isHidden()) {
    // Only the last decimal digit counts: 13 selects direction 3. A 9 matches no radio button and
    // leaves the selection as it is.
    const int d = f.direction % 10;
    if (d >= 0 && d <= 8) rbJoy[d]->setChecked(true);
  }

  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(b.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmVXK5830::ShowJoyUnder(QToolButton* stick) {
  if (!stick->isChecked()) {
    pnlJoy->hide();
    return;
  }
  // Centres the 78 pixel panel under the 40 pixel stick button, so it starts 19 pixels to the left
  // of it. It can cover neighbouring controls, hence the raise below.
  pnlJoy->move(stick->x() - (pnlJoy->width() - stick->width()) / 2, stick->geometry().bottom() + 1 + 4);
  pnlJoy->show();
  pnlJoy->raise();
}

void TfrmVXK5830::btnRJClick() { ShowJoyUnder(btnRJ); }
void TfrmVXK5830::btnLJClick() { ShowJoyUnder(btnLJ); }
void TfrmVXK5830::btnL1Click() { pnlJoy->hide(); }

// --- Buttons --------------------------------------------------------------------------------

void TfrmVXK5830::btnOkClick() {
  // With no button down, both values stay 0 and are stored that way.
  int bits = 0;
  for (int k = 0; k < kReceiverButtons; ++k)
    if (buttons_[k]->isChecked()) {
      bits = kBits[k];
      break;
    }
  // The direction counts only with a stick. By the layout in the header, a pressed left stick
  // gives 0x4000 + 0x8000 = 0xC000 with direction 0, and one tilted to the right gives 0x4000 with
  // direction 3.
  int direction = 0;
  if (btnRJ->isChecked() || btnLJ->isChecked()) {
    if (rbJoy[0]->isChecked())
      bits += btnRJ->isChecked() ? kReceiverRightPressed : kReceiverLeftPressed;
    else
      for (int d = 1; d <= 8; ++d)
        if (rbJoy[d]->isChecked()) direction = d;
  }
  TEditBuf& b = EditBuf;
  StoreValues(b, EncodeReceiver({bits, direction}));
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmVXK5830::btnCancelClick() { done(mrCancel); }

// --- Receiver monitor -----------------------------------------------------------------------

void TfrmVXK5830::btnMonitorClick() {
  // The button has toggled before this runs, so checked means the user wants the monitor on.
  if (btnMonitor->isChecked()) {
    if (!OpenPort(true)) {
      btnMonitor->setChecked(false);  // OpenPort has said why
      return;
    }
    // Set before the report is requested, so the flag already stands when the first line can
    // arrive.
    MonitorActive = 1;
    SendLine(QStringLiteral("S2:1"));
  } else {
    // The stop command needs the open port, so it goes out before MonitorOff closes it.
    SendLine(QStringLiteral("S2:0"));
    MonitorOff();
  }
}

// The received line becomes the button's caption until MonitorOff restores the word Monitor.
void TfrmVXK5830::ReceiverData(const QString& line) { btnMonitor->setText(line); }

void TfrmVXK5830::MonitorOff() {
  MonitorActive = 0;
  ClosePort();
  // setChecked does not emit clicked, so this does not run btnMonitorClick a second time.
  btnMonitor->setChecked(false);
  btnMonitor->setText(QStringLiteral("Monitor"));
}

// Leaving the dialog closes the port (without stopping the board's report)
// and leaves the monitor off for the next showing.
void TfrmVXK5830::FormClose() { MonitorOff(); }

// OK and Cancel both end here, so the port is released before the dialog reports its result.
void TfrmVXK5830::done(int result) {
  FormClose();
  TCommandDialog::done(result);
}
