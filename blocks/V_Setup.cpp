/*
 * Edits the set-up of the board: mode and name of each connector, the optional devices and the
 * board's id in a sub-I/O chain. FormShow saves BoardSetup in kept_, decodes SetupRec into the
 * working set and lets ShowSetup copy that into the controls. The connector menu and some boxes
 * change the working set at once, while most options and the names typed in reach it only in
 * btnOkClick, which then encodes the record. Every way out passes through done, which puts kept_
 * back unless the result is mrOk. Many boxes have click rules that change other boxes, so the
 * order in which they are set matters.
 */
#include "blocks/V_Setup.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include "core/SetupCodec.h"
#include "blocks/SetupRules.h"
#include "core/DefaultSetup.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/MainFrame.h"
#include "shared/V_MsgBox.h"

TfrmSetup* frmSetup = nullptr;

namespace {

// Geometry of the form (pixels).
constexpr int kConnBoxWidth = 184;
constexpr int kConnBoxHeight = 54;
constexpr QPoint kIoGroupPos{8, 6};
constexpr QPoint kModePanelPos{8, 22};
constexpr int kRightColumn = 410;
constexpr int kOptionRow = 24;
constexpr int kSlaveIdCount = 9;  // I/O[0]:Master, I/O[1]..I/O[8]

void SetNameBoxColor(QLineEdit* box, const QColor& colour) {
  // Starts from the box's present palette, so only the background colour changes and text and
  // selection colours stay.
  QPalette p = box->palette();
  p.setColor(QPalette::Base, colour);
  box->setPalette(p);
}

}  // namespace

TfrmSetup::TfrmSetup(QWidget* owner) : TCommandDialog(owner) {
  // The set-up dialog keeps a title bar of its own.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(AppTitle + QStringLiteral(" Setup"));
  setObjectName(QStringLiteral("frmSetup"));

  CreateConnectors(pnlBase);
  CreateOptions(pnlBase);

  btnDef = new QPushButton(QStringLiteral("Default Setup"), pnlBase);
  btnDef->setAutoDefault(false);
  btnDef->setGeometry(kRightColumn, 306, 130, 26);
  connect(btnDef, &QPushButton::clicked, this, &TfrmSetup::btnDefClick);

  ckMCU2620 = AddBox(pnlBase, "ckMCU2620", QStringLiteral("MCU:18F2620"), 12, 310);

  CreateCommentBox(pnlBase, lblCmt, edtCmt);
  lblCmt->move(12, 348);
  edtCmt->setGeometry(0, 344, 100, 24);

  pnlBase->resize(kRightColumn + 300 + 8, 418);
  // Both buttons are placed from the right edge: the panel is 410 + 300 + 8 = 718 wide, so Cancel
  // starts at 614 and OK at 510, with 8 pixels between them.
  btnOk->setGeometry(pnlBase->width() - 8 - 2 * 96 - 8, 380, 96, 28);
  btnCancel->setGeometry(pnlBase->width() - 8 - 96, 380, 96, 28);
  connect(btnOk, &QPushButton::clicked, this, &TfrmSetup::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSetup::btnCancelClick);

  // FormCreate
  FitToBase();
  // Hidden from the start; FormShow brings back all but ckQMRX when ProductNo is 3 or 4.
  for (QCheckBox* box : {ckQMRX, ckNB120, ckNB130, ckNB190, ckVXK5830}) box->hide();

  // Whoever decodes a set-up (a file reader too), the dialog follows.
  SetSetupDecodedHandler([] {
    // The handler goes through the global instead of capturing this, because it stays registered
    // after the dialog is gone; the destructor clears the global.
    if (frmSetup) frmSetup->RefreshAfterDecode();
  });
}

TfrmSetup::~TfrmSetup() {
  if (frmSetup == this) frmSetup = nullptr;
}

