// The motor balance window.
#include "link/V_MotBal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "link/MonitorForms.h"
#include "core/MonitorLines.h"
#include "link/V_Com.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

// Lets the user trim the two motors with one signed slider and a step value, and exchanges both
// with the board. On opening, the window resets the slider and asks the board for its stored
// values; the reply comes back through MonitorLine into BalanceData, which fills the displays and
// moves the slider. Slider moves reach the displays through valueChanged, and nothing is sent to
// the board until Read or Save is pressed. MonitorActive marks the window as open and is cleared
// again in done, so each new opening starts with a fresh read.
TfrmMotBal* frmMotBal = nullptr;

namespace {

QLabel* Display(QWidget* parent, const QRect& place, const QString& name) {
  QLabel* panel = ValuePanel(parent, place, Qt::AlignRight | Qt::AlignVCenter);
  panel->setObjectName(name);
  SetPanelColours(panel, clLime, clBlack);
  QFont big = panel->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  panel->setFont(big);
  return panel;
}

// NoFocus leaves the keyboard focus where it was when one of these buttons is clicked.
QToolButton* StepButton(QWidget* parent, const QString& caption, const QRect& place) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setGeometry(place);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TfrmMotBal::TfrmMotBal(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmMotBal"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Motor Balance"));

  pnlBase = new QGroupBox(this);
  pnlBase->setTitle(QString());
  pnlBase->setGeometry(4, 4, 452, 196);

  lblLdat = new QLabel(QStringLiteral("Left"), pnlBase);
  lblLdat->setGeometry(12, 10, 100, 18);
  pnlLdat = Display(pnlBase, QRect(12, 28, 100, 36), QStringLiteral("pnlLdat"));
  btnMotor = StepButton(pnlBase, QString(), QRect(176, 12, 100, 56));
  btnMotor->setObjectName(QStringLiteral("btnMotor"));
  btnMotor->setToolTip(QString::fromUtf8("モーター制御"));
  btnMotor->setIcon(QIcon(GlyphFor(GlyphId::Motor, QSize(84, 44))));
  btnMotor->setIconSize(QSize(84, 44));
  lblRdat = new QLabel(QStringLiteral("Right"), pnlBase);
  lblRdat->setGeometry(340, 10, 100, 18);
  lblRdat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pnlRdat = Display(pnlBase, QRect(340, 28, 100, 36), QStringLiteral("pnlRdat"));

  tBarBal = new QSlider(Qt::Horizontal, pnlBase);
  tBarBal->setObjectName(QStringLiteral("tBarBal"));
  tBarBal->setGeometry(12, 76, 428, 32);
  tBarBal->setRange(-kBalanceMax, kBalanceMax);
  tBarBal->setSingleStep(1);
  tBarBal->setPageStep(1);
  tBarBal->setTickPosition(QSlider::TicksAbove);
  tBarBal->setTickInterval(20);

  btnLBal10 = StepButton(pnlBase, QStringLiteral("<<"), QRect(12, 114, 48, 28));
  btnLBal = StepButton(pnlBase, QStringLiteral("<"), QRect(64, 114, 48, 28));
  btnRBal = StepButton(pnlBase, QStringLiteral(">"), QRect(340, 114, 48, 28));
  btnRBal10 = StepButton(pnlBase, QStringLiteral(">>"), QRect(392, 114, 48, 28));

  btnDnBal = StepButton(pnlBase, QString::fromUtf8("▼"), QRect(160, 114, 28, 28));
  pnlUdat = Display(pnlBase, QRect(192, 110, 68, 36), QStringLiteral("pnlUdat"));
  btnUpBal = StepButton(pnlBase, QString::fromUtf8("▲"), QRect(264, 114, 28, 28));

  // The captions stay empty here because FormShow fills them from the message table at each
  // opening.
  btnRead = FormButton(pnlBase, QString(), QRect(12, 156, 128, 30));
  btnSave = FormButton(pnlBase, QString(), QRect(162, 156, 128, 30));
  btnClose = FormButton(pnlBase, QString(), QRect(312, 156, 128, 30));
  btnRead->setObjectName(QStringLiteral("btnRead"));
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnClose->setObjectName(QStringLiteral("btnClose"));

  connect(tBarBal, &QSlider::valueChanged, this, &TfrmMotBal::tBarBalChange);
  connect(btnLBal10, &QToolButton::clicked, this, &TfrmMotBal::btnLBal10Click);
  connect(btnLBal, &QToolButton::clicked, this, &TfrmMotBal::btnLBalClick);
  connect(btnRBal, &QToolButton::clicked, this, &TfrmMotBal::btnRBalClick);
  connect(btnRBal10, &QToolButton::clicked, this, &TfrmMotBal::btnRBal10Click);
  connect(btnMotor, &QToolButton::clicked, this, &TfrmMotBal::btnMotorClick);
  connect(btnUpBal, &QToolButton::clicked, this, &TfrmMotBal::btnUpBalClick);
  connect(btnDnBal, &QToolButton::clicked, this, &TfrmMotBal::btnDnBalClick);
  connect(btnRead, &QPushButton::clicked, this, &TfrmMotBal::btnReadClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmMotBal::btnSaveClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmMotBal::btnCloseClick);

  setFixedSize(pnlBase->width() + 8, pnlBase->height() + 8);
  // Needs pnlUdat to exist already, since the step is written to its label as well as to Step.
  ShowStep(1);
  frmMotBal = this;
  LinkWindows.MotBal = this;
}

