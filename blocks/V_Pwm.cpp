/*
 * Edits several PWM outputs side by side, one column each, where an output is left unchanged, set
 * to a percentage or set from a variable. CreateColumn fills the control arrays, FormShow decodes
 * EditBuf and hands each output's code to ShowCode, and Code reads a column back for btnOkClick.
 * In a column, item 0 of the list stands for the track bar's percentage and items 1 to 26 for A to
 * Z, so the list decides which source counts. Methods take the output number n from 1, while the
 * arrays are indexed by n - 1.
 */
#include "blocks/V_Pwm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>

#include "blocks/DialogKit.h"
#include "platform/Forms.h"
#include "core/Globals.h"

TfrmPwm* frmPwm = nullptr;

namespace {

constexpr int kColumnWidth = 96;
constexpr int kColumnGap = 4;
constexpr int kVariables = 26;

// Pads the number to four characters, so 5 becomes three spaces and "5%".
QString PercentText(int value) { return QString::asprintf("%4d%%", value); }

QString Numbered(const char* name, int n) { return QString::fromLatin1(name) + QString::number(n); }

}  // namespace

TfrmPwm::TfrmPwm(QWidget* owner) : TCommandDialog(owner) {
  setObjectName(QStringLiteral("frmPwm"));
  // The columns come first: the buttons and the panel width below are measured from the last group
  // box.
  for (int n = 1; n <= kPwmOutputs; ++n) CreateColumn(n);

  // QRect::right() is the last pixel inside the rectangle, hence the + 1 for the true edge.
  const int right = GroupBox[kPwmOutputs - 1]->geometry().right() + 1;
  btnCancel->setGeometry(right - 80, 318, 80, 28);
  btnOk->setGeometry(btnCancel->x() - 6 - 80, 318, 80, 28);
  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 324);
  edtCmt->setGeometry(0, 320, 100, 24);
  connect(btnOk, &QPushButton::clicked, this, &TfrmPwm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPwm::btnCancelClick);
  connect(cmbSpeed[0], &QComboBox::activated, this, &TfrmPwm::cmbSpeed1CloseUp);

  // FormCreate
  pnlBase->resize(right + 12, 356);
  FitToBase();
  for (int i = 0; i < kPwmOutputs; ++i) {
    cmbSpeed[i]->clear();
    cmbSpeed[i]->addItem(QStringLiteral("50%"));
    for (int k = 0; k < kVariables; ++k) cmbSpeed[i]->addItem(QString(QChar('A' + k)));
    cmbSpeed[i]->setCurrentIndex(0);
  }
}

TfrmPwm::~TfrmPwm() {
  if (frmPwm == this) frmPwm = nullptr;
}

void TfrmPwm::CreateColumn(int n) {
  const int i = n - 1;
  QGroupBox* group = new QGroupBox(QStringLiteral("PWM OUT %1").arg(n), pnlBase);
  group->setObjectName(Numbered("GroupBox", n));
  group->setGeometry(8 + i * (kColumnWidth + kColumnGap), 6, kColumnWidth, 300);

  QCheckBox* modify = new QCheckBox(QStringLiteral("Modify"), group);
  modify->setObjectName(Numbered("ckModify", n));
  modify->setGeometry(8, 22, kColumnWidth - 12, 22);

  QFrame* panel = new QFrame(group);
  panel->setObjectName(Numbered("pnlCont", n));
  panel->setGeometry(4, 48, kColumnWidth - 8, 248);

  QComboBox* list = new QComboBox(panel);
  list->setObjectName(Numbered("cmbSpeed", n));
  list->setGeometry(2, 0, kColumnWidth - 12, 26);

  QSlider* bar = NewValueTrackBar(panel, Numbered("tBar", n), 0, 100, 20, 10);
  bar->setGeometry(2, 32, 36, 180);

  auto step = [this, panel, n](const char* name, const char* caption, int y, int by) {
    QPushButton* b = new QPushButton(QString::fromLatin1(caption), panel);
    b->setObjectName(Numbered(name, n));
    b->setAutoDefault(false);
    b->setGeometry(42, y, 42, 24);
    // n and by are captured by value, because both are gone by the time the button is clicked.
    connect(b, &QPushButton::clicked, this, [this, n, by] { StepClick(n, by); });
    return b;
  };
  btnUp10[i] = step("btnUp10", "+10", 32, 10);
  btnUp1[i] = step("btnUp1", "+1", 60, 1);
  btnDown1[i] = step("btnDown1", "-1", 160, -1);
  btnDown10[i] = step("btnDown10", "-10", 188, -10);

  QCheckBox* rev = new QCheckBox(QStringLiteral("Rev/Brk"), panel);
  rev->setObjectName(Numbered("ckRev", n));
  rev->setGeometry(2, 220, kColumnWidth - 12, 22);

  GroupBox[i] = group;
  ckModify[i] = modify;
  pnlCont[i] = panel;
  cmbSpeed[i] = list;
  tBar[i] = bar;
  ckRev[i] = rev;
  // Both handlers go through the arrays, so the entries above have to be filled before a signal
  // can arrive.
  connect(modify, &QCheckBox::toggled, this, [this, n] { ckModify1Click(n); });
  connect(bar, &QSlider::valueChanged, this, [this, n] { tBar1Change(n); });
}