void TfrmSetup::CreateConnectors(QWidget* parent) {
  pnlIO = new QGroupBox(QStringLiteral("I/O Setup"), parent);
  pnlIO->setGeometry(QRect(kIoGroupPos, QSize(2 * kConnBoxWidth + 16, 5 * kConnBoxHeight + 30)));
  for (int i = 0; i < kConnCount; ++i) {
    // Pads the number to two digits, so the object names run from grbCN01 to grbCN10.
    const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    QGroupBox* group = new QGroupBox(ConnLabel(i), pnlIO);
    group->setObjectName(QStringLiteral("grbCN") + number);
    // Two columns filled row by row: index 3 is column 1, row 1, at x = 8 + 184 = 192 and y = 20 +
    // 54 = 74.
    group->setGeometry(8 + (i % 2) * kConnBoxWidth, 20 + (i / 2) * kConnBoxHeight, kConnBoxWidth, kConnBoxHeight);

    QLabel* panel = new QLabel(group);
    panel->setObjectName(QStringLiteral("pnlCN") + number);
    panel->setGeometry(QRect(kModePanelPos, QSize(68, 24)));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter picks up the mouse release and opens the menu.
    panel->installEventFilter(this);

    QLineEdit* name = new QLineEdit(group);
    name->setObjectName(QStringLiteral("edtCN") + number);
    name->setGeometry(82, 22, kConnBoxWidth - 82 - 8, 24);
    EnterMovesToOk(name);

    grbCN[i] = group;
    pnlCN[i] = panel;
    edtCN[i] = name;
  }

  ppCnMenu = new QMenu(this);
  ppCnMenu->setObjectName(QStringLiteral("ppCnMenu"));
  auto item = [this](const char* name, const QString& caption, void (TfrmSetup::*handler)()) {
    QAction* action = ppCnMenu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  ppOutL = item("ppOutL", QStringLiteral("Output (&L)"), &TfrmSetup::ppOutLClick);
  ppOutH = item("ppOutH", QStringLiteral("Output (&H)"), &TfrmSetup::ppOutHClick);
  ppInput3W = item("ppInput3W", QStringLiteral("&Input"), &TfrmSetup::ppInput3WClick);
  ppTherm = item("ppTherm", QStringLiteral("&Thermistor"), &TfrmSetup::ppThermClick);
  ppServo = item("ppServo", QStringLiteral("&Servo"), &TfrmSetup::ppServoClick);
  ppPingInput = item("ppPingInput", QStringLiteral("&PING ( Parallax )"), &TfrmSetup::ppPingInputClick);
  ppInput2W = item("ppInput2W", QStringLiteral("Input &2-Wire"), &TfrmSetup::ppInput2WClick);
  ppCnMenu->addSeparator();
  ppCancel = ppCnMenu->addAction(QStringLiteral("&Cancel"));  // closes the menu, nothing more
  ppCancel->setObjectName(QStringLiteral("ppCancel"));
}

QCheckBox* TfrmSetup::AddBox(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  QCheckBox* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->move(x, y);
  // No layout manages these boxes, so each has to be given the size of its caption itself.
  box->adjustSize();
  return box;
}

void TfrmSetup::CreateOptions(QWidget* parent) {
  ckAdv = AddBox(parent, "ckAdv", QStringLiteral("Advanced Mode"), kRightColumn + 4, 10);
  connect(ckAdv, &QCheckBox::toggled, this, &TfrmSetup::ckAdvClick);

  pnlAdv = new QFrame(parent);
  pnlAdv->setObjectName(QStringLiteral("pnlAdv"));
  pnlAdv->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlAdv->setGeometry(kRightColumn, 36, 300, 262);
  // Lets eventFilter see a double click on the free area of the panel.
  pnlAdv->installEventFilter(this);

  const int left = 10, right = 156;
  auto row = [](int k) { return 8 + k * kOptionRow; };
  ckDir = AddBox(pnlAdv, "ckDir", QStringLiteral("6D-Cmp"), left, row(0));
  ckHmc = AddBox(pnlAdv, "ckHmc", QStringLiteral("HMC6352"), left, row(1));
  ckBno = AddBox(pnlAdv, "ckBno", QStringLiteral("9D-Cmp"), left, row(2));
  ckMcb = AddBox(pnlAdv, "ckMcb", QStringLiteral("6chMCB"), left, row(3));
  ckLcd = AddBox(pnlAdv, "ckLcd", QStringLiteral("16x2:LCD"), left, row(4));
  ckPixy = AddBox(pnlAdv, "ckPixy", QStringLiteral("Pixy Cam."), left, row(5));
  ckUss = AddBox(pnlAdv, "ckUss", QStringLiteral("4chUSS"), right, row(0));
  ckCLF = AddBox(pnlAdv, "ckCLF", QStringLiteral("CLR Finder"), right, row(1));
  ckCLS = AddBox(pnlAdv, "ckCLS", QStringLiteral("CLR Sensor"), right, row(2));
  ckVXK5830 = AddBox(pnlAdv, "ckVXK5830", QStringLiteral("VXK5830"), right, row(3));
  ckQMRX = AddBox(pnlAdv, "ckQMRX", QStringLiteral("QM58RX"), right, row(4));

  ckID = AddBox(pnlAdv, "ckID", QStringLiteral("I2C I/O ID Setup "), left, row(6) + 2);
  cmbID = new QComboBox(pnlAdv);
  cmbID->setObjectName(QStringLiteral("cmbID"));
  cmbID->addItem(QStringLiteral("I/O[0]:Master"));
  for (int id = 1; id < kSlaveIdCount; ++id) cmbID->addItem(QStringLiteral("I/O[%1]").arg(id));
  cmbID->setGeometry(right, row(6), 132, 26);
  cmbID->setEnabled(false);

  ckNB120 = AddBox(pnlAdv, "ckNB120", QStringLiteral("NB-120 7-Seg.LED"), left, row(7) + 6);
  ckNB130 = AddBox(pnlAdv, "ckNB130", QStringLiteral("NB-130 Pat.Light"), left, row(8) + 6);
  ckNB190 = AddBox(pnlAdv, "ckNB190", QStringLiteral("NB-190 Servo Nimbus"), left, row(9) + 6);

  // toggled is sent for setChecked too, so these rules also run when code sets a box, unless its
  // signals are blocked. activated of the id list comes only from the user, so MakeMaster can
  // select item 0 without running cmbIDCloseUp.
  connect(ckID, &QCheckBox::toggled, this, &TfrmSetup::ckIDClick);
  connect(cmbID, &QComboBox::activated, this, &TfrmSetup::cmbIDCloseUp);
  connect(ckDir, &QCheckBox::toggled, this, &TfrmSetup::ckDirClick);
  connect(ckHmc, &QCheckBox::toggled, this, &TfrmSetup::ckHmcClick);
  connect(ckBno, &QCheckBox::toggled, this, &TfrmSetup::ckBnoClick);
  // Every other option but the colour sensor makes this board the master.
  for (QCheckBox* box : {ckMcb, ckLcd, ckVXK5830, ckCLF, ckUss, ckPixy, ckQMRX, ckNB120, ckNB130, ckNB190})
    connect(box, &QCheckBox::toggled, this, [this](bool ticked) {
      if (ticked) MakeMaster();
    });
}

QList<QCheckBox*> TfrmSetup::OptionBoxes() const {
  // The boxes a slave board may not have ticked. Advanced Mode, the id box and the MCU box are
  // left out, as they are no devices driven by the board.
  return {ckDir, ckHmc, ckBno, ckMcb, ckLcd, ckCLF, ckCLS, ckUss, ckPixy, ckQMRX, ckNB120, ckNB130, ckNB190, ckVXK5830};
}

// --- Set-up values ------------------------------------------------------------------------

void TfrmSetup::EncodeSetupVal() { ::EncodeSetupVal(); }

void TfrmSetup::DecodeSetupVal(int cno, const int* val) {
  // The handler registered in the constructor already refreshes the dialog in frmSetup, so only
  // another instance has to do it here. The :: is needed, since without it the method would call
  // itself.
  if (::DecodeSetupVal(cno, val) && this != frmSetup) RefreshAfterDecode();
}

// After a decoding the boxes show the decoded flags. No box's click rule runs
// here: the rules would change values just decoded.
void TfrmSetup::RefreshAfterDecode() {
  const TSetupFlags& f = SetupFlags;
  // Holds back the toggled signal of ckAdv until the function ends; otherwise ckAdvClick would
  // untick the options and clear the flags about to be shown.
  const QSignalBlocker blockAdv(ckAdv);
  ckAdv->setChecked(f.adv);
  const std::pair<QCheckBox*, bool> boxes[] = {
      {ckDir, f.useDir}, {ckMcb, f.useMcb}, {ckLcd, f.useLcd},   {ckHmc, f.useHmc},   {ckCLF, f.useClf},
      {ckCLS, f.useCls}, {ckUss, f.useUss}, {ckBno, f.useBno},   {ckPixy, f.usePixy}, {ckQMRX, f.useQMRX},
      {ckVXK5830, f.useVXK5830}};
  for (const auto& [box, flag] : boxes) {
    const QSignalBlocker block(box);
    box->setChecked(flag);
  }
  pnlAdv->setVisible(f.adv);
  {
    const QSignalBlocker block(cmbID);
    // Outside Advanced Mode the list shows the master whatever id was decoded; subIoId itself is
    // not changed.
    SelectSlaveId(f.adv ? subIoId : 0);
  }
  for (const auto& [box, flag] : {std::pair{ckNB120, f.useNB120}, {ckNB130, f.useNB130}, {ckNB190, f.useNB190}}) {
    const QSignalBlocker block(box);
    // These three also need Advanced Mode, so a flag left over without it does not tick its box.
    box->setChecked(f.adv && flag);
  }
}

// The slave-id list shows ids 0..8; any other id (a damaged file) shows as
// the master.
void TfrmSetup::SelectSlaveId(int id) { cmbID->setCurrentIndex(id >= 0 && id < kSlaveIdCount ? id : 0); }

// --- Showing --------------------------------------------------------------------------------

void TfrmSetup::showEvent(QShowEvent* event) {
  TCommandDialog::showEvent(event);
  // FormShow on a restore by the window system would take a new kept_ from the half-edited set-up
  // and decode the record over the user's changes.
  if (!event->spontaneous()) FormShow();
}

void TfrmSetup::FormShow() {
  // Taken before DecodeSetupVal below overwrites the working set, so that a Cancel returns to what
  // was in force before the dialog opened.
  kept_ = BoardSetup;
  edtCmt->setText(SetupRec.cmt);
  lblCmt->setText(Msg(kMsgComment));
  PlaceCommentBox(lblCmt, edtCmt);

  const bool moduleEdition = ProductNo == 3 || ProductNo == 4;
  ckLcd->setVisible(!moduleEdition);
  // The box is hidden in these editions, and btnOkClick counts the LCD as used there without
  // asking it, unless the board is a slave.
  if (moduleEdition) ckLcd->setChecked(true);
  for (QCheckBox* box : {ckNB120, ckNB130, ckNB190, ckVXK5830, ckMCU2620}) box->setVisible(moduleEdition);
  // Hidden again at every show, as is the 2-wire item below, until a double click on the options
  // panel reveals them.
  ckQMRX->hide();

  ckMCU2620->setChecked(Mcu2620 != 0);
  ppInput2W->setVisible(false);

  const int val[3] = {SetupRec.val1, SetupRec.val2, SetupRec.val3};
  DecodeSetupVal(SetupRec.cno, val);

  ShowSetup();
  btnOk->setFocus();
}

// Boxes set here run their click rules when their state changes, as a click
// would: a change of Advanced Mode starts the options from nothing.
void TfrmSetup::ShowSetup() {
  const TSetupFlags& f = SetupFlags;
  pnlAdv->setVisible(f.adv);
  // Comes before the other boxes because a change here runs ckAdvClick, which unticks them all;
  // set later, it would wipe out what was just shown. f refers to the live flags, so the four
  // flags that rule clears are read below as false.
  ckAdv->setChecked(f.adv);
  ckDir->setChecked(f.useDir);
  ckHmc->setChecked(f.useHmc);
  ckBno->setChecked(f.useBno);
  ckMcb->setChecked(f.useMcb);
  ckLcd->setChecked(f.useLcd);
  ckCLF->setChecked(f.useClf);
  ckCLS->setChecked(f.useCls);
  ckUss->setChecked(f.useUss);
  ckPixy->setChecked(f.usePixy);
  ckQMRX->setChecked(f.useQMRX);
  // The option rules above may have moved the id list to the master. When this line changes the
  // box, ckIDClick runs and selects subIoId again, or 0 when the box is unticked.
  ckID->setChecked(subIoOn);
  cmbID->setEnabled(subIoOn);
  ckNB120->setChecked(f.useNB120);
  ckNB130->setChecked(f.useNB130);
  ckNB190->setChecked(f.useNB190);
  ckVXK5830->setChecked(f.useVXK5830);
  for (int i = 0; i < kConnCount; ++i) ShowConnector(i);
}

void TfrmSetup::ShowConnector(int i) {
  // Out-of-range indexes are ignored, as five arrays are read with i below.
  if (i < 0 || i >= kConnCount) return;
  const int mode = ConnMode[i];
  edtCN[i]->setText(ConnName[i]);
  SetNameBoxColor(edtCN[i], ConnNameColor(mode));
  pnlCN[i]->setText(ConnModePanelText(mode, ConnLabel(i)));
  grbCN[i]->setTitle(ConnGroupCaption(i, mode));
}

// --- Connector menu -------------------------------------------------------------------------

bool TfrmSetup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < kConnCount; ++i) {
      if (watched != pnlCN[i]) continue;
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pnlCN10MouseUp(i);
      // The release is consumed for every mouse button, but only the left one opens the menu.
      return true;
    }
  }
  if (watched == pnlAdv && event->type() == QEvent::MouseButtonDblClick) {
    pnlAdvDblClick();
    return true;
  }
  return TCommandDialog::eventFilter(watched, event);
}

