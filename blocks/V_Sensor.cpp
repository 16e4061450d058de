/*
 * Edits a sensor condition in EditBuf: a connector, a comparison and a right side that is a
 * threshold, a variable or another connector. FormShow rebuilds the lists, decodes the block and
 * sets the controls; the handlers then change only controls and tags, and btnOkClick encodes these
 * back into EditBuf. The index in cmbVar decides what the right side is, and UpdateValuePanel
 * shows or hides the track bar and resizes the dialog to match. The command number in EditBuf
 * selects which controls are filled and which format OK writes. The comparison is kept nowhere but
 * in the caption of btnIsUpper.
 */
#include "blocks/V_Sensor.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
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
#include "core/SetupData.h"

TfrmSensor* frmSensor = nullptr;

namespace {

constexpr int kConnItem1 = 27;  // cmbVar items 27..36 are CN1..CN10
constexpr int kIdCount = 9;     // I/O [0]..I/O [8]
constexpr int kOkWidth = 88;
constexpr QSize kGlyphSize{72, 28};

const QChar kDegreeCelsius(0x2103);

QString IdCaption(int id) { return QStringLiteral("I/O[%1]").arg(id); }

}  // namespace

TfrmSensor::TfrmSensor(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmSensor"));
  pnlSensor = new QGroupBox(pnlBase);
  pnlSensor->setGeometry(8, 6, 620, 96);

  btnSensor = new QToolButton(pnlSensor);
  btnSensor->setGeometry(12, 30, 84, 40);
  btnSensor->setIconSize(kGlyphSize);
  btnSensor->setAutoRaise(true);
  connect(btnSensor, &QToolButton::clicked, this, &TfrmSensor::btnSensorClick);

  // The id buttons lie in the narrow strip above the lists, so their font is one point smaller.
  // They get their text later from SetIdButton.
  auto idButton = [this](int x) {
    QToolButton* b = new QToolButton(pnlSensor);
    b->setAutoRaise(true);
    b->setGeometry(x, 14, 56, 20);
    QFont f = b->font();
    f.setPointSize(f.pointSize() - 1);
    b->setFont(f);
    return b;
  };
  cmbSens = new QComboBox(pnlSensor);
  cmbSens->setGeometry(108, 36, 72, 26);
  lblSensSym = new TNameLabel(pnlSensor);
  lblSensSym->setGeometry(108, 66, 110, 20);
  btnID1 = idButton(108);

  btnIsUpper = new QPushButton(pnlSensor);
  btnIsUpper->setAutoDefault(false);
  QFont bold = btnIsUpper->font();
  bold.setBold(true);
  btnIsUpper->setFont(bold);
  // QRect::right() is x + width - 1, so the added 1 gives the first free pixel and the 8 is the
  // gap. The first list ends at 108 + 72 = 180, which puts this button at 188, the value list at
  // 232 and the track panel at 360.
  btnIsUpper->setGeometry(cmbSens->geometry().right() + 1 + 8, 36, 36, 26);

  cmbVar = new QComboBox(pnlSensor);
  cmbVar->setGeometry(btnIsUpper->geometry().right() + 1 + 8, 36, 120, 26);
  lblVarSym = new TNameLabel(pnlSensor);
  lblVarSym->setGeometry(cmbVar->x(), 66, 120, 20);
  btnID2 = idButton(cmbVar->x());

  pnlTrack = new QFrame(pnlSensor);
  pnlTrack->setFrameStyle(QFrame::NoFrame);  // the track panel has no bevels
  pnlTrack->setGeometry(cmbVar->geometry().right() + 1 + 8, 14, 250, 72);
  tBar = new QSlider(Qt::Horizontal, pnlTrack);
  tBar->setGeometry(0, 0, 250, 36);
  tBar->setRange(0, 100);
  tBar->setPageStep(10);
  tBar->setTickInterval(10);
  tBar->setTickPosition(QSlider::TicksBelow);
  btn10Down = NewStepButton(pnlTrack, "<<-", QRect(0, 40, 60, 26), [this] { StepClick(-10); });
  btn1Down = NewStepButton(pnlTrack, "<-", QRect(63, 40, 60, 26), [this] { StepClick(-1); });
  btn1Up = NewStepButton(pnlTrack, "->", QRect(126, 40, 60, 26), [this] { StepClick(1); });
  btn10Up = NewStepButton(pnlTrack, "->>", QRect(189, 40, 60, 26), [this] { StepClick(10); });

  ppIdMenu = new QMenu(this);
  for (int id = 0; id < kIdCount; ++id)
    connect(ppIdMenu->addAction(QStringLiteral("I/O [%1]").arg(id)), &QAction::triggered, this,
            [this, id] { IO01Click(id); });
  ppIdMenu->addSeparator();
  // This item has no handler: choosing it closes the menu and leaves both ids as they are.
  ppIdMenu->addAction(QStringLiteral("Cancel"));

  btnOk->resize(kOkWidth, 28);
  btnCancel->resize(kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 114);
  edtCmt->setGeometry(0, 110, 100, 24);
  EnterMovesToOk(tBar);

  connect(tBar, &QSlider::valueChanged, this, &TfrmSensor::tBarChange);
  // activated comes only from a choice by the user, not from setCurrentIndex. FormShow can
  // therefore select items without running cmbSensCloseUp, which may clear the comment.
  connect(cmbSens, &QComboBox::activated, this, &TfrmSensor::cmbSensCloseUp);
  connect(cmbVar, &QComboBox::activated, this, &TfrmSensor::cmbVarCloseUp);
  connect(btnIsUpper, &QPushButton::clicked, this, &TfrmSensor::btnIsUpperClick);
  connect(btnID1, &QToolButton::clicked, this, [this] { btnIDClick(1); });
  connect(btnID2, &QToolButton::clicked, this, [this] { btnIDClick(2); });
  connect(btnOk, &QPushButton::clicked, this, &TfrmSensor::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSensor::btnCancelClick);

  // FormCreate
  pnlBase->resize(740, 142);
  // FitWidth reads the geometry of the value list, track panel, buttons and comment box, so it has
  // to follow their creation.
  FitWidth();
  FitToBase();
  AddLanguageListUpdate(this, [this] { UpdateVarList(); });
}

