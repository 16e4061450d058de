/*
 * Edits a compass test: an axis, an angle to compare with and a tolerance, where the last two each
 * come from a slider or from a variable picked in a list. FormShow decodes EditBuf into the
 * controls, and OK encodes them back together with the comment. Item 0 of each list mirrors its
 * slider, so the slider handlers rewrite and select it, while a higher index means a variable. The
 * slider maxima depend on the axis and have to be set before the slider positions.
 */
#include "blocks/V_DirSens.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "blocks/DialogKit.h"
#include "core/BlockCodecs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"

TfrmDir* frmDir = nullptr;

namespace {

constexpr int kOkWidth = 88;
constexpr QSize kGlyphSize{72, 28};

// Track-bar ranges of an axis: the judge value and the range, each with its
// maximum and tick spacing.
struct AxisRanges {
  int judgeMax, judgeTick, rangeMax, rangeTick;
};
constexpr AxisRanges kWide{360, 30, 180, 15};
constexpr AxisRanges kNarrow{180, 15, 90, 10};

AxisRanges RangesOf(int axis) {
  if (axis == 0) return kWide;
  if (axis == 1 && SetupFlags.useBno) return kWide;  // the 9-axis compass turns pitch all round
  return kNarrow;
}

QString DegText(int value) { return QString::asprintf("%3d Deg", value); }

// Needs an item 0, which UpdateVarList provides. On a list that is still empty, as when the first
// FormShow changes the axis, both calls do nothing.
void ShowFixedValue(QComboBox* list, const QSlider* bar) {
  list->setItemText(0, DegText(TfrmDir::TrackValue(bar)));
  list->setCurrentIndex(0);
}

}  // namespace

TfrmDir::TfrmDir(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmDir"));
  pnlDir = new QGroupBox(pnlBase);
  pnlDir->setGeometry(8, 6, 392, 262);

  btnIcon = new QToolButton(pnlDir);
  btnIcon->setGeometry(12, 28, 84, 40);
  btnIcon->setIconSize(kGlyphSize);
  btnIcon->setAutoRaise(true);
  btnIcon->setIcon(GlyphFor(GlyphId::Dir, kGlyphSize));

  rbDir = new QRadioButton(QStringLiteral("Dir"), pnlDir);
  rbPitch = new QRadioButton(QStringLiteral("Pitch"), pnlDir);
  rbRoll = new QRadioButton(QStringLiteral("Roll"), pnlDir);
  int y = 86;
  for (QRadioButton* rb : {rbDir, rbPitch, rbRoll}) {
    rb->move(16, y);
    rb->adjustSize();
    y += 26;
  }
  // Checked before the toggled signals are connected, so no axis handler runs during construction.
  rbDir->setChecked(true);

  lblJudge = new QLabel(pnlDir);
  lblJudge->setGeometry(110, 20, 130, 18);
  cmbJudge = new QComboBox(pnlDir);
  cmbJudge->setGeometry(110, 40, 124, 26);
  lblRange = new QLabel(pnlDir);
  lblRange->setGeometry(254, 20, 130, 18);
  cmbRange = new QComboBox(pnlDir);
  cmbRange->setGeometry(254, 40, 124, 26);

  QPushButton* judgeSteps[4];
  QPushButton* rangeSteps[4];
  pnlJudgeTrack = CreateTrack(pnlDir, 110, tBarJudge, judgeSteps, &TfrmDir::StepJudge);
  pnlRangeTrack = CreateTrack(pnlDir, 254, tBarRange, rangeSteps, &TfrmDir::StepRange);
  // The buttons come back in the order of kSteps: +10, +1, -1, -10.
  btnUp10Deg = judgeSteps[0], btnUp01Deg = judgeSteps[1], btnDown01Deg = judgeSteps[2], btnDown10Deg = judgeSteps[3];
  btnUp10Range = rangeSteps[0], btnUp01Range = rangeSteps[1], btnDown01Range = rangeSteps[2];
  btnDown10Range = rangeSteps[3];

  btnOk->setGeometry(pnlDir->geometry().right() + 1 + 8, 14, kOkWidth, 28);
  btnCancel->setGeometry(btnOk->x(), 50, kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 282);
  edtCmt->setGeometry(0, 278, 100, 24);
  EnterMovesToOk(tBarJudge);
  EnterMovesToOk(tBarRange);

  connect(tBarJudge, &QSlider::valueChanged, this, &TfrmDir::tBarJudgeChange);
  connect(tBarRange, &QSlider::valueChanged, this, &TfrmDir::tBarRangeChange);
  // toggled fires for the button that goes off as well as for the one that comes on; the test lets
  // only the latter set the axis.
  connect(rbDir, &QRadioButton::toggled, this, [this](bool on) { if (on) rbDirClick(); });
  connect(rbPitch, &QRadioButton::toggled, this, [this](bool on) { if (on) rbPitchClick(); });
  connect(rbRoll, &QRadioButton::toggled, this, [this](bool on) { if (on) rbRollClick(); });
  // activated reports only a choice made by the user, so filling the lists from code does not move
  // the focus.
  for (QComboBox* list : {cmbJudge, cmbRange})
    connect(list, &QComboBox::activated, this, [this] { btnOk->setFocus(); });
  connect(btnOk, &QPushButton::clicked, this, &TfrmDir::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmDir::btnCancelClick);

  // FormCreate
  pnlBase->resize(btnOk->geometry().right() + 1 + 12, 310);
  FitToBase();
  SetAxisRanges(0);
}