void TfrmSetup::pnlCN10MouseUp(int i) {
  if (i < 0 || i >= kConnCount) return;
  // The menu is shared by all connectors and popup does not wait for a choice, so ChooseMode
  // learns from this tag which connector is meant.
  ppCnMenuTag = i;
  for (QAction* item : {ppInput3W, ppInput2W, ppOutL, ppOutH, ppTherm}) item->setEnabled(true);

  // Worked out at each opening because it depends on the modes of all connectors, which an earlier
  // choice may have changed.
  const ConnectorMenuRule rule = ConnectorMenuFor(i, ConnMode);
  ppPingInput->setVisible(rule.pingShown);
  ppPingInput->setEnabled(rule.pingEnabled);
  ppServo->setVisible(rule.servoShown);
  ppServo->setEnabled(rule.servoEnabled);
  for (QAction* item : {ppOutL, ppOutH, ppInput3W, ppInput2W, ppTherm}) item->setEnabled(rule.othersEnabled);

  // frameGeometry includes the title bar and border, unlike geometry, so this is the outer corner
  // of the window.
  const QPoint formTopLeft = frameGeometry().topLeft();
  const QPoint ioGroupPos = pnlIO->mapTo(this, QPoint(0, 0));
  ppCnMenu->popup(ConnectorMenuPos(formTopLeft, ioGroupPos, pnlCN[i]->pos(), grbCN[0]->size(), i));
}

