// The serial settings dialog.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>

#include "link/V_Com.h"
#include "shared/MainFrame.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"

// Edits the serial settings held in ComSet and searches for ports. Each showing of the dialog
// loads the fields from ComSet. OK writes them back and tries to open the port with them, and a
// failed opening restores the earlier settings. The search borrows ComSet.PortName for each port
// it tries and keeps the event loop turning, so the buttons stay live and PortScanRunning has to
// guard them. Clearing that shared flag is also how Cancel stops a search.
TfrmCom* frmCom = nullptr;

namespace {

// Only a starting choice, not checked against the machine. A search replaces it, and the field is
// editable, so COM9 can be typed.
const QStringList kPortNames = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
const QStringList kBpsItems = {"1200", "2400", "4800", "9600", "19200", "38400", "56000", "76800", "115200"};
// These words are themselves the stored settings: btnOkClick saves the chosen text and FormShow
// looks it up again. They must therefore stay the same in both languages.
const QStringList kHeadItems = {"NONE", "STX", "SOH"};
const QStringList kDlmtItems = {"NONE", "ETX", "CR", "LF", "CRLF"};
constexpr unsigned kMoneyGreen = 0xC0DCC0;

QLabel* Label(QWidget* parent, int x, int y, int w) {
  auto* label = new QLabel(parent);
  label->setGeometry(x, y, w, 20);
  return label;
}

QComboBox* Combo(QWidget* parent, const QStringList& items, bool editable, int x, int y, int w) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(editable);
  combo->addItems(items);
  combo->setGeometry(x, y, w, 24);
  return combo;
}

// Its caption and hint follow the language (FormShow).
QToolButton* SpeedButton(QWidget* parent, int x, int y, int w, int h) {
  auto* button = new QToolButton(parent);
  button->setGeometry(x, y, w, h);
  // A click leaves the keyboard focus in the field being edited.
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// A drop-down list shows the stored text when it is one of its items, else nothing.
void SetListText(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

// A port joins the list by its name and the device it opens; the list opens
// wide enough to show both.
void AddPortItem(QComboBox* combo, const QString& portName) {
  // The item text is more than the port name, so whoever reads it back must pass it through
  // PortNameOfListText.
  combo->addItem(PortListText(portName));
  QAbstractItemView* view = combo->view();
  view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + 24);
}

}  // namespace

TfrmCom::TfrmCom(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  frmCom = this;
  setObjectName(QStringLiteral("frmCom"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  pnlCom = new QGroupBox(QStringLiteral("Download"), this);
  pnlCom->setGeometry(4, 4, 224, 104);
  btnPort = SpeedButton(pnlCom, 8, 20, 84, 26);
  cmbPort = Combo(pnlCom, {}, true, 100, 21, 116);
  for (const QString& name : kPortNames) AddPortItem(cmbPort, name);
  lblBps = Label(pnlCom, 8, 52, 88);
  cmbBps = Combo(pnlCom, kBpsItems, true, 100, 50, 116);
  ckRTS = new QCheckBox(QStringLiteral("RTS Control"), pnlCom);
  ckRTS->setGeometry(100, 78, 116, 20);

  btnOk = SpeedButton(this, 236, 12, 76, 32);
  btnCancel = SpeedButton(this, 236, 52, 76, 32);

  pnlSend = new QGroupBox(this);
  pnlSend->setGeometry(4, 112, 308, 56);
  lblSendHead = Label(pnlSend, 8, 24, 56);
  cmbSendHead = Combo(pnlSend, kHeadItems, false, 66, 22, 80);
  lblSendDlmt = Label(pnlSend, 156, 24, 60);
  cmbSendDlmt = Combo(pnlSend, kDlmtItems, false, 218, 22, 80);

  pnlRecv = new QGroupBox(this);
  pnlRecv->setGeometry(4, 172, 308, 56);
  lblRecvDlmt = Label(pnlRecv, 8, 24, 56);
  cmbRecvDlmt = Combo(pnlRecv, kDlmtItems, false, 66, 22, 80);
  lblRecvTout = Label(pnlRecv, 156, 24, 60);
  edtRecvTout = new QLineEdit(pnlRecv);
  edtRecvTout->setGeometry(218, 22, 52, 24);
  lblRecvToutUnit = Label(pnlRecv, 274, 24, 28);
  lblRecvToutUnit->setText(QStringLiteral("mS"));

  pnlPrgBar = new QWidget(this);
  // A plain child widget does not paint its own background; without this the palette colour set
  // below would not show.
  pnlPrgBar->setAutoFillBackground(true);
  QPalette palette = pnlPrgBar->palette();
  palette.setColor(QPalette::Window, ColorFromValue(kMoneyGreen));
  pnlPrgBar->setPalette(palette);
  pnlPrgBar->setGeometry(4, 0, 308, 28);
  prgBar = new QProgressBar(pnlPrgBar);
  prgBar->setGeometry(4, 4, 300, 20);
  prgBar->setRange(0, 100);
  prgBar->setTextVisible(false);
  // Hidden explicitly, or it would appear together with the dialog. ScanPorts shows it over the
  // other controls.
  pnlPrgBar->hide();

  connect(btnOk, &QToolButton::clicked, this, &TfrmCom::btnOkClick);
  connect(btnCancel, &QToolButton::clicked, this, &TfrmCom::btnCancelClick);
  connect(btnPort, &QToolButton::clicked, this, &TfrmCom::btnPortClick);
  // A port chosen from the list shows the name it is stored by.
  connect(cmbPort, &QComboBox::activated, this,
          [this](int index) { cmbPort->setEditText(PortNameOfListText(cmbPort->itemText(index))); });
}

TfrmCom::~TfrmCom() {
  // A newer dialog may have taken over the pointer, which must then stay.
  if (frmCom == this) frmCom = nullptr;
}

void TfrmCom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
  FormActivate();
}

void TfrmCom::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FormDblClick();
}

