/*
 * Edits the motor block held in the shared EditBuf: each showing decodes its values into two track
 * bars and two combos, and OK encodes them back. A bar holds a motor's fixed speed, and its combo
 * at index 0 says that speed applies, while a higher index picks a variable. Bar moves, step
 * buttons and combo choices all lead to SpeedIcon, which refreshes the percent texts, gets Kind
 * from SpeedKind and redraws the icon. OK stores that Kind, so SpeedIcon must have run after the
 * last change.
 */
#include "blocks/V_Speed.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cstdlib>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmSpeed* frmSpeed = nullptr;

namespace {

constexpr int kMaxSpeed = 100;
constexpr int kVariables = 26;
constexpr QSize kIconSize{72, 44};

// The number is padded to four places, the width of -100, so in the monospaced font the text keeps
// its length whatever the speed.
QString PercentText(QChar side, int speed) { return QString::asprintf("%c:%4d%%", side.toLatin1(), speed); }

QComboBox* SpeedCombo(QWidget* parent, const char* name, QChar side) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  // The drop-down list keeps the box's colours, its chosen item inverted.
  combo->setStyleSheet(
      QStringLiteral("QComboBox, QComboBox QAbstractItemView { background: black; color: yellow;"
                     " selection-background-color: yellow; selection-color: black; }"));
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setBold(true);
  combo->setFont(mono);
  // Index 0 is the fixed value and 1 to 26 are A to Z, the numbering that DecodeMotor and
  // EncodeMotor exchange with the dialog. SpeedIcon replaces this first text while index 0 is
  // chosen.
  combo->addItem(QStringLiteral("%1:100").arg(side));
  for (int i = 0; i < kVariables; ++i) combo->addItem(QString(QChar('A' + i)));
  combo->setCurrentIndex(0);
  return combo;
}

QSlider* SpeedBar(QWidget* parent, const char* name) {
  return NewValueTrackBar(parent, QLatin1String(name), -kMaxSpeed, kMaxSpeed, 20, 20);
}

// A variable index from a stored value; an index the list does not hold
// counts as the fixed value.
int VariableIndex(int stored) { return (stored >= 0 && stored <= kVariables) ? stored : 0; }

}  // namespace

// The sign of l picks the group, then r is compared with l; once equal and opposite speeds are
// dealt with, only turns remain, so the order of the tests matters. (60, 20) and (60, 0) give
// kTurnFwdRight, (0, 60) gives kTurnFwdLeft and (-60, -20) gives kTurnBwdRight.
int SpeedKind(int l, int r, bool fromVariable) {
  if (fromVariable) return kMotorVar;
  if (l > 0) {
    if (r == l) return kMotorFwd;
    if (r < 0) return kSpinRight;
    if (r < l) return kTurnFwdRight;
    return kTurnFwdLeft;
  }
  if (l == 0) {
    if (r == 0) return kMotorStop;
    return r > 0 ? kTurnFwdLeft : kTurnBwdLeft;
  }
  if (r == l) return kMotorBwd;
  if (r > 0) return kSpinLeft;
  if (r > l) return kTurnBwdRight;  // l < r <= 0
  return kTurnBwdLeft;
}