TfrmMotBal::~TfrmMotBal() {
  // Each pointer is cleared only if it still refers to this window, so a newer instance that has
  // registered itself stays reachable.
  if (LinkWindows.MotBal == this) LinkWindows.MotBal = nullptr;
  if (frmMotBal == this) frmMotBal = nullptr;
}

void TfrmMotBal::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmMotBal::FormShow() {
  // A further show event while the window is already open stops here, which keeps the user's
  // unsaved slider position from being reset.
  if (MonitorActive != 0) return;
  MonitorActive = 1;
  tBarBal->setValue(0);
  // setValue emits valueChanged only on a real change, so with the slider already at 0 the
  // displays would not be refreshed without this call.
  tBarBalChange();
  btnClose->setText(Msg(kMsgClose));
  btnRead->setText(Msg(kMsgRead));
  btnSave->setText(Msg(kMsgDownload));
  btnClose->setFocus();
  btnReadClick();
}

// The slowed motor is shown as a negative number and the other as 0: position -35 gives Left -35
// and Right 0, position 35 gives Left 0 and Right -35.
void TfrmMotBal::tBarBalChange() {
  const int p = tBarBal->value();
  pnlLdat->setText(QString::number(p < 0 ? p : 0));
  pnlRdat->setText(QString::number(p > 0 ? -p : 0));
}

void TfrmMotBal::ClearDisplays() {
  pnlLdat->clear();
  pnlRdat->clear();
  pnlUdat->clear();
}

void TfrmMotBal::SendAndWait(const QString& command) {
  // Cleared before sending, so that an earlier acknowledgement cannot count as the answer to this
  // command.
  AckReceived = false;
  SendLine(command);
  if (!WaitAck(500)) ShowNoBoardBox(QStringLiteral("Information"));
}

void TfrmMotBal::btnReadClick() {
  ClearDisplays();
  SendAndWait(QStringLiteral("B:?"));
}

// The command is built from the slider and Step, not from the labels, so blanking them first loses
// nothing. They stay blank if no answer arrives.
void TfrmMotBal::btnSaveClick() {
  ClearDisplays();
  SendAndWait(BalanceCommand(tBarBal->value(), Step));
}

// The line carries positive amounts, which are negated for display. The labels are set directly
// because the slider stays silent when its position does not change, as after a save.
void TfrmMotBal::BalanceData(const QString& line) {
  const TBalance b = ParseBalanceLine(line);
  pnlLdat->setText(QString::number(-b.left));
  pnlRdat->setText(QString::number(-b.right));
  ShowStep(b.step);
  // Left amounts become negative positions: left 20 gives -20, while left 0 and right 15 give 15.
  // If both are 1 or more, left wins.
  const int position = b.left >= 1 ? -b.left : b.right >= 1 ? b.right : 0;
  tBarBal->setValue(std::clamp(position, -kBalanceMax, kBalanceMax));
}

// Clamping makes a large step stop at the end of the range: with a limit of 240, 235 plus 10 gives
// 240.
void TfrmMotBal::MoveBalance(int delta) {
  tBarBal->setValue(std::clamp(tBarBal->value() + delta, -kBalanceMax, kBalanceMax));
}

void TfrmMotBal::btnLBal10Click() { MoveBalance(-10); }
void TfrmMotBal::btnLBalClick() { MoveBalance(-1); }
void TfrmMotBal::btnRBalClick() { MoveBalance(1); }
void TfrmMotBal::btnRBal10Click() { MoveBalance(10); }

// Centres the trim on screen only; the board keeps its stored values until Save.
void TfrmMotBal::btnMotorClick() {
  tBarBal->setValue(0);
  tBarBalChange();
}

// Takes the step as given, without a range check; the up and down handlers keep their own limits.
void TfrmMotBal::ShowStep(int step) {
  Step = step;
  pnlUdat->setText(QString::number(step));
}

void TfrmMotBal::btnUpBalClick() {
  if (Step < kStepMax) ShowStep(Step + 1);
}

void TfrmMotBal::btnDnBalClick() {
  // Step 2 is the lowest value that can still go down, so the button stops at 1.
  if (Step >= 2) ShowStep(Step - 1);
}

void TfrmMotBal::btnCloseClick() { close(); }

// Both the Close button and the title bar end up here through QDialog's close handling, so
// MonitorActive is released either way.
void TfrmMotBal::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrmMotBal::FormClose() { MonitorActive = 0; }