// Esc and the close box act as Cancel: during a scan they stop it.
void TfrmCom::reject() { btnCancelClick(); }

void TfrmCom::FormShow() {
  const bool ja = LangNo == 0;
  setWindowTitle(ja ? QString::fromUtf8("通信設定") : QStringLiteral("COMPORT SETUP"));
  btnPort->setText(ja ? QString::fromUtf8("接続ﾎﾟｰﾄ") : QStringLiteral("COM Port"));
  lblBps->setText(ja ? QString::fromUtf8("ﾎﾞｰﾚｰﾄ") : QStringLiteral("Baud Rate"));
  pnlSend->setTitle(ja ? QString::fromUtf8("送信ﾃﾞｰﾀ付加情報") : QStringLiteral("Send Condition"));
  lblSendHead->setText(ja ? QString::fromUtf8("ﾍｯﾀﾞｰ") : QStringLiteral("Header"));
  lblSendDlmt->setText(ja ? QString::fromUtf8("ﾃﾞﾘﾐﾀ") : QStringLiteral("Delimiter"));
  pnlRecv->setTitle(ja ? QString::fromUtf8("受信ﾃﾞｰﾀ付加情報") : QStringLiteral("Recv. Condition"));
  lblRecvDlmt->setText(ja ? QString::fromUtf8("ﾃﾞﾘﾐﾀ") : QStringLiteral("Delimiter"));
  lblRecvTout->setText(ja ? QString::fromUtf8("ﾀｲﾑｱｳﾄ") : QStringLiteral("Time Out"));
  btnOk->setText(ja ? QString::fromUtf8("設定") : QStringLiteral("OK"));
  btnCancel->setText(ja ? QString::fromUtf8("ｷｬﾝｾﾙ") : QStringLiteral("Cancel"));
  btnPort->setToolTip(ja ? QString::fromUtf8("接続ﾎﾟｰﾄの検索") : QStringLiteral("Comport Search"));
  btnOk->setToolTip(ja ? QString::fromUtf8("設定の確定") : QStringLiteral("Apply the settings"));
  btnCancel->setToolTip(ja ? QString::fromUtf8("設定のｷｬﾝｾﾙ") : QStringLiteral("Cancel the settings"));

  // The list may hold no item for this port, so the name goes into the edit field instead of being
  // selected.
  cmbPort->setEditText(ComSet.PortName);
  cmbBps->setEditText(QString::number(ComSet.BaudRate));
  ckRTS->setChecked(ComSet.RtsControl);
  SetListText(cmbSendHead, ComSet.SendHead);
  SetListText(cmbSendDlmt, ComSet.SendDlmt);
  SetListText(cmbRecvDlmt, ComSet.RecvDlmt);
  edtRecvTout->setText(QString::number(ComSet.RecvTout));

  // Everything but the port and RTS is locked at each showing, until a double-click on the dialog
  // (FormDblClick) unlocks it.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbBps, cmbSendHead, cmbSendDlmt, cmbRecvDlmt, edtRecvTout})
    w->setEnabled(false);
  pnlPrgBar->hide();
  // QRect's right() and bottom() name the last pixel inside, hence the + 1; the 4 is the margin.
  // With pnlRecv at 4, 172 and 308 by 56 this gives 316 by 232. The centring below needs this
  // size.
  setFixedSize(pnlRecv->geometry().right() + 1 + 4, pnlRecv->geometry().bottom() + 1 + 4);
  if (const QScreen* screen = this->screen())
    MoveOnScreen(this, screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmCom::FormDblClick() {
  for (QWidget* w :
       std::initializer_list<QWidget*>{cmbPort, cmbBps, cmbSendHead, cmbSendDlmt, cmbRecvDlmt, edtRecvTout})
    w->setEnabled(true);
  if (MainFrame) MainFrame->ShowExpertItems();
}

void TfrmCom::btnOkClick() {
  // A running search has its own port name in ComSet and may have that port open.
  if (PortScanRunning) return;
  const RS232C saved = ComSet;
  bool isNumber = false;
  const int baudRate = cmbBps->currentText().toInt(&isNumber);
  // Checked before ComSet is touched, so a refusal leaves the settings as they were and the dialog
  // open.
  if (!isNumber) {
    AppMessageBox(QStringLiteral("'%1' is not a valid integer value").arg(cmbBps->currentText()),
                  QApplication::applicationName(), MB_OK | MB_ICONERROR);
    return;
  }
  ComSet.PortName = PortNameOfListText(cmbPort->currentText());
  ComSet.BaudRate = baudRate;
  ComSet.RtsControl = ckRTS->isChecked();
  ComSet.SendHead = cmbSendHead->currentText();
  ComSet.SendDlmt = cmbSendDlmt->currentText();
  ComSet.RecvDlmt = cmbRecvDlmt->currentText();
  const int timeout = edtRecvTout->text().toInt(&isNumber);
  // Unlike the baud rate, a time-out that is no number is not refused: an empty field or "12x"
  // becomes 100.
  ComSet.RecvTout = isNumber ? timeout : 100;

  // OpenPort takes its settings from ComSet, so they had to be stored first.
  if (OpenPort(true)) {
    done(mrOk);
    return;
  }
  ComSet.CopySettingsFrom(saved);
  // Shows the restored settings again, which drops what was typed and locks the fields.
  FormShow();
}

void TfrmCom::btnCancelClick() {
  if (PortScanRunning) {
    // Only asks for the end: ScanPorts sees the flag after its current port and cleans up itself.
    // The dialog stays open, and a later Cancel closes it.
    PortScanRunning = false;
    return;
  }
  done(mrCancel);
}

void TfrmCom::btnPortClick() {
  if (PortScanRunning) return;
  ScanPorts(false);
}

// Tries each port by really opening it under a borrowed ComSet.PortName, then puts the settings
// back. The result is AckReceived, so a plain listing without verify does not report whether ports
// were found.
bool TfrmCom::ScanPorts(bool verify) {
  if (PortScanRunning) return false;
  cmbPort->clear();
  prgBar->setRange(0, 100);
  prgBar->setValue(0);
  // Places the bar 16 pixels below the port button: 4 + 45 + 1 + 16 = 66.
  pnlPrgBar->move(pnlPrgBar->x(), pnlCom->y() + btnPort->geometry().bottom() + 1 + 16);
  pnlPrgBar->show();
  pnlPrgBar->raise();

  // Set before the first probe, because the dispatcher accepts a board's banner as an answer only
  // while this is true.
  PortScanRunning = true;
  const RS232C saved = ComSet;
  // Stays the earlier port unless a board answers: with COM3 stored, an answer on COM5 gives COM5,
  // and silence or a cancelled search gives COM3.
  QString found = saved.PortName;
  AckReceived = false;
  // Ports that do not open are expected here, and each would otherwise bring up a message box.
  PortMsgOn = false;
  for (int n = 1; n <= 100; ++n) {
    prgBar->setValue(n - 1);
    ComSet.PortName = QStringLiteral("COM%1").arg(n);
    cmbPort->setEditText(ComSet.PortName);
    // The receive thread is needed only when an answer is awaited.
    if (OpenPort(verify)) {
      AddPortItem(cmbPort, ComSet.PortName);
      if (verify) {
        SendLine(QByteArray("Ver"));
        // Each silent port costs this wait, so 100 of them would take at least 20 seconds.
        if (WaitAck(200)) {
          found = ComSet.PortName;
          ClosePort();
          break;
        }
      }
      ClosePort();
    }
    // Lets a click on Cancel get through even when no port opens; the flag is looked at right
    // afterwards.
    ProcessMessagesOnce(0);
    if (!PortScanRunning) break;
  }

  pnlPrgBar->hide();
  // The settings come back first and the found name goes on top; the other order would lose it.
  ComSet.CopySettingsFrom(saved);
  ComSet.PortName = found;
  cmbPort->setEditText(ComSet.PortName);
  PortMsgOn = true;
  if (verify) PortStatus(PortResult(AckReceived));
  // Cleared last, so OK and a second search stay blocked until ComSet is whole again.
  PortScanRunning = false;
  return AckReceived;
}