TfrmSpeed::TfrmSpeed(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmSpeed"));
  pnlBase->resize(392, 300);
  pnlSpeed = new QGroupBox(pnlBase);
  pnlSpeed->setObjectName(QStringLiteral("pnlSpeed"));
  pnlSpeed->setGeometry(8, 4, 282, 252);

  cmbLSpeed = SpeedCombo(pnlSpeed, "cmbLSpeed", 'L');
  cmbLSpeed->setGeometry(10, 22, 112, 26);
  cmbRSpeed = SpeedCombo(pnlSpeed, "cmbRSpeed", 'R');
  cmbRSpeed->setGeometry(160, 22, 112, 26);
  tBarLSpeed = SpeedBar(pnlSpeed, "tBarLSpeed");
  tBarLSpeed->setGeometry(14, 56, 36, 188);
  tBarRSpeed = SpeedBar(pnlSpeed, "tBarRSpeed");
  tBarRSpeed->setGeometry(232, 56, 36, 188);

  struct StepButton {
    QPushButton* TfrmSpeed::*member;
    const char* name;
    const char* caption;
    int step;
    int y;
    bool left;
  };
  const StepButton steps[] = {
      {&TfrmSpeed::btnLup10, "btnLup10", "+10", 10, 60, true},
      {&TfrmSpeed::btnLup1, "btnLup1", "+1", 1, 88, true},
      {&TfrmSpeed::btnLdown1, "btnLdown1", "-1", -1, 188, true},
      {&TfrmSpeed::btnLdown10, "btnLdown10", "-10", -10, 216, true},
      {&TfrmSpeed::btnRup10, "btnRup10", "+10", 10, 60, false},
      {&TfrmSpeed::btnRup1, "btnRup1", "+1", 1, 88, false},
      {&TfrmSpeed::btnRdown1, "btnRdown1", "-1", -1, 188, false},
      {&TfrmSpeed::btnRdown10, "btnRdown10", "-10", -10, 216, false},
  };
  for (const StepButton& s : steps) {
    auto* b = new QPushButton(QLatin1String(s.caption), pnlSpeed);
    b->setObjectName(QLatin1String(s.name));
    b->setAutoDefault(false);
    b->setGeometry(s.left ? 54 : 186, s.y, 42, 24);
    this->*s.member = b;
    QSlider* bar = s.left ? tBarLSpeed : tBarRSpeed;
    QComboBox* combo = s.left ? cmbLSpeed : cmbRSpeed;
    // The lambda copies the pointers and the step, because the steps array is gone once the
    // constructor returns. The bars and combos must therefore be created before this loop.
    connect(b, &QPushButton::clicked, this, [this, bar, combo, step = s.step] { StepSpeed(bar, combo, step); });
  }

  // 141 is half the group box's width of 282, so the 80 wide button sits centred at x 101.
  btnIcon = NewGlyphButton(pnlSpeed, "btnIcon", QRect(141 - 40, 126, 80, 50), kIconSize);
  connect(btnIcon, &QToolButton::clicked, this, &TfrmSpeed::btnIconClick);

  connect(tBarLSpeed, &QSlider::valueChanged, this, [this] { tBarChange(cmbLSpeed); });
  connect(tBarRSpeed, &QSlider::valueChanged, this, [this] { tBarChange(cmbRSpeed); });
  // Qt emits activated only for a user's choice, so setCurrentIndex in code neither runs
  // cmbCloseUp nor moves the focus to OK.
  connect(cmbLSpeed, &QComboBox::activated, this, &TfrmSpeed::cmbCloseUp);
  connect(cmbRSpeed, &QComboBox::activated, this, &TfrmSpeed::cmbCloseUp);

  btnOk->setGeometry(300, 12, 84, 30);
  btnCancel->setGeometry(300, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmSpeed::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSpeed::btnCancelClick);

  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 268);
  edtCmt->setGeometry(0, 264, 100, 26);
  FitToBase();
}

TfrmSpeed::~TfrmSpeed() {
  if (frmSpeed == this) frmSpeed = nullptr;
}

int TfrmSpeed::LeftSpeed() const { return tBarLSpeed->value(); }
int TfrmSpeed::RightSpeed() const { return tBarRSpeed->value(); }

void TfrmSpeed::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