TfrmSensor::~TfrmSensor() {
  // Cleared only for the instance the global points at, so that no later user follows a dangling
  // pointer.
  if (frmSensor == this) frmSensor = nullptr;
}

void TfrmSensor::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore after minimising. Loading
  // EditBuf again then would throw away what the user has entered so far.
  if (!event->spontaneous()) FormShow();
}

// --- Lists and texts ------------------------------------------------------------------------

void TfrmSensor::UpdateVarList() {
  cmbSens->clear();
  cmbVar->clear();
  // Item 0 stands for the threshold and gets its text from UpdateLevelText. The order of the items
  // is part of the block format, because OK stores the index: variables follow from 1, and the
  // connectors must begin at kConnItem1.
  cmbVar->addItem(QString());
  AddVarItems(cmbVar);
  for (int n = 1; n <= kConnCount; ++n) {
    cmbSens->addItem(QStringLiteral("CN%1").arg(n));
    cmbVar->addItem(QStringLiteral("CN%1").arg(n));
  }
  UpdateLevelText();
}

// The threshold in the unit of the chosen connector's mode.
void TfrmSensor::UpdateLevelText() {
  // The index is -1 while the list is empty; the mode then counts as a plain input and the unit is
  // percent.
  const int cn = cmbSens->currentIndex();
  const int mode = cn >= 0 && cn < kConnCount ? ConnMode[cn] : kModeInput;
  const QString number = QString::asprintf("%3d", tBar->value());
  QString text;
  if (mode == kModeThermistor)
    text = number + kDegreeCelsius;
  else if (mode == kModePing && CurPage < kTimerPage)
    text = number + QStringLiteral("cm");
  else
    text = number + QStringLiteral("%");
  cmbVar->setItemText(0, text);
  // Besides the text this selects the threshold item, so whoever calls it while a variable or
  // connector is chosen loses that choice.
  cmbVar->setCurrentIndex(0);
}

// Boards can be chosen only while the sub-I/O chain is on and this board is its master, id 0.
bool TfrmSensor::IdsApply() const { return subIoOn && subIoId == 0; }

void TfrmSensor::UpdateValuePanel() {
  // FormShow may have moved the list, so the name label is brought back under it.
  lblVarSym->move(cmbVar->x(), lblVarSym->y());
  const int item = cmbVar->currentIndex();
  if (item >= 1) {
    pnlTrack->hide();
    btnID2->setVisible(IdsApply());
    // Only connector items have a name to show: item 29 is index 29 - 27 = 2, the name of CN3. The
    // variables 1..26 get an empty label.
    lblVarSym->SetName(item >= kConnItem1 && item < kConnItem1 + kConnCount ? ConnName[item - kConnItem1] : QString());
  } else {
    btnID2->hide();
    UpdateLevelText();
    pnlTrack->show();
    lblVarSym->SetName(QString());
  }
  FitWidth();
}

