/*
 * Edits the time settings of one block held in the shared EditBuf. Each show runs FormShow, which
 * decodes the buffer, picks the visible controls by EditBuf.sno and lets FitWidth size the panel
 * round them. The slider tBar holds the fixed time and item 0 of cmbVar repeats it as text, so
 * index 0 means a fixed time and a higher index a variable. The buffer changes only in btnOkClick,
 * which encodes the controls; Cancel closes the dialog without writing to it.
 */
#include "blocks/V_Timer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "core/LanguageLists.h"
#include "platform/Forms.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmTimer* frmTimer = nullptr;

namespace {

constexpr int kMaxPosition = 600;  // 60.0 s
constexpr int kTimers = 4;
constexpr int kVariables = 26;
// Width of an OK or Cancel button, 84, plus the 8 pixels between it and the right edge of pnlBase.
constexpr int kOkColumn = 84 + 8;
constexpr int kRowY = 30;

bool IsCondition(int sno) { return sno == kIf || sno == kElseIf || sno == kWhile; }

// The controls lie inside pnlTimer, so their edge is mapped through it: cmbTimer at x 78 with
// width 92 in a group box at x 8 gives 178.
int RightEdgeIn(QWidget* base, QWidget* w) { return w->mapTo(base, QPoint(w->width(), 0)).x(); }

}  // namespace

TfrmTimer::TfrmTimer(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmTimer"));
  pnlBase->resize(700, 132);
  pnlTimer = new QGroupBox(pnlBase);
  pnlTimer->setObjectName(QStringLiteral("pnlTimer"));
  pnlTimer->setGeometry(8, 4, 560, 82);

  btnIcon = NewGlyphButton(pnlTimer, "btnIcon", QRect(8, 24, 62, 42));
  connect(btnIcon, &QToolButton::clicked, this, &TfrmTimer::btnIconClick);

  cmbTimer = new QComboBox(pnlTimer);
  cmbTimer->setObjectName(QStringLiteral("cmbTimer"));
  for (int i = 1; i <= kTimers; ++i) cmbTimer->addItem(QStringLiteral("Timer%1").arg(i));
  cmbTimer->setGeometry(78, kRowY, 92, 26);
  connect(cmbTimer, &QComboBox::activated, this, [this] { btnOk->setFocus(); });

  btnIsUpper = new QPushButton(QStringLiteral("<"), pnlTimer);
  btnIsUpper->setObjectName(QStringLiteral("btnIsUpper"));
  btnIsUpper->setAutoDefault(false);
  QFont bold = btnIsUpper->font();
  bold.setBold(true);
  btnIsUpper->setFont(bold);
  btnIsUpper->setGeometry(174, kRowY, 28, 26);
  connect(btnIsUpper, &QPushButton::clicked, this, &TfrmTimer::btnIsUpperClick);

  cmbVar = new QComboBox(pnlTimer);
  cmbVar->setObjectName(QStringLiteral("cmbVar"));
  cmbVar->setGeometry(210, kRowY, 116, 26);
  // QComboBox::activated fires for a choice by the user and not for setCurrentIndex, so the index
  // changes made in UpdateTimeText and FormShow do not come back here.
  connect(cmbVar, &QComboBox::activated, this, [this] {
    UpdateTrackPanel();
    btnOk->setFocus();
  });

  pnlTrack = new QWidget(pnlTimer);
  pnlTrack->setObjectName(QStringLiteral("pnlTrack"));
  pnlTrack->resize(340, 40);
  // One slider unit is 0.1 s, so the outer buttons move the time by 1.0 s and the inner ones by
  // 0.1 s.
  btn1000mDown = NewStepButton(pnlTrack, "<<-", QRect(0, 6, 34, 26), [this] { StepTime(-10); });
  btn1000mDown->setObjectName(QStringLiteral("btn1000mDown"));
  btn100mDown = NewStepButton(pnlTrack, "<-", QRect(36, 6, 34, 26), [this] { StepTime(-1); });
  btn100mDown->setObjectName(QStringLiteral("btn100mDown"));
  tBar = new QSlider(Qt::Horizontal, pnlTrack);
  tBar->setObjectName(QStringLiteral("tBar"));
  tBar->setRange(0, kMaxPosition);
  tBar->setPageStep(50);
  tBar->setSingleStep(1);
  tBar->setTickInterval(50);
  tBar->setTickPosition(QSlider::TicksBelow);
  tBar->setGeometry(74, 4, 192, 32);
  EnterMovesToOk(tBar);
  btn100mUp = NewStepButton(pnlTrack, "->", QRect(270, 6, 34, 26), [this] { StepTime(1); });
  btn100mUp->setObjectName(QStringLiteral("btn100mUp"));
  btn1000mUp = NewStepButton(pnlTrack, "->>", QRect(306, 6, 34, 26), [this] { StepTime(10); });
  btn1000mUp->setObjectName(QStringLiteral("btn1000mUp"));
  connect(tBar, &QSlider::valueChanged, this, &TfrmTimer::UpdateTimeText);

  connect(btnOk, &QPushButton::clicked, this, &TfrmTimer::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmTimer::btnCancelClick);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 100);
  edtCmt->setGeometry(0, 96, 100, 26);
  FitToBase();
  UpdateVarList();
  AddLanguageListUpdate(this, [this] { UpdateVarList(); });
}