void TfrmSetup::ChooseMode(int mode) {
  const int i = ppCnMenuTag;
  if (i < 0 || i >= kConnCount) return;
  // The name has to be worked out first, because it depends on the old mode, which the next line
  // overwrites.
  ConnName[i] = ConnNameAfterChoice(i, ConnMode[i], mode, ConnName[i], ProductNo);
  ConnMode[i] = mode;
  // Shows the new name, colour and captions at once; the working set has already changed, and a
  // Cancel undoes it in done.
  ShowConnector(i);
}

void TfrmSetup::ppOutLClick() { ChooseMode(kModeOutL); }
void TfrmSetup::ppOutHClick() { ChooseMode(kModeOutH); }
void TfrmSetup::ppInput3WClick() { ChooseMode(kModeInput); }
void TfrmSetup::ppThermClick() { ChooseMode(kModeThermistor); }
void TfrmSetup::ppServoClick() { ChooseMode(kModeServo); }
void TfrmSetup::ppPingInputClick() { ChooseMode(kModePing); }
void TfrmSetup::ppInput2WClick() { ChooseMode(kMode2Wire); }

// --- Option boxes ---------------------------------------------------------------------------

void TfrmSetup::MakeMaster() { cmbID->setCurrentIndex(0); }

void TfrmSetup::ckDirClick() {
  // toggled also arrives when the box is unticked. Returning here ends the chain: ticking ckHmc
  // unticks ckDir, whose handler then does nothing more. At most one of the three compass boxes
  // stays ticked this way.
  if (!ckDir->isChecked()) return;
  MakeMaster();
  ckHmc->setChecked(false);
  ckBno->setChecked(false);
}