// The base panel takes the right edge of the value list, the track panel when
// shown and the OK column; the group box and the buttons follow.
void TfrmSensor::FitWidth() {
  const int varRight = pnlSensor->x() + cmbVar->geometry().right() + 1;
  // isHidden asks for the panel's own state and so works before the dialog is on screen, when
  // isVisible would be false for every child. With the value list ending at 360 on the base panel,
  // the width is 360 + 250 + 88 + 32 = 730 with the track panel and 480 without it.
  const int width = varRight + (pnlTrack->isHidden() ? 0 : pnlTrack->width()) + kOkWidth + 32;
  pnlBase->resize(width, pnlBase->height());
  btnOk->move(width - kOkWidth - 12, 14);
  btnCancel->move(width - kOkWidth - 12, 50);
  pnlSensor->resize(btnOk->x() - 8 - pnlSensor->x(), pnlSensor->height());
  PlaceCommentBox(lblCmt, edtCmt);
  setFixedSize(pnlBase->width() + 4, pnlBase->height() + 4);
}

void TfrmSensor::UpdateTouchGlyph() {
  const GlyphId id = btnSensorTag == 0 ? GlyphId::LTouch : btnSensorTag == 1 ? GlyphId::RTouch : GlyphId::CTouch;
  btnSensor->setIcon(GlyphFor(id, kGlyphSize));
}

// The connector's name under the list; none on the timer-interrupt page for
// a PING-In connector.
void TfrmSensor::ShowSensorName(int cn) {
  // cn indexes ConnMode and ConnName directly, so callers pass a valid connector index, never -1.
  const bool hidden = CurPage >= kTimerPage && ConnMode[cn] == kModePing;
  lblSensSym->SetName(hidden ? QString() : ConnName[cn]);
}

void TfrmSensor::SetIdButton(QToolButton* button, int& tag, int id) {
  // The tag is what OK stores and the caption only shows it, so both are set together here.
  tag = id;
  button->setText(IdCaption(id));
}

int TfrmSensor::Op() const {
  // Reads the comparison back from the caption. Any text other than entries 1 and 2 counts as 0,
  // so the three texts in CmpOpText have to differ from each other.
  const QString caption = btnIsUpper->text();
  if (caption == CommonText::CmpOpText[1]) return 1;
  if (caption == CommonText::CmpOpText[2]) return 2;
  return 0;
}

// --- Showing --------------------------------------------------------------------------------

