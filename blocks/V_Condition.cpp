/*
 * Lets the user pick one kind of condition from a column of buttons and returns it as a command
 * number in EditBuf.cno. The constructor builds the buttons from kButtons, which ties member, tag,
 * caption and glyph together. Each show runs FormShow, which asks Offered about each button,
 * stacks the offered ones without gaps and fits the panel to them. A click stores the button's tag
 * and ends the dialog with mrOk, while Cancel leaves EditBuf as it was.
 */
#include "blocks/V_Condition.h"

#include <QGroupBox>
#include <QPushButton>

#include "core/BlockCodecs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"

TfrmCondition* frmCondition = nullptr;

namespace {

constexpr int kButtonTop = 16;
constexpr int kButtonHeight = 32;
constexpr int kButtonStep = kButtonHeight + 4;
constexpr int kPanelWidth = 212;
constexpr int kCancelHeight = 25;

struct ConditionButton {
  QPushButton* TfrmCondition::*member;
  const char* name;
  int tag;      // command number the button stands for
  MessageNo message;  // caption
  GlyphId glyph;
};

// The order of the rows is the stacking order. Tags have to differ, because ButtonFor returns the
// first match and would never reach a second button with the same tag.
constexpr ConditionButton kButtons[] = {
    {&TfrmCondition::btnLoop, "btnLoop", kCondNone, kMsgLoopForever, GlyphId::Loop},
    {&TfrmCondition::btnLed, "btnLed", kLedGreenOff, kMsgLedState, GlyphId::Led},
    {&TfrmCondition::btnSensor, "btnSensor", kCondSensor, kMsgSensor, GlyphId::Sensor},
    {&TfrmCondition::btnTimer, "btnTimer", kTimer, kMsgTimer, GlyphId::Timer},
    {&TfrmCondition::btnVar, "btnVar", kVar, kMsgVariableCondition, GlyphId::Var},
    {&TfrmCondition::btnDir, "btnDir", kCondDirection, kMsgDirectionSensor, GlyphId::Dir},
    {&TfrmCondition::btnUss, "btnUss", kUss, kMsgUltrasonicDistance, GlyphId::Uss},
    {&TfrmCondition::btnPixy, "btnPixy", kCondCamera, kMsgCamera, GlyphId::Pixy},
    {&TfrmCondition::btnVXK5830, "btnVXK5830", kReceiver, kMsgReceiver, GlyphId::VXK5830},
    {&TfrmCondition::btnOut, "btnOut", kOut, kMsgOutputLevel, GlyphId::Out},
    {&TfrmCondition::btnCode, "btnCode", kCode, kMsgCCondition, GlyphId::Code},
};

int TagOf(const QPushButton* button) { return button->property("Tag").toInt(); }

// The sensors on the I2C bus are read by the master board from the main
// program only: not on a sub-I/O slave, not in the timer interrupt.
bool I2cSensorsAllowed() { return subIoId == 0 && CurPage < kTimerPage; }

}  // namespace

TfrmCondition::TfrmCondition(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmCondition"));
  pnlBase->resize(kPanelWidth, 225);
  btnOk->hide();  // a condition button closes the chooser
  pnlCondition = new QGroupBox(pnlBase);
  pnlCondition->setObjectName(QStringLiteral("pnlCondition"));
  for (const ConditionButton& b : kButtons) {
    auto* button = new QPushButton(pnlCondition);
    button->setObjectName(QLatin1String(b.name));
    button->setProperty("Tag", b.tag);
    button->setAutoDefault(false);
    button->setIcon(QIcon(GlyphFor(b.glyph, QSize(40, 24))));
    button->setIconSize(QSize(40, 24));
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    // All buttons start on the same spot; FormShow gives the offered ones their own height.
    button->setGeometry(10, kButtonTop, kPanelWidth - 36, kButtonHeight);
    this->*b.member = button;
    connect(button, &QPushButton::clicked, this, [this, button] { btnLoopClick(button); });
  }
  btnCancel->setText(QStringLiteral("Cancel"));
  connect(btnCancel, &QPushButton::clicked, this, &TfrmCondition::btnCancelClick);
  FitToBase();
}

TfrmCondition::~TfrmCondition() {
  if (frmCondition == this) frmCondition = nullptr;
}

QList<QPushButton*> TfrmCondition::ConditionButtons() const {
  QList<QPushButton*> list;
  for (const ConditionButton& b : kButtons) list.append(this->*b.member);
  return list;
}

QPushButton* TfrmCondition::ButtonFor(int cno) const {
  // kCondVarNamed has no row in kButtons and shares the button tagged kVar.
  if (cno == kCondVarNamed) cno = kVar;
  for (QPushButton* button : ConditionButtons())
    if (TagOf(button) == cno) return button;
  return nullptr;
}

void TfrmCondition::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  FormShow();
}

// LED, sensor, timer and variable have no test here and are offered whatever the set-up. Loop
// depends on the kind of block, and the rest on set-up flags, with I2cSensorsAllowed as a further
// condition for the direction, ultrasonic, camera and receiver buttons.
bool TfrmCondition::Offered(const QPushButton* button) const {
  const TSetupFlags& f = SetupFlags;
  if (button == btnLoop) return EditBuf.sno == kWhile;
  if (button == btnDir) return (f.useDir || f.useHmc || f.useBno) && I2cSensorsAllowed();
  if (button == btnUss) return f.useUss && I2cSensorsAllowed();
  if (button == btnPixy) return f.usePixy && I2cSensorsAllowed();
  if (button == btnVXK5830) return f.useVXK5830 && I2cSensorsAllowed();
  if (button == btnOut) return f.anyOut;
  if (button == btnCode) return f.adv;
  return true;
}

void TfrmCondition::FormShow() {
  pnlCondition->setTitle(Msg(kMsgConditionKind));
  int y = kButtonTop;
  for (const ConditionButton& b : kButtons) {
    QPushButton* button = this->*b.member;
    button->setText(Msg(b.message));
    const bool offered = Offered(button);
    button->setVisible(offered);
    if (offered) {
      button->move(button->x(), y);
      // Only an offered button moves y on, so hidden ones leave no gap: three offered buttons
      // stand at 16, 52 and 88, and y ends at 124.
      y += kButtonStep;
    }
  }
  btnCancel->resize(btnCancel->width(), kCancelHeight);
  // With y = 124 the panel is 25 + 124 + 40 = 189 high, which puts Cancel at 189 - 8 - 25 = 156
  // and makes the group box 148 high.
  pnlBase->resize(kPanelWidth, btnCancel->height() + y + 40);
  // The group box grows with the panel; Cancel keeps its distance from the
  // panel's bottom edge.
  btnCancel->setGeometry(pnlBase->width() - 8 - 90, pnlBase->height() - 8 - btnCancel->height(), 90,
                         btnCancel->height());
  pnlCondition->setGeometry(6, 4, pnlBase->width() - 12, btnCancel->y() - 4 - 4);
  FitToBase();
  // The stored kind may no longer be offered, so the focus goes to its button only if that one is
  // shown. isVisibleTo judges this relative to the dialog, whether or not the dialog itself is on
  // screen yet.
  if (QPushButton* focus = ButtonFor(EditBuf.cno); focus && focus->isVisibleTo(this))
    focus->setFocus();
  else
    pnlBase->setFocus();  // no condition button
}

void TfrmCondition::btnLoopClick(QPushButton* button) {
  // Only the command number changes; the other fields of EditBuf keep their values.
  EditBuf.cno = TagOf(button);
  done(mrOk);
}

void TfrmCondition::btnCancelClick() { done(mrCancel); }
