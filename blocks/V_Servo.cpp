/*
 * Edits a servo block: which of CN7 and CN8 it drives and the position from 0 to 100. FormShow
 * decodes EditBuf into btnCNTag and the track bar, the handlers change these two, and OK encodes
 * them into val1 again. The connector is kept as a zero-based index here but as a number from 1 in
 * the block, so the code adds or takes off 1 at that border.
 */
#include "blocks/V_Servo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"

TfrmServo* frmServo = nullptr;

namespace {

constexpr int kCn7 = 6;
constexpr int kCn8 = 7;
constexpr int kOkWidth = 88;

bool IsServo(int index) { return ConnMode[index] == kModeServo; }

}  // namespace

TfrmServo::TfrmServo(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmServo"));
  grpServo = new QGroupBox(QStringLiteral("Servo"), pnlBase);
  grpServo->setGeometry(8, 6, 380, 108);

  btnCN = new QPushButton(grpServo);
  btnCN->setAutoDefault(false);
  btnCN->setGeometry(12, 26, 64, 30);
  pnlServo = new QLabel(grpServo);
  pnlServo->setGeometry(12, 66, 64, 26);
  pnlServo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlServo->setAlignment(Qt::AlignCenter);

  tBar = new QSlider(Qt::Horizontal, grpServo);
  tBar->setGeometry(88, 22, 280, 36);
  tBar->setRange(0, 100);
  tBar->setPageStep(10);
  tBar->setTickInterval(10);
  tBar->setTickPosition(QSlider::TicksAbove);
  // Builds one step button; the step is captured by value, so each button keeps its own.
  auto step = [this](const char* caption, int x, int by) {
    QPushButton* b = new QPushButton(QString::fromLatin1(caption), grpServo);
    b->setAutoDefault(false);
    b->setGeometry(x, 66, 66, 26);
    connect(b, &QPushButton::clicked, this, [this, by] { StepClick(by); });
    return b;
  };
  btnDown101 = step("<<", 88, -10);
  btnDown11 = step(" <", 159, -1);
  btnUp11 = step(" >", 230, 1);
  btnUp101 = step(">>", 301, 10);

  // The group ends at 8 + 380 = 388, so OK starts at 396 and ends at 484, and the base panel set
  // below is 496 wide.
  btnOk->setGeometry(grpServo->geometry().right() + 1 + 8, 14, kOkWidth, 28);
  btnCancel->setGeometry(btnOk->x(), 50, kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 130);
  edtCmt->setGeometry(0, 126, 100, 24);

  connect(btnCN, &QPushButton::clicked, this, &TfrmServo::btnCNClick);
  connect(tBar, &QSlider::valueChanged, this, &TfrmServo::tBarChange);
  connect(btnOk, &QPushButton::clicked, this, &TfrmServo::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmServo::btnCancelClick);

  // FormCreate
  pnlBase->resize(btnOk->geometry().right() + 1 + 12, 160);
  FitToBase();
}

TfrmServo::~TfrmServo() {
  if (frmServo == this) frmServo = nullptr;
}

void TfrmServo::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A show caused by the window system, such as a restore, must not load EditBuf over the user's
  // changes.
  if (!event->spontaneous()) FormShow();
}

void TfrmServo::ShowConnector(int index) {
  // OK stores the tag; the caption is for display only, so the two may change only together.
  btnCNTag = index;
  btnCN->setText(QStringLiteral("CN%1").arg(index + 1));
}

void TfrmServo::FormShow() {
  // A stored CN7 or CN8 stays even when it is no servo any more; any other
  // connector number (a new block) takes the servo connector, and CN7 when
  // neither is one, so that the block always names a servo connector.
  const TServoFields f = DecodeServo(ValuesOf(EditBuf));
  // A val1 of 80045 means connector 8 at position 45, hence index 7. A connector number of 0 gives
  // -1, which the next line replaces.
  int index = f.connector - 1;
  if (index != kCn7 && index != kCn8) index = IsServo(kCn7) ? kCn7 : IsServo(kCn8) ? kCn8 : kCn7;
  ShowConnector(index);
  SetTrackPosition(tBar, f.position);

  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmServo::btnCNClick() {
  int next = btnCNTag + 1;
  // From CN8 the next index would be 8, so it wraps round to CN7.
  if (next >= kCn8 + 1) next = kCn7;
  // When the other connector is no servo the click changes nothing.
  if (IsServo(next)) ShowConnector(next);
}

void TfrmServo::tBarChange() { pnlServo->setText(QString::asprintf("%4d%%", tBar->value())); }

void TfrmServo::StepClick(int step) {
  SetTrackPosition(tBar, tBar->value() + step);
  // Focus goes back to the slider, so that the arrow keys can go on from the new position.
  tBar->setFocus();
}

void TfrmServo::btnOkClick() {
  TEditBuf& b = EditBuf;
  // Index 6 with position 50 is stored as 7 * 10000 + 50 = 70050.
  b.val1 = EncodeServo({btnCNTag + 1, tBar->value()}).val1;  // val2 and val3 stay
  b.cno = b.sno;
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmServo::btnCancelClick() { done(mrCancel); }
