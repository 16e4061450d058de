/*
 * Edits a camera test: a colour signature combined with a check of picture cells, of object size,
 * or of both. FormShow decodes EditBuf into the controls, PixyPos and the tag fields; btnOkClick
 * gathers the same state and encodes it back. In between, the signature list and the two check
 * boxes all lead to LayOut, which picks one of three window layouts and keeps at least one check
 * on for a signature. The width and height limits change through SetLimits, which keeps them in
 * range and the preview current.
 */
#include "blocks/V_Pixy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>

#include "blocks/DialogKit.h"
#include "platform/Forms.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmPixy* frmPixy = nullptr;

namespace {

constexpr int kOkWidth = 72;
constexpr int kSignatures = 7;
constexpr QSize kGlyphSize{64, 28};
constexpr QSize kPictureSize{240, 150};  // stands for the camera's 320 x 200
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// Base panel sizes of the three layouts.
constexpr QSize kGetPixySize{300, 120};
constexpr QSize kPositionSize{360, 332};
constexpr QSize kSizeTestSize{410, 370};

// Sets only the palette's Window colour, which a child widget fills in only with
// autoFillBackground on; the picture, cells and preview turn it on for that reason.
void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
}

}  // namespace

TfrmPixy::TfrmPixy(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmPixy"));
  pnlPixy = new QGroupBox(QStringLiteral("Pixy Cam."), pnlBase);
  pnlPixy->move(8, 6);

  btnIcon = new QToolButton(pnlPixy);
  btnIcon->setGeometry(8, 22, 76, 40);
  btnIcon->setIconSize(kGlyphSize);
  btnIcon->setAutoRaise(true);
  btnIcon->setIcon(GlyphFor(GlyphId::Pixy, kGlyphSize));
  lblSigNo = new QLabel(QStringLiteral("Sig-Number"), pnlPixy);
  lblSigNo->setGeometry(92, 16, 92, 18);
  cmbSigNo = new QComboBox(pnlPixy);
  cmbSigNo->setGeometry(92, 34, 92, 26);
  cmbSigNo->addItem(QStringLiteral("Get Pixy"));
  for (int sig = 1; sig <= kSignatures; ++sig) cmbSigNo->addItem(QStringLiteral("Sig%1").arg(sig));

  ckPosition = new QCheckBox(QStringLiteral("Position Check"), pnlPixy);
  ckPosition->move(8, 68);
  ckPosition->adjustSize();
  ckSize = new QCheckBox(QStringLiteral("Size Check"), pnlPixy);
  ckSize->move(136, 68);
  ckSize->adjustSize();

  pnlPosBase = new QFrame(pnlPixy);
  pnlPosBase->setGeometry(QRect(QPoint(8, 96), kPictureSize));
  pnlPosBase->setAutoFillBackground(true);
  SetBackground(pnlPosBase, Qt::black);
  for (int i = 0; i < 9; ++i) {
    QLabel* cell = new QLabel(QString::number(i + 1), pnlPosBase);
    cell->setObjectName(QStringLiteral("pnlPos%1").arg(i + 1));
    // Cells have a pitch of 80 x 50 and a size of 75 x 45. Index 5 is column 2, row 1, so it sits
    // at x 3 + 160 = 163, y 3 + 50 = 53.
    cell->setGeometry(3 + (i % 3) * 80, 3 + (i / 3) * 50, 75, 45);
    cell->setAlignment(Qt::AlignCenter);
    cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
    cell->setAutoFillBackground(true);
    cell->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter watches the cells for mouse releases.
    cell->installEventFilter(this);
    pnlPos[i] = cell;
  }
  pnlSize = new QLabel(QStringLiteral("[x]"), pnlPosBase);
  pnlSize->setAlignment(Qt::AlignCenter);
  pnlSize->setFrameStyle(QFrame::Box);
  pnlSize->setAutoFillBackground(true);
  SetBackground(pnlSize, QColor(0xC0, 0xC0, 0xC0));

  auto limitPanel = [this](int y, const QString& tip) {
    QLabel* panel = new QLabel(pnlPixy);
    panel->setGeometry(256, y, 48, 22);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setToolTip(tip);
    return panel;
  };
  auto stepButton = [this](const char* caption, int x, int y, void (TfrmPixy::*handler)()) {
    QPushButton* b = new QPushButton(QString::fromLatin1(caption), pnlPixy);
    b->setAutoDefault(false);
    b->setGeometry(x, y, 23, 22);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  pnlXsize = limitPanel(96, QStringLiteral("w"));
  btnXdn = stepButton("-", 256, 120, &TfrmPixy::btnXdnClick);
  btnXup = stepButton("+", 281, 120, &TfrmPixy::btnXupClick);
  pnlYsize = limitPanel(152, QStringLiteral("h"));
  btnYdn = stepButton("-", 256, 176, &TfrmPixy::btnYdnClick);
  btnYup = stepButton("+", 281, 176, &TfrmPixy::btnYupClick);

  pnlLimit = new QLabel(pnlPixy);
  pnlLimit->setGeometry(8, 252, kPictureSize.width(), 30);
  pnlLimit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlLimit->setIndent(6);
  btnLimit = new QPushButton(pnlLimit);
  btnLimit->setAutoDefault(false);
  btnLimit->setGeometry(pnlLimit->width() - 44, 3, 40, 24);

  btnOk->resize(kOkWidth, 28);
  btnCancel->resize(kOkWidth, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  edtCmt->resize(100, 24);

  connect(btnIcon, &QToolButton::clicked, this, &TfrmPixy::btnIconClick);
  connect(cmbSigNo, &QComboBox::activated, this, &TfrmPixy::cmbSigNoCloseUp);
  // Unlike clicked, toggled also fires when code changes the box, so FormShow and LayOut block
  // signals around their own setChecked calls.
  connect(ckPosition, &QCheckBox::toggled, this, &TfrmPixy::ckPositionClick);
  connect(ckSize, &QCheckBox::toggled, this, &TfrmPixy::ckSizeClick);
  connect(btnLimit, &QPushButton::clicked, this, &TfrmPixy::btnLimitClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmPixy::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPixy::btnCancelClick);

  // FormCreate
  SetLimits(50, 50);
  ShowLimitDirection();
  SetBaseSize(kPositionSize.width(), kPositionSize.height());
  FitToBase();
}

TfrmPixy::~TfrmPixy() {
  if (frmPixy == this) frmPixy = nullptr;
}

void TfrmPixy::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimised window is restored;
  // reloading then would discard the user's unsaved changes.
  if (!event->spontaneous()) FormShow();
}

bool TfrmPixy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < 9; ++i)
      if (watched == pnlPos[i]) {
        pnlPos1Click(i);
        return true;
      }
  }
  return TCommandDialog::eventFilter(watched, event);
}