TfrmTimer::~TfrmTimer() {
  // The global is cleared only if it points to this very dialog, so deleting a second instance
  // leaves it alone.
  if (frmTimer == this) frmTimer = nullptr;
}

void TfrmTimer::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

// The empty item must go in first: it keeps place 0 for the fixed time, and UpdateTimeText, which
// writes that item's text, needs it to exist. Rebuilding drops the earlier selection and leaves
// item 0 chosen.
void TfrmTimer::UpdateVarList() {
  cmbVar->clear();
  cmbVar->addItem(QString());
  AddVarItems(cmbVar);
  UpdateTimeText();
}

// Runs at every change of the slider value. Position 15 becomes 15 * 0.1, shown as 1.5 followed by
// the word for seconds.
void TfrmTimer::UpdateTimeText() {
  cmbVar->setItemText(0, QString::asprintf("%4.1f ", tBar->value() * 0.1) + Msg(kMsgSeconds));
  cmbVar->setCurrentIndex(0);  // a time chosen on the track bar is a fixed time
}

// The track bar is of use only for a fixed time, so a chosen variable hides it. The width is
// fitted last because it depends on whether pnlTrack is shown.
void TfrmTimer::UpdateTrackPanel() {
  if (cmbVar->currentIndex() > 0) {
    pnlTrack->hide();
  } else {
    UpdateTimeText();
    pnlTrack->show();
  }
  FitWidth();
}

// The panel is as wide as the row of controls in use plus the OK column.
void TfrmTimer::FitWidth() {
  int right = 0;
  // isVisibleTo tells whether a control would appear together with the dialog, so the measurement
  // also holds while the dialog itself is hidden.
  for (QWidget* w : {static_cast<QWidget*>(cmbTimer), static_cast<QWidget*>(btnIsUpper), static_cast<QWidget*>(cmbVar)})
    if (w->isVisibleTo(this)) right = std::max(right, RightEdgeIn(pnlBase, w));
  if (pnlTrack->isVisibleTo(this)) {
    // right is counted from pnlBase while pnlTrack is placed within pnlTimer, so the group box's
    // offset is taken off.
    pnlTrack->move(right - pnlTimer->x() + 6, kRowY - 7);
    right += 6 + pnlTrack->width();
  }
  // For a wait block with a variable, cmbVar ends at 8 + 78 + 116 = 202, so the base becomes 202 +
  // 92 + 32 = 326 wide. With the track panel, right grows by 346 to 548 and the base to 672.
  const int width = right + kOkColumn + 32;
  pnlBase->resize(width, pnlBase->height());
  pnlTimer->resize(width - kOkColumn - 16, pnlTimer->height());
  btnOk->setGeometry(width - kOkColumn, 12, 84, 30);
  btnCancel->setGeometry(width - kOkColumn, 48, 84, 30);
  PlaceCommentBox(lblCmt, edtCmt);
  FitToBase();
}