TfrmDir::~TfrmDir() {
  if (frmDir == this) frmDir = nullptr;
}

// Builds a slider with its four step buttons and hands them back through the reference parameters.
// The member pointer decides whether the buttons call StepJudge or StepRange, so both columns
// share this code.
QFrame* TfrmDir::CreateTrack(QWidget* parent, int x, QSlider*& bar, QPushButton* (&steps)[4],
                             void (TfrmDir::*step)(int)) {
  QFrame* panel = new QFrame(parent);
  panel->setGeometry(x, 74, 124, 180);
  // The maximum of 360 is provisional; SetAxisRanges puts in the one for the axis.
  bar = NewValueTrackBar(panel, QString(), 0, 360, 10, 30);
  bar->setGeometry(0, 0, 44, 180);
  const struct {
    const char* caption;
    int by, y;
  } kSteps[4] = {{"+10", 10, 0}, {"+1", 1, 30}, {"-1", -1, 126}, {"-10", -10, 156}};
  for (int k = 0; k < 4; ++k) {
    steps[k] = new QPushButton(QString::fromLatin1(kSteps[k].caption), panel);
    steps[k]->setAutoDefault(false);
    steps[k]->setGeometry(52, kSteps[k].y, 64, 24);
    // Copied into the lambda, because kSteps is gone once this function returns.
    const int by = kSteps[k].by;
    connect(steps[k], &QPushButton::clicked, this, [this, step, by] { (this->*step)(by); });
  }
  return panel;
}

void TfrmDir::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A restore from the minimised state must not load EditBuf again over unsaved changes.
  if (!event->spontaneous()) FormShow();
}

int TfrmDir::TrackValue(const QSlider* bar) { return bar->value(); }

int TfrmDir::Axis() const { return rbPitch->isChecked() ? 1 : rbRoll->isChecked() ? 2 : 0; }

namespace {
// A new maximum for a bar whose largest value is at the top: the thumb keeps
// its distance from the top (clamped to the new range), so the value shown
// becomes the new maximum less that distance.
void SetTopMaximum(QSlider* bar, int maximum, int tick) {
  // Going from a maximum of 360 to 180, a value of 300 is 60 from the top and becomes 120, while
  // 90 is 270 from the top, is clamped to 180 and becomes 0.
  const int fromTop = bar->maximum() - bar->value();
  // Without the blocker the change handlers would run and switch a list from its variable back to
  // the fixed value.
  const QSignalBlocker quiet(bar);
  bar->setRange(0, maximum);
  bar->setValue(maximum - std::clamp(fromTop, 0, maximum));
  bar->setTickInterval(tick);
}
}  // namespace

// The maxima and ticks of the axis; the thumbs keep their positions.
void TfrmDir::SetAxisRanges(int axis) {
  const AxisRanges r = RangesOf(axis);
  SetTopMaximum(tBarJudge, r.judgeMax, r.judgeTick);
  SetTopMaximum(tBarRange, r.rangeMax, r.rangeTick);
}

