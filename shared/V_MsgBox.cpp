/*
 * Runs a Yes/No question with a three-way setting below it, using one window for two settings.
 * AskSettingsBox creates the window when there is none, sets its mode and runs it modally; each
 * show fills in the texts again and checks the radio button of the current value. Picking a radio
 * button only enables the update button, and a click on that button writes BuildJob or SetupDef.
 * The write does not depend on the answer: a setting stored before No stays stored.
 */
#include "shared/V_MsgBox.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "shared/MainFrame.h"
#include "platform/Forms.h"
#include "core/Globals.h"

TfrmMsgBox* frmMsgBox = nullptr;

namespace {
// Messages of each mode: label, group box, radio buttons 1..3.
struct ModeTexts {
  MessageNo label, group, radio[3];
};
// Indexed by MsgBoxMode, so the rows must keep the order kBuildJobMode (0), kSetupDefMode (1). A
// radio text's place in its row is the value that its button stores.
constexpr ModeTexts kModeTexts[2] = {
    {kMsgOverwriteAndBuild, kMsgSaveBeforeBuild, {kMsgBuildModeOverwrite, kMsgBuildModeAsk, kMsgBuildModeHistory}},
    {kMsgResetSetupOnNew, kMsgSetupOnNew, {kMsgSetupKeep, kMsgSetupReset, kMsgSetupAsk}}};
}  // namespace

TfrmMsgBox::TfrmMsgBox(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmMsgBox"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(520, 196);

  lblMsg = new QLabel(this);
  lblMsg->setGeometry(16, 12, 300, 64);
  lblMsg->setWordWrap(true);
  lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = lblMsg->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  lblMsg->setFont(bold);

  btnOk = new QPushButton(this);
  btnOk->setGeometry(328, 16, 86, 32);
  btnCancel = new QPushButton(this);
  btnCancel->setGeometry(420, 16, 86, 32);
  for (QPushButton* b : {btnOk, btnCancel}) b->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &TfrmMsgBox::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmMsgBox::btnCancelClick);

  pnlMsg = new QGroupBox(this);
  pnlMsg->setGeometry(16, 84, 490, 100);
  RadioButton1 = new QRadioButton(pnlMsg);
  RadioButton2 = new QRadioButton(pnlMsg);
  RadioButton3 = new QRadioButton(pnlMsg);
  int y = 22;
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
    r->setGeometry(14, y, 350, 22);
    y += 24;
    // Qt sends clicked for a user's click but not for setChecked, so filling the buttons in
    // FormShow does not count as a choice.
    connect(r, &QRadioButton::clicked, this, &TfrmMsgBox::RadioButton1Click);
  }
  btnUpdate = new QToolButton(pnlMsg);
  btnUpdate->setGeometry(376, 38, 100, 34);
  btnUpdate->setFocusPolicy(Qt::NoFocus);
  connect(btnUpdate, &QToolButton::clicked, this, &TfrmMsgBox::btnUpdateClick);
}

TfrmMsgBox::~TfrmMsgBox() {
  // Qt deletes the box together with its owner. Clearing the global here lets the next
  // AskSettingsBox create a new box instead of using a dangling pointer.
  if (frmMsgBox == this) frmMsgBox = nullptr;
}

void TfrmMsgBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs at each show and not once in the constructor, because the same box is shown again with
// another mode or after the setting has changed.
void TfrmMsgBox::FormShow() {
  setWindowTitle(Msg(kMsgConfirmation));
  btnUpdate->setText(Msg(kMsgSetAsDefault));
  btnOk->setText(Msg(kMsgYes));
  btnCancel->setText(Msg(kMsgNo));
  if (MsgBoxMode == kBuildJobMode || MsgBoxMode == kSetupDefMode) {
    const ModeTexts& texts = kModeTexts[MsgBoxMode];
    lblMsg->setText(Msg(texts.label));
    pnlMsg->setTitle(Msg(texts.group));
    QRadioButton* const radios[3] = {RadioButton1, RadioButton2, RadioButton3};
    // An exclusive group cannot show none checked: lift the rule while setting.
    const int value = MsgBoxMode == kBuildJobMode ? BuildJob : SetupDef;
    // Value 1 checks RadioButton2 alone; a value outside 0 to 2 leaves all three clear.
    for (int i = 0; i < 3; ++i) {
      radios[i]->setText(Msg(texts.radio[i]));
      radios[i]->setAutoExclusive(false);
      radios[i]->setChecked(i == value);
    }
    for (QRadioButton* r : radios) r->setAutoExclusive(true);
  }
  btnUpdate->setEnabled(false);
  btnOk->setFocus();
  // Centre minus half the box gives its top left corner: a free area of 1920 x 1040 at 0,0 has its
  // centre at 959,519, the 520 x 196 box has its own at 259,97, so the box goes to 700,422.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    MoveOnScreen(this, screen->availableGeometry().center() - rect().center());
}

void TfrmMsgBox::RadioButton1Click() { btnUpdate->setEnabled(true); }

// Stores the index of the checked radio button in the setting of the current mode. With none
// checked, chosen stays -1 and the setting keeps its value. The update button then stays off until
// the next pick.
void TfrmMsgBox::btnUpdateClick() {
  int chosen = -1;
  if (RadioButton1->isChecked()) chosen = 0;
  if (RadioButton2->isChecked()) chosen = 1;
  if (RadioButton3->isChecked()) chosen = 2;
  if (chosen >= 0) {
    if (MsgBoxMode == kBuildJobMode) BuildJob = chosen;
    if (MsgBoxMode == kSetupDefMode) SetupDef = chosen;
  }
  btnUpdate->setEnabled(false);
}

void TfrmMsgBox::btnOkClick() { done(mrOk); }
void TfrmMsgBox::btnCancelClick() { done(mrCancel); }
// Esc comes here too. The base class would end with 0, which is neither of the two answers that
// callers know.
void TfrmMsgBox::reject() { done(mrCancel); }

int AskSettingsBox(int mode) {
  if (!frmMsgBox) frmMsgBox = new TfrmMsgBox(MainFrame ? MainFrame->Window() : nullptr);
  // The mode must be in place before the box is shown, since showing it runs FormShow, which reads
  // it.
  frmMsgBox->MsgBoxMode = mode;
  return ShowModal(frmMsgBox);
}