// --- Limits, cells and layout ---------------------------------------------------------------

void TfrmPixy::SetLimits(int width, int height) {
  // Values outside 10..310 and 10..190 are pulled to the nearest end, so the step buttons need no
  // checks of their own: 10 - 10 gives 0 and is stored as 10. At the maximum the preview is 232 x
  // 142 and still fits the 240 x 150 picture.
  pnlXsizeTag = std::clamp(width, 10, 310);
  pnlYsizeTag = std::clamp(height, 10, 190);
  pnlXsize->setText(QString::number(pnlXsizeTag));
  pnlYsize->setText(QString::number(pnlYsizeTag));
  ShowSizePreview();
}

// The limit drawn to the picture's scale, centred on the middle cell.
void TfrmPixy::ShowSizePreview() {
  // Both axes scale by 0.75 and round down: limits of 50 x 50 give 37 x 37. The middle cell starts
  // at 83, 53 and measures 75 x 45, so half the size difference shifts the corner: x 83 + 19 =
  // 102, y 53 + 4 = 57. A preview larger than the cell moves left and up instead.
  const int width = pnlXsizeTag * kPictureSize.width() / 320;
  const int height = pnlYsizeTag * kPictureSize.height() / 200;
  pnlSize->setGeometry(83 - (width - 75) / 2, 53 - (height - 45) / 2, width, height);
  pnlSize->raise();
  pnlLimit->setText(QStringLiteral("w:%1 x h:%2  ").arg(pnlXsizeTag).arg(pnlYsizeTag));
}

void TfrmPixy::PaintCells() {
  const QColor face = palette().color(QPalette::Button);
  // A chosen cell shows green only while the position check is on; PixyPos keeps its values when
  // the check is off.
  for (int i = 0; i < 9; ++i) SetBackground(pnlPos[i], ckPosition->isChecked() && PixyPos[i] ? kMoneyGreen : face);
}

void TfrmPixy::ShowLimitDirection() { btnLimit->setText(CommonText::CmpOpText[btnLimitTag == 1 ? 1 : 0]); }

void TfrmPixy::SetBaseSize(int width, int height) {
  pnlBase->resize(width, height);
  // OK has to move first, because the group box takes its width from it: for a width of 360, OK
  // lands at 360 - 12 - 72 = 276 and the group becomes 276 - 8 - 8 = 260 wide.
  btnOk->move(width - 12 - kOkWidth, 12);
  btnCancel->move(width - 12 - kOkWidth, 46);
  pnlPixy->resize(btnOk->x() - 8 - pnlPixy->x(), height - pnlPixy->y() - 40);
  lblCmt->move(12, height - 32 + 4);
  edtCmt->move(edtCmt->x(), height - 32);
  PlaceCommentBox(lblCmt, edtCmt);
  setFixedSize(width + 4, height + 4);
}