void TfrmSetup::ckHmcClick() {
  // Acts on a tick only, so being unticked by one of the other two does not select the master
  // again.
  if (!ckHmc->isChecked()) return;
  MakeMaster();
  ckDir->setChecked(false);
  ckBno->setChecked(false);
}

void TfrmSetup::ckBnoClick() {
  // The same one-of-three rule, seen from the third box.
  if (!ckBno->isChecked()) return;
  MakeMaster();
  ckDir->setChecked(false);
  ckHmc->setChecked(false);
}

// A slave board drives no option of its own.
void TfrmSetup::cmbIDCloseUp() {
  // Item 0 is the master, which may keep its options. Unticking the boxes below does not run
  // MakeMaster, as their rules act only on a tick, so the id just chosen stays.
  if (cmbID->currentIndex() <= 0) return;
  for (QCheckBox* box : OptionBoxes()) box->setChecked(false);
}

void TfrmSetup::ckIDClick() {
  cmbID->setEnabled(ckID->isChecked());
  // Leaving the chain resets the id in the working set at once, not only at OK, so ticking the box
  // again starts from the master.
  if (!ckID->isChecked()) subIoId = 0;
  SelectSlaveId(subIoId);
}

// Either way the options start from nothing.
void TfrmSetup::ckAdvClick() {
  pnlAdv->setVisible(ckAdv->isChecked());
  // Unticking ckID runs ckIDClick when it was ticked, which also sets subIoId to 0.
  for (QCheckBox* box : {ckDir, ckHmc, ckBno, ckMcb, ckLcd, ckUss, ckCLF, ckCLS, ckPixy, ckQMRX, ckID})
    box->setChecked(false);
  cmbID->setEnabled(false);
  cmbID->setCurrentIndex(0);
  TSetupFlags& f = SetupFlags;
  // Only these four flags are cleared directly. The others keep their values until OK, so
  // ShowSetup can still tick its boxes from them after this rule has run.
  f.useNB120 = f.useNB130 = f.useNB190 = f.useVXK5830 = false;
  for (QCheckBox* box : {ckNB120, ckNB130, ckNB190, ckVXK5830}) box->setChecked(false);
}

