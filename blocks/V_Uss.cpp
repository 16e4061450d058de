/*
 * Edits an ultrasonic sensor block or condition held in the shared EditBuf. FormShow decodes the
 * buffer and lays out the controls for the mode that ConditionMode or StatementMode reads from
 * EditBuf.sno. The channel and the operator or state live in lblUssTag and btnJudgeTag, which
 * ShowChannel and ShowJudge keep in step with the texts on screen. Item 0 of cmbVar repeats the
 * slider's distance, so a higher index means a variable is compared instead. btnOkClick writes the
 * result back; Cancel leaves the buffer unchanged.
 */
#include "blocks/V_Uss.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "core/LanguageLists.h"
#include "platform/Forms.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmUss* frmUss = nullptr;

namespace {

constexpr int kOkWidth = 88;
constexpr int kChannels = 4;
constexpr QSize kGlyphSize{72, 28};

}  // namespace

TfrmUss::TfrmUss(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmUss"));
  pnlUss = new QGroupBox(QStringLiteral("4chUSS (VXK6150)"), pnlBase);
  pnlUss->setGeometry(8, 6, 560, 94);

  btnIcon = new QToolButton(pnlUss);
  btnIcon->setGeometry(12, 24, 84, 40);
  btnIcon->setIconSize(kGlyphSize);
  btnIcon->setAutoRaise(true);
  btnIcon->setIcon(GlyphFor(GlyphId::Uss, kGlyphSize));
  lblUss = new QLabel(pnlUss);
  lblUss->setGeometry(14, 68, 80, 18);
  lblUss->setAlignment(Qt::AlignCenter);

  btnJudge = new QPushButton(pnlUss);
  btnJudge->setAutoDefault(false);
  QFont bold = btnJudge->font();
  bold.setBold(true);
  btnJudge->setFont(bold);
  btnJudge->setGeometry(104, 32, 64, 28);

  cmbVar = new QComboBox(pnlUss);
  cmbVar->setGeometry(176, 33, 110, 26);

  pnlTrack = new QFrame(pnlUss);
  pnlTrack->setFrameStyle(QFrame::NoFrame);  // no bevels
  pnlTrack->setGeometry(294, 14, 290, 72);
  tBar = new QSlider(Qt::Horizontal, pnlTrack);
  tBar->setGeometry(0, 0, 290, 36);
  tBar->setRange(0, 300);
  tBar->setPageStep(10);
  tBar->setTickInterval(20);
  tBar->setTickPosition(QSlider::TicksAbove);
  // The slider counts whole centimetres, so the step buttons move it by 10 cm or 1 cm.
  btn10cmDown = NewStepButton(pnlTrack, "<<-", QRect(0, 40, 70, 26), [this] { StepClick(-10); });
  btn1cmDown = NewStepButton(pnlTrack, "<-", QRect(73, 40, 70, 26), [this] { StepClick(-1); });
  btn1cmUp = NewStepButton(pnlTrack, "->", QRect(146, 40, 70, 26), [this] { StepClick(1); });
  btn10cmUp = NewStepButton(pnlTrack, "->>", QRect(219, 40, 70, 26), [this] { StepClick(10); });

  btnOk->resize(kOkWidth, 28);
  btnCancel->resize(kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 114);
  edtCmt->setGeometry(0, 110, 100, 24);
  EnterMovesToOk(tBar);

  connect(btnIcon, &QToolButton::clicked, this, &TfrmUss::btnIconClick);
  connect(btnJudge, &QPushButton::clicked, this, &TfrmUss::btnJudgeClick);
  connect(tBar, &QSlider::valueChanged, this, &TfrmUss::tBarChange);
  // activated reports only choices made by the user, so the selections set by tBarChange and
  // FormShow do not trigger a new layout.
  connect(cmbVar, &QComboBox::activated, this, &TfrmUss::cmbVarCloseUp);
  connect(btnOk, &QPushButton::clicked, this, &TfrmUss::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmUss::btnCancelClick);

  // FormCreate: the list in the language of this moment, rebuilt on every
  // language switch.
  pnlBase->resize(700, 142);
  UpdateVarList();
  AddLanguageListUpdate(this, [this] { UpdateVarList(); });
  // Room for every control, the track panel included: 8 + 286 + 290 + 88 + 32 = 704. SetBaseWidth
  // keeps the height of 142 set above.
  SetBaseWidth(pnlUss->x() + cmbVar->geometry().right() + 1 + pnlTrack->width() + kOkWidth + 32);
  FitToBase();
}

TfrmUss::~TfrmUss() {
  if (frmUss == this) frmUss = nullptr;
}

void TfrmUss::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimized window is
  // restored. Reloading then would throw away what the user has changed since the dialog opened.
  if (!event->spontaneous()) FormShow();
}

bool TfrmUss::ConditionMode() const {
  const int sno = EditBuf.sno;
  return sno == kIf || sno == kElseIf || sno == kWhile;
}

bool TfrmUss::StatementMode() const { return EditBuf.sno == kUss; }

// The base panel's width; the OK column stands at its right edge and the
// group box reaches up to it.
void TfrmUss::SetBaseWidth(int width) {
  // With width 704 the buttons stand at 704 - 88 - 12 = 604 and the group box becomes 604 - 8 - 8
  // = 588 wide. The group box is measured from btnOk, so the button has to move first.
  pnlBase->resize(width, pnlBase->height());
  btnOk->move(width - kOkWidth - 12, 14);
  btnCancel->move(width - kOkWidth - 12, 50);
  pnlUss->resize(btnOk->x() - 8 - pnlUss->x(), pnlUss->height());
  setFixedSize(pnlBase->width() + 4, pnlBase->height() + 4);
}