void TfrmSensor::FormShow() {
  lblSensSym->show();
  lblSensSym->SetName(QString());
  lblVarSym->show();
  lblVarSym->SetName(QString());
  // Names and id buttons of the block shown before are removed first, since the branches below
  // fill them only for some command numbers.
  btnID1->hide();
  btnID2->hide();
  // Has to come before the block is decoded into the controls, because rebuilding the lists drops
  // their selection.
  UpdateVarList();

  const TEditBuf& b = EditBuf;
  const TSensorFields f = DecodeSensor(ValuesOf(b));
  int op = f.comparison;
  // Keeps a damaged comparison from indexing CmpOpText outside its three entries.
  if (op < 0 || op > 2) op = 0;
  if (b.cno == kCondSensor) {
    // A value of 0 opens the track bar at 30. The bar is set before cmbVar because a change of its
    // value runs UpdateLevelText, which selects item 0 and would undo the operand chosen below.
    SetTrackPosition(tBar, f.value == 0 ? 30 : f.value);
    pnlSensor->setTitle(Msg(kMsgSensor));
    btnSensor->setIcon(GlyphFor(GlyphId::Sensor, kGlyphSize));
    // A negative connector is taken as CN1, since the number is used as an array index just below.
    const int cn = std::max(0, f.connector);
    cmbSens->setCurrentIndex(cn);
    ShowSensorName(cn);
    btnIsUpper->move(cmbSens->geometry().right() + 1 + 8, btnIsUpper->y());
    cmbVar->move(btnIsUpper->geometry().right() + 1 + 8, cmbVar->y());
    SelectItemOrFirst(cmbVar, f.operand);
    if (IdsApply()) {
      SetIdButton(btnID1, btnID1Tag, f.board);
      SetIdButton(btnID2, btnID2Tag, f.operandBoard);
      // Only the left id button is shown here; UpdateValuePanel decides about the right one, which
      // appears only when the operand is not the threshold.
      btnID1->setVisible(CurPage < kTimerPage);
    }
    UpdateValuePanel();
  } else if (b.cno == kCondSensorOld) {
    UpdateTouchGlyph();  // the touch choice of the last use, shown as it stands
  }

  FitWidth();
  btnIsUpper->setText(CommonText::CmpOpText[op]);
  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(b.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

// --- Changes --------------------------------------------------------------------------------

void TfrmSensor::tBarChange() { UpdateLevelText(); }

void TfrmSensor::StepClick(int step) {
  // The slider's range limits the result: a step of 10 from 95 ends at 100.
  SetTrackPosition(tBar, tBar->value() + step);
  if (step != -10) btnOk->setFocus();
}

void TfrmSensor::cmbSensCloseUp() {
  const int cn = cmbSens->currentIndex();
  if (EditBuf.cno == kCondSensor && cn >= 0 && cn < kConnCount) {
    // Another connector's name: the comment goes, so that OK names the block after it.
    if (lblSensSym->text() != ConnName[cn]) edtCmt->clear();
    // The label still holds the former connector's name up to this point, which the comparison
    // above needs.
    ShowSensorName(cn);
    // The new connector may have another mode, so the unit of a threshold has to be worked out
    // again.
    UpdateValuePanel();
  }
  btnOk->setFocus();
}

void TfrmSensor::cmbVarCloseUp() {
  UpdateValuePanel();
  btnOk->setFocus();
}

// Goes round the three comparisons 0, 1, 2 and back to 0. The new caption is itself the stored
// state that Op reads.
void TfrmSensor::btnIsUpperClick() { btnIsUpper->setText(CommonText::CmpOpText[(Op() + 1) % 3]); }

void TfrmSensor::btnSensorClick() {
  if (EditBuf.cno != kCondSensorOld) return;
  btnSensorTag = (btnSensorTag + 1) % 3;
  UpdateTouchGlyph();
}

void TfrmSensor::btnIDClick(int button) {
  // popup returns at once and the choice arrives later in IO01Click, so the tag has to remember
  // which side it is for.
  ppIdMenuTag = button;
  QToolButton* b = button == 1 ? btnID1 : btnID2;
  ppIdMenu->popup(b->mapToGlobal(QPoint(16, b->height() + 16)));
}

void TfrmSensor::IO01Click(int id) {
  if (ppIdMenuTag == 1)
    SetIdButton(btnID1, btnID1Tag, id);
  else if (ppIdMenuTag == 2)
    SetIdButton(btnID2, btnID2Tag, id);
}

// --- Buttons --------------------------------------------------------------------------------

void TfrmSensor::btnOkClick() {
  TEditBuf& b = EditBuf;
  const int op = Op();
  // Cleared for every command number, so board ids of an earlier state cannot remain where a
  // branch below sets none.
  b.val3 = 0;
  switch (b.cno) {
    // These older numbers name neither connector nor boards, so those fields are left at their
    // defaults.
    case 11:
    case 12:
      StoreValues(b, EncodeSensor({.value = tBar->value(), .operand = cmbVar->currentIndex(), .comparison = op}));
      break;
    case kCondSensorOld:
      b.val1 = 0;
      b.val2 = btnSensorTag;
      break;
    case kCondSensor: {
      TSensorFields f;
      f.value = tBar->value();
      f.operand = cmbVar->currentIndex();
      f.connector = cmbSens->currentIndex();
      f.comparison = op;
      // Otherwise both boards keep the default of TSensorFields, whatever the tags still hold from
      // an earlier block.
      if (IdsApply()) {
        f.board = btnID1Tag;
        f.operandBoard = f.operand == 0 ? 0 : btnID2Tag;  // a threshold lives on no board
      }
      StoreValues(b, EncodeSensor(f));
      const int cn = f.connector;
      // An empty comment is replaced by the connector's name. This works together with
      // cmbSensCloseUp, which empties the comment when a connector with another name is chosen.
      if (edtCmt->text().isEmpty() && CurPage < kTimerPage) edtCmt->setText(ConnName[cn]);
      break;
    }
    default: break;
  }
  // Read from the edit only now, because the branch above may just have filled it.
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmSensor::btnCancelClick() { done(mrCancel); }