void TfrmDir::UpdateVarList() {
  for (QComboBox* list : {cmbJudge, cmbRange}) {
    list->clear();
    // Holds the place of the fixed value, so that the variables start at index 1 and the list
    // index can be stored as it is.
    list->addItem(QString());
    AddVarItems(list);
  }
}

// --- Showing --------------------------------------------------------------------------------

void TfrmDir::FormShow() {
  const TEditBuf& b = EditBuf;
  const TDirectionFields f = DecodeDirection(ValuesOf(b));
  const int judge = f.target;
  const int range = f.tolerance;
  // A stored axis other than 1 or 2 opens as direction.
  const int axis = f.axis == 1 || f.axis == 2 ? f.axis : 0;
  const int judgeVar = f.targetVar;
  const int rangeVar = f.toleranceVar;

  (axis == 1 ? rbPitch : axis == 2 ? rbRoll : rbDir)->setChecked(true);
  // Called even if the line above changed the axis, since a button that was already checked emits
  // no signal. It must precede the positions: a slider cuts a value to its range, so 300 would end
  // as 180 under the narrow maximum.
  SetAxisRanges(axis);

  const bool hmc = SetupFlags.useHmc;
  pnlDir->setTitle(hmc ? QStringLiteral("HMC6352 Sensor") : Msg(kMsgDirectionSensor));
  for (QRadioButton* rb : {rbDir, rbPitch, rbRoll}) rb->setVisible(!hmc);
  lblJudge->setText(Msg(kMsgTargetAngle));
  lblRange->setText(Msg(kMsgTolerance));

  SetTrackPosition(tBarJudge, judge);
  SetTrackPosition(tBarRange, range);
  // A tolerance of 0 opens as 10 degrees, and OK then stores 10.
  if (TrackValue(tBarRange) == 0) SetTrackPosition(tBarRange, 10);

  UpdateVarList();
  // UpdateVarList has just cleared the lists, so the fixed texts are written again. This also
  // selects item 0, so a stored variable can be selected only afterwards.
  ShowFixedValue(cmbJudge, tBarJudge);
  ShowFixedValue(cmbRange, tBarRange);
  SelectItemOrFirst(cmbJudge, judgeVar);
  SelectItemOrFirst(cmbRange, rangeVar);

  FitToBase();
  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(b.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

// --- Changes --------------------------------------------------------------------------------

// Touching a track bar always goes back to the fixed value.
void TfrmDir::tBarJudgeChange() { ShowFixedValue(cmbJudge, tBarJudge); }
void TfrmDir::tBarRangeChange() { ShowFixedValue(cmbRange, tBarRange); }

// SetAxisRanges works silently, so the handlers are called by hand to show the new values. Both
// lists thereby leave any chosen variable and return to the fixed value.
void TfrmDir::AxisClick(int axis) {
  SetAxisRanges(axis);
  tBarJudgeChange();
  tBarRangeChange();
}

void TfrmDir::rbDirClick() { AxisClick(0); }
void TfrmDir::rbPitchClick() { AxisClick(1); }
void TfrmDir::rbRollClick() { AxisClick(2); }

// The slider's range bounds the result: 355 and a step of +10 cannot go beyond a maximum of 360.
void TfrmDir::StepJudge(int degrees) {
  SetTrackPosition(tBarJudge, tBarJudge->value() + degrees);
  btnOk->setFocus();
}

void TfrmDir::StepRange(int degrees) {
  SetTrackPosition(tBarRange, tBarRange->value() + degrees);
  btnOk->setFocus();
}

// --- Buttons --------------------------------------------------------------------------------

void TfrmDir::btnOkClick() {
  TEditBuf& b = EditBuf;
  // The slider values are stored even when a variable is chosen; the list index tells which one
  // counts. By the layout in the header, pitch with 90 degrees, a tolerance of 10 and variable B
  // for the tolerance gives val1 = 90010 and val2 = 100002.
  StoreFirstValues(b, EncodeDirection({TrackValue(tBarJudge), TrackValue(tBarRange), Axis(),
                                       cmbJudge->currentIndex(), cmbRange->currentIndex()}));
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmDir::btnCancelClick() { done(mrCancel); }