// The empty first item holds the place of the distance text, which tBarChange fills in; it must be
// there before that call. The selection falls back to item 0.
void TfrmUss::UpdateVarList() {
  cmbVar->clear();
  cmbVar->addItem(QString());
  AddVarItems(cmbVar);
  tBarChange();
}

// The tag counts from 0 and the label from 1, so channel 2 reads USS-3.
void TfrmUss::ShowChannel(int channel) {
  lblUssTag = channel;
  lblUss->setText(QStringLiteral("USS-%1").arg(channel + 1));
}

// The same index means STOP or START in a statement and a comparison operator in a condition, so
// EditBuf.sno must already be that of the block being shown.
void TfrmUss::ShowJudge(int index) {
  btnJudgeTag = index;
  btnJudge->setText(StatementMode() ? CommonText::At(CommonText::StopStartText, index)
                                    : CommonText::At(CommonText::CmpOpText, index));
}

// --- Showing --------------------------------------------------------------------------------

void TfrmUss::FormShow() {
  const TEditBuf& b = EditBuf;
  const TUssFields f = DecodeUss(ValuesOf(b));
  if (ConditionMode()) {
    pnlUss->setTitle(Msg(kMsgUltrasonicDistance));
    cmbVar->show();
    lblUss->show();
    int channel = f.channel;
    // A channel outside 0..3 or an operator outside 0..2 falls back to 0 rather than to the
    // nearest valid value.
    if (channel < 0 || channel >= kChannels) channel = 0;
    int op = f.judge;
    if (op < 0 || op > 2) op = 0;
    ShowChannel(channel);
    ShowJudge(op);
    // The stored distance is ten times the centimetres: 1500 puts the slider at 150. The variable
    // is selected afterwards because a slider change selects item 0.
    SetTrackPosition(tBar, f.distance / 10);
    SelectItemOrFirst(cmbVar, f.variable);
    LayOutByList();
  } else if (StatementMode()) {
    pnlUss->setTitle(Msg(kMsgUltrasonicSensor));
    // Only the picture and the STOP/START button stay in view.
    pnlTrack->hide();
    // The width is taken up to the left edge of cmbVar: 8 + 176 + 88 + 32 = 304. That leaves a
    // group box of 188, enough for btnJudge, which ends at 168.
    SetBaseWidth(pnlUss->x() + cmbVar->x() + kOkWidth + 32);
    cmbVar->hide();
    lblUss->hide();
    int state = f.judge;
    if (state < 0 || state > 1) state = 0;
    ShowJudge(state);
  }

  FitToBase();
  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(b.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

// Fits the dialog to the chosen item: 294 + 88 + 32 = 414 wide with a variable, and 290 more with
// the track panel. The comment box is placed last because it follows the new width.
void TfrmUss::LayOutByList() {
  const int varRight = pnlUss->x() + cmbVar->geometry().right() + 1;
  if (cmbVar->currentIndex() >= 1) {
    pnlTrack->hide();
    SetBaseWidth(varRight + kOkWidth + 32);
  } else {
    // Writes the slider's present value into item 0 again before the panel comes back.
    tBarChange();
    pnlTrack->show();
    SetBaseWidth(varRight + pnlTrack->width() + kOkWidth + 32);
  }
  PlaceCommentBox(lblCmt, edtCmt);
}

// --- Changes --------------------------------------------------------------------------------

void TfrmUss::tBarChange() {
  // Any slider change makes the fixed distance the choice, so the list returns to item 0.
  cmbVar->setItemText(0, QString::asprintf("%3dcm", tBar->value()));
  cmbVar->setCurrentIndex(0);
}

void TfrmUss::StepClick(int cm) {
  SetTrackPosition(tBar, tBar->value() + cm);
  btnOk->setFocus();
}

void TfrmUss::cmbVarCloseUp() {
  LayOutByList();
  btnOk->setFocus();
}

void TfrmUss::btnIconClick() {
  // A statement block has no channel, so the picture reacts only in a condition, where channel 3
  // is followed by 0.
  if (!ConditionMode()) return;
  const int next = lblUssTag + 1;
  ShowChannel(next >= kChannels ? 0 : next);
}

void TfrmUss::btnJudgeClick() {
  // A statement switches between 0 and 1; a condition cycles through 0, 1, 2 and back to 0.
  const int last = StatementMode() ? 1 : 2;
  const int next = btnJudgeTag + 1;
  ShowJudge(next > last ? 0 : next);
}

// --- Buttons --------------------------------------------------------------------------------

void TfrmUss::btnOkClick() {
  TEditBuf& b = EditBuf;
  if (StatementMode()) {
    // Distance, channel and variable have no meaning for a statement and are stored as 0.
    StoreFirstValues(b, EncodeUss({0, 0, 0, btnJudgeTag}));
  } else if (ConditionMode()) {
    // 150 cm on channel 2 against variable 3 with operator 1 is passed on as 1500, 2, 3, 1. The
    // distance is kept even when a variable is chosen. If neither mode applies, the values stay as
    // they were and only the comment is written.
    StoreFirstValues(b, EncodeUss({tBar->value() * 10, lblUssTag, cmbVar->currentIndex(), btnJudgeTag}));
  }
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmUss::btnCancelClick() { done(mrCancel); }