void TfrmSpeed::FormShow() {
  pnlSpeed->setTitle(Msg(kMsgMotorControl));
  lblCmt->setText(Msg(kMsgComment));
  PlaceCommentBox(lblCmt, edtCmt);
  btnIconTag = 0;
  // The bars are set before the combos: a changed bar runs tBarChange, which puts its combo back
  // to index 0 and would wipe a variable restored earlier.
  const TMotorFields f = DecodeMotor(ValuesOf(EditBuf));
  tBarLSpeed->setValue(f.left);  // clamped to -100..100 by the bar
  tBarRSpeed->setValue(f.right);
  edtCmt->setText(EditBuf.cmt);
  cmbLSpeed->setCurrentIndex(VariableIndex(f.leftVar));
  cmbRSpeed->setCurrentIndex(VariableIndex(f.rightVar));
  // Called outright, since bars that already held these values emit no signal and setting a combo
  // from code does not reach cmbCloseUp.
  SpeedIcon();
  tBarLSpeed->setFocus();
}

void TfrmSpeed::SpeedIcon() {
  const int l = LeftSpeed();
  const int r = RightSpeed();
  // A combo showing a variable keeps its old percent text at index 0; choosing that item again
  // comes back here through cmbCloseUp and brings it up to date.
  if (cmbLSpeed->currentIndex() == 0) cmbLSpeed->setItemText(0, PercentText('L', l));
  if (cmbRSpeed->currentIndex() == 0) cmbRSpeed->setItemText(0, PercentText('R', r));
  const bool fromVariable = cmbLSpeed->currentIndex() > 0 || cmbRSpeed->currentIndex() > 0;
  Kind = SpeedKind(l, r, fromVariable);
  btnIcon->setIcon(QIcon(KindGlyph(Kind, Kind, kIconSize)));
}

void TfrmSpeed::tBarChange(QComboBox* combo) {
  combo->setCurrentIndex(0);  // a moved track bar means a fixed value
  SpeedIcon();
}

void TfrmSpeed::StepSpeed(QSlider* bar, QComboBox* combo, int step) {
  // The bar clamps the sum, so 95 plus 10 gives 100. At the limit the value does not change and no
  // signal comes, which is why the combo and icon are updated here as well.
  bar->setValue(bar->value() + step);
  combo->setCurrentIndex(0);
  SpeedIcon();
  bar->setFocus();
}

void TfrmSpeed::cmbCloseUp() {
  SpeedIcon();
  btnOk->setFocus();
}

// Each click moves one step on. With the left bar focused, (50, 50) goes to (-50, -50), (0, 0),
// (50, -50) and back to (50, 50); any other focus spins the opposite way. The remembered speed
// carries the 50 across the stop, where both bars read 0.
void TfrmSpeed::btnIconClick() {
  const int l = LeftSpeed();
  const int r = RightSpeed();
  const bool leftFocused = focusWidget() == tBarLSpeed;
  int& m = btnIconTag;
  int newL = l;
  int newR = r;
  if (l == r && l > 0) {
    m = l;
    newL = newR = -l;
  } else if (l == r && l < 0) {
    newL = newR = 0;
  } else if (l == r) {
    if (m == 0) m = 50;
    newL = leftFocused ? m : -m;
    newR = -newL;
  } else if ((l > 0 && r < 0) || (l < 0 && r > 0)) {
    // The focused side ends up forward. With the left bar focused, (50, -50) becomes (50, 50), but
    // (-50, 50) first becomes (50, -50) and needs another click to go straight.
    if (leftFocused) {
      m = r;
      newL = std::abs(r);
      newR = -r;
    } else {
      m = l;
      newL = -l;
      newR = std::abs(l);
    }
  } else if (leftFocused) {
    newR = l;
    m = l;
  } else {
    newL = r;
    m = r;
  }
  tBarLSpeed->setValue(newL);
  tBarRSpeed->setValue(newR);
}

void TfrmSpeed::btnOkClick() {
  EditBuf.sno = EditBuf.cno = Kind;
  StoreValues(EditBuf, EncodeMotor({LeftSpeed(), RightSpeed(), cmbLSpeed->currentIndex(), cmbRSpeed->currentIndex()}));
  // Reads val3 as it stands after StoreValues, so this test has to follow that call.
  if (EditBuf.val3 != 0) EditBuf.sno = EditBuf.cno = kMotorVar;
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmSpeed::btnCancelClick() { done(mrCancel); }