void TfrmSetup::pnlAdvDblClick() {
  // Both stay visible until the next FormShow hides them.
  ppInput2W->setVisible(true);
  ckQMRX->setVisible(true);
}

// --- Buttons --------------------------------------------------------------------------------

void TfrmSetup::btnOkClick() {
  if (ckID->isChecked()) {
    subIoOn = true;
    // A slave keeps no options. The colour sensor is the case to think of: ticking it does not
    // select the master, so it can still be ticked here beside a slave id. Unticking comes before
    // the flags are read below.
    if (cmbID->currentIndex() > 0)
      for (QCheckBox* box : {ckDir, ckLcd, ckMcb, ckHmc, ckCLF, ckCLS, ckUss, ckBno, ckPixy, ckQMRX, ckVXK5830})
        box->setChecked(false);
  } else {
    subIoOn = false;
    // Item 0 makes subIoId 0 further down, so no id remains when the chain is off.
    cmbID->setCurrentIndex(0);
  }

  TSetupFlags& f = SetupFlags;
  f.adv = ckAdv->isChecked();
  f.useMcb = ckMcb->isChecked();
  f.useDir = ckDir->isChecked();
  f.useHmc = ckHmc->isChecked();
  f.useClf = ckCLF->isChecked();
  f.useCls = ckCLS->isChecked();
  f.useUss = ckUss->isChecked();
  f.useBno = ckBno->isChecked();
  f.usePixy = ckPixy->isChecked();
  f.useQMRX = ckQMRX->isChecked();
  // An index of -1, nothing selected, counts as the master. The id is needed before the next flag,
  // which depends on it.
  subIoId = std::max(0, cmbID->currentIndex());
  const bool moduleEdition = ProductNo == 3 || ProductNo == 4;
  // A slave never has the LCD, the editions with ProductNo 3 or 4 always have it as master, and
  // elsewhere the box decides.
  f.useLcd = subIoId != 0 ? false : (moduleEdition ? true : ckLcd->isChecked());
  f.useNB120 = ckNB120->isChecked();
  f.useNB130 = ckNB130->isChecked();
  f.useNB190 = ckNB190->isChecked();
  f.useVXK5830 = ckVXK5830->isChecked();
  Mcu2620 = ckMCU2620->isChecked() ? 1 : 0;

  SetupRec.cmt = edtCmt->text();
  // The record's command number tells the two forms apart: 8 with a sub-I/O chain, 7 without one.
  SetupRec.cno = subIoOn ? 8 : 7;
  // Takes no arguments and works on the shared set-up, so flags and ids have to be final before
  // this call.
  EncodeSetupVal();
  // Names typed into the boxes reach the set-up only here; until then ConnName holds the decoded
  // names or those given by a mode choice.
  for (int i = 0; i < kConnCount; ++i) ConnName[i] = edtCN[i]->text();

  // Both start from false, so that nothing an earlier set-up left in them survives the marking.
  f.anyOut = f.anyServo = false;
  MarkOutputFlags(BoardSetup);

  // The button is only ever turned on here; a set-up without Advanced Mode or chain leaves it as
  // it is.
  if ((f.adv || subIoOn) && MainFrame) MainFrame->ShowSetupButton(true);
  done(mrOk);
}

void TfrmSetup::btnCancelClick() { done(mrCancel); }

// The connector menu, the I2C box and Advanced Mode change the working set at
// once, and showing decodes the set-up record into it: a Cancel returns to the
// set-up in force before, so that nothing the dialog did reaches the next
// build.
void TfrmSetup::done(int result) {
  // Any result but mrOk restores the set-up. kept_ is empty when the dialog was never shown, and
  // then there is nothing to put back.
  if (result != mrOk && kept_) BoardSetup = *kept_;
  // Dropped in both cases, so a later call of done cannot restore an outdated set-up.
  kept_.reset();
  TCommandDialog::done(result);
}

// The default set-up takes effect at once; a later Cancel keeps it.
void TfrmSetup::btnDefClick() {
  // Anything but a clear OK to the question leaves the set-up and the dialog as they are.
  if (AskSettingsBox(TfrmMsgBox::kSetupDefMode) != mrOk) return;
  if (MainFrame)
    MainFrame->DefaultSetup(true);
  else
    ApplyDefaultSetup(true);
  ShowSetup();
  // Copied after ShowSetup, because the click rules it sets off may still change the working set.
  kept_ = BoardSetup;
}
