/*
 * Lets the user pick one of four LEDs and an on/off state, and stores the choice in the shared
 * EditBuf. The constructor builds the controls once; showEvent then runs FormShow, which loads
 * EditBuf into btnIconTag and the radio buttons. Those hold the working state, and UpdateLedView
 * redraws the name and icon from them after a change. Only btnOkClick writes to EditBuf, so Cancel
 * leaves it as it was.
 */
#include "blocks/V_Led.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "blocks/DialogKit.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

TfrmLed* frmLed = nullptr;

namespace {
constexpr int kLastLed = 3;
}

TfrmLed::TfrmLed(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmLed"));
  pnlBase->resize(340, 148);
  pnlLed = new QGroupBox(pnlBase);
  pnlLed->setObjectName(QStringLiteral("pnlLed"));
  pnlLed->setGeometry(8, 4, 232, 100);

  btnIcon = NewGlyphButton(pnlLed, "btnIcon", QRect(8, 28, 62, 42));
  connect(btnIcon, &QToolButton::clicked, this, &TfrmLed::btnIconClick);

  pnlLedName = new QLabel(pnlLed);
  pnlLedName->setObjectName(QStringLiteral("pnlLedName"));
  pnlLedName->setAlignment(Qt::AlignCenter);
  pnlLedName->setAutoFillBackground(true);
  QFont bold = pnlLedName->font();
  bold.setBold(true);
  pnlLedName->setFont(bold);
  pnlLedName->setGeometry(78, 38, 64, 24);

  rbOn = new QRadioButton(QStringLiteral("on"), pnlLed);
  rbOn->setObjectName(QStringLiteral("rbOn"));
  rbOn->setGeometry(152, 28, 72, 24);
  rbOff = new QRadioButton(QStringLiteral("off"), pnlLed);
  rbOff->setObjectName(QStringLiteral("rbOff"));
  rbOff->setGeometry(152, 56, 72, 24);
  // QRadioButton emits clicked for a user's action but not for setChecked, so FormShow has to call
  // UpdateLedView itself.
  connect(rbOn, &QRadioButton::clicked, this, &TfrmLed::UpdateLedView);
  connect(rbOff, &QRadioButton::clicked, this, &TfrmLed::UpdateLedView);

  btnOk->setGeometry(248, 12, 84, 30);
  btnCancel->setGeometry(248, 48, 84, 30);
  connect(btnOk, &QPushButton::clicked, this, &TfrmLed::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmLed::btnCancelClick);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 116);
  edtCmt->setGeometry(0, 112, 100, 26);
  FitToBase();
}

TfrmLed::~TfrmLed() {
  // A pointer to another instance is left alone; one to this dialog must not outlive it.
  if (frmLed == this) frmLed = nullptr;
}

void TfrmLed::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

void TfrmLed::UpdateLedView() {
  const int led = btnIconTag;
  const bool green = led == 0;
  pnlLedName->setText(green ? QStringLiteral("Green") : QStringLiteral("Red%1").arg(led));
  const QColor colour = green ? QColor(0, 255, 0) : QColor(255, 0, 0);
  pnlLedName->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; }").arg(colour.name()));
  const bool on = rbOn->isChecked();
  const GlyphId glyph = green ? (on ? GlyphId::GLedOn : GlyphId::GLedOff) : (on ? GlyphId::RLedOn : GlyphId::RLedOff);
  btnIcon->setIcon(QIcon(GlyphFor(glyph, kPaletteGlyphSize)));
  btnIcon->setProperty("glyph", static_cast<int>(glyph));
}

void TfrmLed::FormShow() {
  // A value from a file outside 0..3 shows as red LED 1, as the opener's default.
  btnIconTag = (EditBuf.val1 >= 0 && EditBuf.val1 <= kLastLed) ? EditBuf.val1 : 1;
  (EditBuf.val2 != 0 ? rbOn : rbOff)->setChecked(true);
  UpdateLedView();
  pnlLed->setTitle(Msg(kMsgLedControl));
  lblCmt->setText(Msg(kMsgComment));
  edtCmt->setText(EditBuf.cmt);
  PlaceCommentBox(lblCmt, edtCmt);
  btnOk->setFocus();
}

void TfrmLed::btnIconClick() {
  // Steps 0, 1, 2, 3 and back to 0; the on/off choice stays as it is.
  btnIconTag = btnIconTag >= kLastLed ? 0 : btnIconTag + 1;
  UpdateLedView();
}

void TfrmLed::btnOkClick() {
  const int led = btnIconTag;
  const bool on = rbOn->isChecked();
  // Each colour has an off/on pair of command numbers: green off is kLedGreenOff + 0, green on +
  // 1, red off + 2, red on + 3. Red 2 switched on adds 2 * 1 + 1 = 3, the same as red 1 or 3, so
  // val1 has to carry which red it is.
  EditBuf.cno = kLedGreenOff + 2 * (led != 0 ? 1 : 0) + (on ? 1 : 0);
  // An sno below kLedGreenOff is kept; from there up it follows the new colour and state.
  if (EditBuf.sno >= kLedGreenOff) EditBuf.sno = EditBuf.cno;
  EditBuf.val1 = led;
  EditBuf.val2 = on ? 1 : 0;
  EditBuf.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmLed::btnCancelClick() { done(mrCancel); }