void TfrmPixy::LayOut() {
  QWidget* const sizeControls[] = {pnlXsize, btnXdn, btnXup, pnlYsize, btnYdn, btnYup, pnlLimit, pnlSize};
  // Item 0 is "Get Pixy", which has nothing to check, so the group box keeps only the icon and the
  // list.
  if (cmbSigNo->currentIndex() <= 0) {
    SetBaseSize(kGetPixySize.width(), kGetPixySize.height());
    for (QWidget* w : {static_cast<QWidget*>(lblSigNo), static_cast<QWidget*>(pnlPosBase),
                       static_cast<QWidget*>(ckPosition), static_cast<QWidget*>(ckSize)})
      w->hide();
    for (QWidget* w : sizeControls) w->hide();
    return;
  }
  for (QWidget* w : {static_cast<QWidget*>(lblSigNo), static_cast<QWidget*>(ckPosition),
                     static_cast<QWidget*>(ckSize), static_cast<QWidget*>(pnlPosBase)})
    w->show();
  // Clearing the last check turns Position Check back on. Unblocked, that would emit toggled and
  // enter LayOut a second time from within itself.
  if (!ckPosition->isChecked() && !ckSize->isChecked()) {
    const QSignalBlocker block(ckPosition);  // a test of some kind stays
    ckPosition->setChecked(true);
  }
  PaintCells();
  if (!ckSize->isChecked()) {
    SetBaseSize(kPositionSize.width(), kPositionSize.height());
    for (QWidget* w : sizeControls) w->hide();
  } else {
    SetBaseSize(kSizeTestSize.width(), kSizeTestSize.height());
    for (QWidget* w : sizeControls) w->show();
    ShowSizePreview();
  }
}

// --- Showing --------------------------------------------------------------------------------

void TfrmPixy::FormShow() {
  const TEditBuf& b = EditBuf;
  const TCameraFields f = DecodeCamera(ValuesOf(b));

  // Item n is signature n, because "Get Pixy" fills item 0.
  SelectItemOrFirst(cmbSigNo, f.signature);
  {
    // Each change of a box would otherwise run LayOut while the limits and direction still belong
    // to the previous block.
    const QSignalBlocker blockPosition(ckPosition);
    const QSignalBlocker blockSize(ckSize);
    ckPosition->setChecked(f.position);
    if (f.position)
      for (int i = 0; i < kCameraCells; ++i) PixyPos[i] = (f.cells >> i) & 1;
    ckSize->setChecked(f.sizeTest == kCameraSmaller || f.sizeTest == kCameraLarger);
  }
  btnLimitTag = f.sizeTest == kCameraLarger ? 1 : 0;
  ShowLimitDirection();

  SetLimits(f.width, f.height);
  PaintCells();
  // Comes after the boxes are loaded because it reads them, and it turns Position Check on if a
  // block with a signature has neither test.
  LayOut();

  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(b.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

// --- Changes --------------------------------------------------------------------------------

void TfrmPixy::btnIconClick() {
  const int sig = cmbSigNo->currentIndex();
  if (sig <= 0) return;  // nothing to step on "Get Pixy"
  // Wraps from 7 to 1 and so skips "Get Pixy". setCurrentIndex does not emit activated, and LayOut
  // is not needed here, since the layout does not depend on which signature is chosen.
  cmbSigNo->setCurrentIndex(sig >= kSignatures ? 1 : sig + 1);
}

void TfrmPixy::cmbSigNoCloseUp() { LayOut(); }
void TfrmPixy::ckPositionClick() { LayOut(); }
void TfrmPixy::ckSizeClick() { LayOut(); }

void TfrmPixy::pnlPos1Click(int cell) {
  if (cell < 0 || cell >= 9) return;
  PixyPos[cell] = !PixyPos[cell];
  PaintCells();
}

void TfrmPixy::btnXdnClick() { SetLimits(pnlXsizeTag - 10, pnlYsizeTag); }
void TfrmPixy::btnXupClick() { SetLimits(pnlXsizeTag + 10, pnlYsizeTag); }
void TfrmPixy::btnYdnClick() { SetLimits(pnlXsizeTag, pnlYsizeTag - 10); }
void TfrmPixy::btnYupClick() { SetLimits(pnlXsizeTag, pnlYsizeTag + 10); }

void TfrmPixy::btnLimitClick() {
  btnLimitTag = btnLimitTag == 1 ? 0 : 1;
  ShowLimitDirection();
}

// --- Buttons --------------------------------------------------------------------------------

int TfrmPixy::Cells() const {
  // Packs PixyPos the way FormShow unpacks it: cells 1 and 5 set bits 0 and 4, giving 1 + 16 = 17.
  int cells = 0;
  for (int i = 0; i < kCameraCells; ++i)
    if (PixyPos[i]) cells |= 1 << i;
  return cells;
}

void TfrmPixy::btnOkClick() {
  TEditBuf& b = EditBuf;
  TCameraFields f;
  // currentIndex is -1 when nothing is selected; that counts as item 0, "Get Pixy".
  f.signature = std::max(0, cmbSigNo->currentIndex());
  f.position = ckPosition->isChecked();
  f.cells = f.position ? Cells() : 0;
  f.sizeTest = !ckSize->isChecked() ? kCameraNoSize : btnLimitTag == 1 ? kCameraLarger : kCameraSmaller;
  f.width = pnlXsizeTag;
  f.height = pnlYsizeTag;
  StoreValues(b, EncodeCamera(f));
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmPixy::btnCancelClick() { done(mrCancel); }