void TfrmTimer::FormShow() {
  const int sno = EditBuf.sno;
  const TTimerFields f = DecodeTimer(ValuesOf(EditBuf));
  const int timer = std::clamp(f.timer, 0, kTimers - 1);
  const int var = std::clamp(f.variable, 0, kVariables);
  const bool upper = f.comparison >= 1;
  // The stored time is in milliseconds: 1500 gives position 15, and anything above 60000 stops at
  // 600.
  const int position = std::clamp(f.time / 100, 0, kMaxPosition);

  if (IsCondition(sno)) {
    pnlTimer->setTitle(Msg(kMsgTimer));
    btnIcon->setIcon(QIcon(GlyphFor(GlyphId::Timer, kPaletteGlyphSize)));
    cmbTimer->show();
    btnIsUpper->show();
    cmbVar->show();
    // QRect::right() is x + width - 1, hence the + 1: the button ends at 202 and the list starts
    // at 210.
    cmbVar->move(btnIsUpper->geometry().right() + 1 + 8, kRowY);
    cmbTimer->setCurrentIndex(timer);
    btnIsUpper->setText(CommonText::CmpOpText[upper ? 1 : 0]);
  } else if (sno == kWait) {
    pnlTimer->setTitle(Msg(kMsgWait));
    btnIcon->setIcon(QIcon(GlyphFor(GlyphId::Wait, kPaletteGlyphSize)));
    cmbTimer->hide();
    btnIsUpper->hide();
    cmbVar->show();
    cmbVar->move(cmbTimer->pos());
  } else {
    pnlTimer->setTitle(Msg(kMsgTimerStart));
    btnIcon->setIcon(QIcon(GlyphFor(GlyphId::Timer, kPaletteGlyphSize)));
    cmbTimer->show();
    btnIsUpper->hide();
    cmbVar->hide();
    pnlTrack->hide();
    cmbTimer->setCurrentIndex(timer);
  }
  if (cmbVar->isVisibleTo(this)) {
    // The slider goes first, since a change of its value selects item 0 through UpdateTimeText and
    // would wipe out a variable selected before it.
    SetTrackPosition(tBar, position);
    cmbVar->setCurrentIndex(var);
    UpdateTrackPanel();
  } else {
    FitWidth();
  }
  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmTimer::StepTime(int step) {
  SetTrackPosition(tBar, tBar->value() + step);
  btnOk->setFocus();
}

// A click on the picture adds 50 / 5 = 10 units, one second.
void TfrmTimer::btnIconClick() { SetTrackPosition(tBar, tBar->value() + tBar->tickInterval() / 5); }

// The caption is the only record of the chosen comparison; btnOkClick reads it back by comparing
// with CmpOpText[1].
void TfrmTimer::btnIsUpperClick() {
  btnIsUpper->setText(btnIsUpper->text() == CommonText::CmpOpText[0] ? CommonText::CmpOpText[1]
                                                                       : CommonText::CmpOpText[0]);
}

void TfrmTimer::btnOkClick() {
  const int position = tBar->value();
  const int sno = EditBuf.sno;
  TTimerFields f;
  if (IsCondition(sno)) {
    // The fields are time, timer, variable and comparison. The slider's time is stored even when a
    // variable is chosen; a variable index of 0 marks the fixed time as the one in use.
    f = {position * 100, cmbTimer->currentIndex(), cmbVar->currentIndex(),
         btnIsUpper->text() == CommonText::CmpOpText[1] ? 1 : 0};
  } else if (sno == kWait) {
    f = {position * 100, 0, cmbVar->currentIndex(), 0};
  } else {
    f = {0, cmbTimer->currentIndex(), 0, 0};
  }
  StoreFirstValues(EditBuf, EncodeTimer(f));  // val3 stays
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmTimer::btnCancelClick() { done(mrCancel); }