void TfrmPwm::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // Only a show made by the program loads EditBuf; a restore by the window system keeps what the
  // user has entered.
  if (!event->spontaneous()) FormShow();
}

// --- Showing --------------------------------------------------------------------------------

void TfrmPwm::FormShow() {
  lblCmt->setText(Msg(kMsgComment));
  pnlBase->resize(GroupBox[kPwmOutputs - 1]->geometry().right() + 1 + 12, pnlBase->height());
  FitToBase();

  const TPwmFields f = DecodePwm(ValuesOf(EditBuf));
  for (int n = 1; n <= kPwmOutputs; ++n) ShowCode(n, f.code[n - 1]);

  // The comment box ends 4 pixels before OK.
  edtCmt->setText(EditBuf.cmt);
  lblCmt->adjustSize();
  const int left = lblCmt->geometry().right() + 1 + 4;
  edtCmt->setGeometry(left, edtCmt->y(), btnOk->x() - 4 - left, edtCmt->height());
  btnOk->setFocus();
}

void TfrmPwm::ShowCode(int n, int code) {
  const int i = n - 1;
  TPwmOutput o = DecodePwmOutput(code);
  // A variable code past Z (a damaged file) names no variable: the output
  // opens as a missing value, 0 %.
  if (o.source == kPwmVariable && o.value >= kVariables) o = {kPwmDuty, false, 0};
  ckModify[i]->setChecked(o.source != kPwmUnchanged);
  ckRev[i]->setChecked(o.reversed);
  if (o.source == kPwmDuty)
    ShowValue(n, o.value);
  else if (o.source == kPwmVariable)
    SelectItemOrFirst(cmbSpeed[i], o.value + 1);
  // toggled fires only on a change, so if the box already had this state, ckModify1Click has not
  // run and the panel is set here.
  pnlCont[i]->setVisible(ckModify[i]->isChecked());
}

// The track bar takes the value (clamped to 0..100) and item 0 shows it.
void TfrmPwm::ShowValue(int n, int value) { SetTrackPosition(tBar[n - 1], value); }

// --- Changes --------------------------------------------------------------------------------

void TfrmPwm::tBar1Change(int n) {
  const int i = n - 1;
  // Moving the bar also gives up a chosen variable: with item 0 selected, Code reads the
  // percentage.
  cmbSpeed[i]->setItemText(0, PercentText(tBar[i]->value()));
  cmbSpeed[i]->setCurrentIndex(0);
}

void TfrmPwm::StepClick(int n, int step) {
  QSlider* bar = tBar[n - 1];
  // The sum may leave 0..100, as 95 + 10 = 105 does; ShowValue brings it to 100. Focus then goes
  // to the bar, so the arrow keys continue from there.
  ShowValue(n, bar->value() + step);
  bar->setFocus();
}

void TfrmPwm::ckModify1Click(int n) { pnlCont[n - 1]->setVisible(ckModify[n - 1]->isChecked()); }

void TfrmPwm::cmbSpeed1CloseUp() { btnOk->setFocus(); }

// --- Buttons --------------------------------------------------------------------------------

int TfrmPwm::Code(int n) const {
  // With Modify off the rest of the column is ignored and a default output is encoded. The
  // percentage comes from the bar, not from the text of item 0. Variables count from 0, so item 3,
  // C, is encoded as 2, matching the + 1 in ShowCode.
  const int i = n - 1;
  if (!ckModify[i]->isChecked()) return EncodePwmOutput({});
  const bool reversed = ckRev[i]->isChecked();
  const int item = cmbSpeed[i]->currentIndex();
  if (item <= 0) return EncodePwmOutput({kPwmDuty, reversed, tBar[i]->value()});
  return EncodePwmOutput({kPwmVariable, reversed, item - 1});
}

void TfrmPwm::btnOkClick() {
  TEditBuf& b = EditBuf;
  TPwmFields f;
  for (int n = 1; n <= kPwmOutputs; ++n) f.code[n - 1] = Code(n);
  StoreValues(b, EncodePwm(f));
  // The command number is taken over from sno, whatever cno held before.
  b.cno = b.sno;
  b.cmt = edtCmt->text();
  done(mrOk);
}

void TfrmPwm::btnCancelClick() { done(mrCancel); }
