// The download dialog and the HEX transfer.
#include "link/V_DownLoad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

#include "core/Settings.h"
#include "core/HexSend.h"
#include "link/LinkLog.h"
#include "link/V_Com.h"
#include "shared/MainFrame.h"
#include "platform/AppPaths.h"
#include "platform/Chime.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

// Brings a HEX file onto the board: resets it, waits for its boot loader, then sends line by line
// and waits for an acknowledge after each. DownloadState carries the progress: 0 no board, 1 board
// answered, 2 loader ready or sending, 3 sent. btnOkClick moves it on from a click, LoaderReady
// from the loader's answer and tmAutoStartTimer after a pause; the button and the timer both end
// in StartDownload. Window events are handled meanwhile, so transferRunning_ and connecting_ keep
// a second start out, and Cancel sets CancelTag for the send loop to find. FormShow resets the
// dialog, FormClose stores the time-outs.
TfrmDownLoad* frmDownLoad = nullptr;

namespace {

constexpr int kWidth = 600;
constexpr int kTopHeight = 106;
constexpr int kBarHeight = 32;  // the terminal's send and receive rows
constexpr int kTerminalHeight = 400;
// While the transfer runs, its progress (the echoed lines, the progress bar,
// the highest offset) is written into the window at most once in this time:
// drawing it after every line would take several times as long as the
// exchange with the loader itself, and drawing it 25 times a second still
// some 5 % of a fast transfer (the progress bar repaints at once).
constexpr int kFrameMs = 100;
const QColor kBlue(0, 0, 0xFF);
const QColor kRed(0xFF, 0, 0);

void SetTextColour(QWidget* widget, const QColor& colour) {
  // Works on a copy of the widget's own palette, so its other colour roles keep their values.
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, colour);
  widget->setPalette(p);
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, w, h);
  return label;
}

QLabel* Panel(QWidget* parent, int x, int y, int w, int h) {
  auto* panel = Label(parent, QString(), x, y, w, h);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setContentsMargins(3, 0, 3, 0);
  return panel;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, w, h);
  return button;
}

// The bold 15-pixel status lines of the compact view.
QLabel* MessageLine(QWidget* parent, int x, int y, int w) {
  QLabel* label = Label(parent, QString(), x, y, w, 22);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(15);
  label->setFont(font);
  SetTextColour(label, kBlue);
  return label;
}

// Without a main window the answer is false, and StartDownload then sends the "R" byte.
bool PowerOnRun() { return MainFrame && MainFrame->PowerOnRun(); }

// The full path of the file to send, held by the main window's open dialog.
QString HexFilePath() { return MainFrame ? MainFrame->HexFilePath() : QString(); }

// Marks a section of work for its length; the flag guards against re-entry.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  // The flag becomes false, not what it was before, so two of these must not be nested on one
  // flag: the inner one would release it too soon. btnOkClick and StartDownload test the flag
  // before they build one.
  ~Busy() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

// Spaces at the ends are dropped, so " 250 " gives 250, and 0 stays 0. An empty text, "12a", "-5"
// and a number too large for an int give 100.
int TimeoutFromText(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value >= 0 ? value : 100;
}

TfrmDownLoad::TfrmDownLoad(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  frmDownLoad = this;
  LinkWindows.DownLoad = this;
  setObjectName(QStringLiteral("frmDownLoad"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  pnlTop = new QWidget(this);
  btnOk = Button(pnlTop, QString(), 8, 6, 88, 30);
  ckAutoStart = new QCheckBox(QStringLiteral("AutoStart"), pnlTop);
  ckAutoStart->setGeometry(104, 11, 90, 20);
  lblPname = Label(pnlTop, QStringLiteral("User Program"), 198, 13, 88);
  pnlPname = Panel(pnlTop, 288, 8, kWidth - 288 - 104, 24);
  btnOpen = Button(pnlTop, QString(), kWidth - 8 - 88, 6, 88, 30);
  prgBar = new QProgressBar(pnlTop);
  prgBar->setGeometry(8, 42, kWidth - 16, 20);
  prgBar->setTextVisible(false);
  // This line lies over the progress bar, y 44 against 42, so StartDownload hides it before
  // SendHexFile shows the bar.
  lblMsg1 = MessageLine(pnlTop, 8, 44, kWidth - 16);
  btnCancel = Button(pnlTop, QString(), 8, 70, 88, 30);
  lblMsg2 = MessageLine(pnlTop, 104, 72, kWidth - 112);

  pnlSend = new QWidget(this);
  btnSend = Button(pnlSend, QString(), 4, 4, 60, 24);
  lblSendText = Label(pnlSend, QStringLiteral("Text"), 70, 7, 48);
  cmbSend = new QComboBox(pnlSend);
  cmbSend->setEditable(true);
  // AddSendHistory fills the list. Under another policy the combo box could insert the typed text
  // by itself on Enter.
  cmbSend->setInsertPolicy(QComboBox::NoInsert);

  pnlRecv = new QWidget(this);
  btnClear = Button(pnlRecv, QStringLiteral("Monitor Clear"), 4, 4, 92, 24);
  pnlPort = Panel(pnlRecv, 100, 6, 120, 20);
  pnlFont = Panel(pnlRecv, 224, 6, 84, 20);
  ckDispHex = new QCheckBox(QStringLiteral("Hex Disp"), pnlRecv);
  ckDispHex->setGeometry(312, 6, 78, 20);
  // Placed by LayoutViews at the row's right end.
  lblSendTout = Label(pnlRecv, QStringLiteral("SendTout"), 392, 7, 54);
  edtSendTout = new QLineEdit(pnlRecv);
  edtSendTout->setGeometry(446, 4, 44, 24);
  lblAckTout = Label(pnlRecv, QStringLiteral("AckTout"), 496, 7, 48);
  edtAckTout = new QLineEdit(pnlRecv);
  edtAckTout->setGeometry(546, 4, 44, 24);

  memoRecv = new QPlainTextEdit(this);
  memoRecv->setReadOnly(true);
  memoRecv->setLineWrapMode(QPlainTextEdit::NoWrap);
  sBar = new TStatusPanels({110, 200}, this);

  tmAutoStart = new QTimer(this);
  // The board is given its full time: a coarse timer may fire some 5 % early.
  tmAutoStart->setTimerType(Qt::PreciseTimer);
  tmAutoStart->setSingleShot(true);
  tmAutoStart->setInterval(500);

  connect(btnOk, &QPushButton::clicked, this, &TfrmDownLoad::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmDownLoad::btnCancelClick);
  connect(btnOpen, &QPushButton::clicked, this, &TfrmDownLoad::btnOpenClick);
  connect(btnSend, &QPushButton::clicked, this, &TfrmDownLoad::btnSendClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmDownLoad::btnClearClick);
  connect(tmAutoStart, &QTimer::timeout, this, &TfrmDownLoad::tmAutoStartTimer);
  // cmbSend must be editable by now, since lineEdit() returns null for a combo box that is not.
  // Its line edit is watched too, because that is where typed keys arrive.
  const QList<QObject*> watched = {sBar, pnlPort, pnlFont, lblSendText, cmbSend, cmbSend->lineEdit()};
  for (QObject* object : watched) object->installEventFilter(this);

  FormCreate();
  SetCompactView();
}

TfrmDownLoad::~TfrmDownLoad() {
  // Cleared just when the pointer still names this dialog, so that a newer one which has
  // registered itself stays reachable.
  if (LinkWindows.DownLoad == this) LinkWindows.DownLoad = nullptr;
  if (frmDownLoad == this) frmDownLoad = nullptr;
}

// --- Views ---------------------------------------------------------------------------------------

void TfrmDownLoad::FormCreate() {
  memoRecv->clear();
  cmbSend->setEditText(QString());
}

// A terminal window dragged below 400 pixels counts as compact too: StartDownload closes it after
// a good transfer, and a double click on the status bar grows it to 400 instead of folding it up.
bool TfrmDownLoad::Compact() const { return height() < kTerminalHeight; }

void TfrmDownLoad::SetCompactView() {
  setFixedSize(kWidth, kTopHeight + sBar->sizeHint().height());
  // AutoStart can be chosen in the terminal view alone. Here it is forced on, so the transfer
  // follows the loader's answer without another click.
  ckAutoStart->setChecked(true);
  ckAutoStart->setEnabled(false);
}

void TfrmDownLoad::SetTerminalView() {
  // As wide as the receive row needs, at least the design width.
  const int right = kWidth - 6;
  // Adds up the row: the check box ends at 312 + 78 = 390, then a gap of 8, the time-outs and a
  // margin of 6. If the labels are 48 and 54 wide the time-outs take 212, so the row needs 616 and
  // the window opens wider than 600.
  const int rowWidth = ckDispHex->geometry().right() + 1 + 8 + right - LayOutTimeouts(right) + 6;
  const int least = std::max(kWidth, rowWidth);
  setMinimumSize(least, kTopHeight + sBar->sizeHint().height());
  // The compact view fixed the size, so the upper limit has to go before resize can reach 400.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(std::max(width(), least), kTerminalHeight);
  ckAutoStart->setEnabled(true);
}

void TfrmDownLoad::LayoutViews() {
  const int w = width(), h = height();
  const int bar = sBar->sizeHint().height();
  pnlTop->setGeometry(0, 0, w, kTopHeight);
  btnOpen->move(w - btnOpen->width() - 8, btnOpen->y());
  pnlPname->resize(std::max(40, btnOpen->x() - 8 - pnlPname->x()), pnlPname->height());
  sBar->setGeometry(0, h - bar, w, bar);
  const int memoTop = kTopHeight + 2 * kBarHeight;
  // The two rows and the log appear when height is left for the log. With a status bar 22 high, a
  // window of 400 leaves 378 against memoTop's 170, and the log gets 208; the compact window of
  // 128 leaves 106, and they are hidden.
  const bool terminal = h - bar > memoTop;
  pnlSend->setGeometry(0, kTopHeight, w, kBarHeight);
  cmbSend->setGeometry(122, 4, std::max(60, w - 126), 24);
  pnlRecv->setGeometry(0, kTopHeight + kBarHeight, w, kBarHeight);
  LayOutTimeouts(w - 6);
  memoRecv->setGeometry(0, memoTop, w, std::max(0, h - bar - memoTop));
  for (QWidget* part : {pnlSend, pnlRecv, static_cast<QWidget*>(memoRecv)}) part->setVisible(terminal);
}

// Works leftwards from `right`, the acknowledge pair first. A pair takes its box, a gap of 6 and
// its label; the 10 between the pairs is skipped while x still equals `right`. Labels 48 and 54
// wide give 44 + 6 + 48 + 10 + 44 + 6 + 54 = 212.
int TfrmDownLoad::LayOutTimeouts(int right) {
  int x = right;
  for (const auto& [label, box] : {std::pair{lblAckTout, edtAckTout}, std::pair{lblSendTout, edtSendTout}}) {
    if (x != right) x -= 10;
    x -= box->width();
    box->move(x, box->y());
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    x -= 6 + textWidth;
    label->setGeometry(x, label->y(), textWidth, label->height());
  }
  return x;
}

void TfrmDownLoad::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutViews();
}

void TfrmDownLoad::ShowPortPanel() {
  pnlPort->setText(ComSet.PortName + QStringLiteral(":") + QString::number(ComSet.BaudRate) + QStringLiteral("bps"));
}

void TfrmDownLoad::SetMessage2(const QString& text, bool blue) {
  SetTextColour(lblMsg2, blue ? kBlue : kRed);
  lblMsg2->setText(text);
}

// --- Show and close ------------------------------------------------------------------------------

void TfrmDownLoad::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example when the window is restored after
  // being minimised. They must not reset a dialog in use, so FormShow runs just for a show made by
  // the program.
  if (!event->spontaneous()) FormShow();
}

void TfrmDownLoad::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) FormClose();
}

// Puts the dialog back to its opening state, as one object can be shown many times. DownloadState
// is taken from the caller but cut down to 0 or 1: a leftover 2 or 3 would let Start send without
// a reset.
void TfrmDownLoad::FormShow() {
  closed_ = false;
  tmAutoStart->stop();
  setWindowTitle(QStringLiteral("Download"));
  lblPname->setText(QStringLiteral("User Program"));
  SetCompactView();
  prgBar->hide();
  CancelTag = 0;

  lblMsg1->setVisible(ProductNo != 0);
  lblMsg2->show();
  lblMsg1->move(lblMsg1->x(), prgBar->y() + 2);
  lblMsg2->move(lblMsg2->x(), btnCancel->y() + 2);
  // Empties the line and sets it to red; the cable hint below keeps that colour, as it changes the
  // text alone.
  SetMessage2(QString(), false);
  sBar->SetText(0, QString());
  sBar->SetText(1, QString());

  if (DownloadState != 0) {
    lblMsg1->setText(Msg(kMsgBoardConnected));
    lblMsg2->setText(QString());
    DownloadState = 1;
  } else {
    lblMsg1->setText(Msg(kMsgNoBoard));
    lblMsg2->setText(Msg(kMsgCheckCable));
  }

  btnOk->setText(Msg(kMsgDownloadStart));
  btnCancel->setText(Msg(kMsgDownloadCancel));
  btnOpen->setText(Msg(kMsgSelectFile));
  btnSend->setText(LangNo == 0 ? QString::fromUtf8("送信") : QStringLiteral("Send"));
  btnOpen->move(width() - btnOpen->width() - 8, btnOpen->y());
  btnOk->setEnabled(true);

  echo_.clear();
  memoRecv->clear();
  cmbSend->setEditText(QString());
  ShowPortPanel();
  pnlFont->setText(QStringLiteral("FontSize:") + QString::number(memoRecv->font().pointSize()));
  ckDispHex->setChecked(true);
  edtAckTout->setText(QString::number(ComSet.Ack_Tout));
  edtSendTout->setText(QString::number(ComSet.SendTout));

  ckAutoStart->setChecked(true);
  ckAutoStart->setEnabled(false);

  StartTag = 0;
  btnOk->setFocus();
}

void TfrmDownLoad::FormClose() {
  // closed_ begins as true, so a hide before the first show does not store 100 from boxes that
  // were never filled.
  if (closed_) return;
  closed_ = true;
  tmAutoStart->stop();
  ComSet.SendTout = TimeoutFromText(edtSendTout->text());
  ComSet.Ack_Tout = TimeoutFromText(edtAckTout->text());
  DownloadState = 0;
}

// QDialog calls this for Esc and the close box. During a transfer btnCancelClick returns without
// hiding the dialog, so the window stays open and the request stops the transfer instead.
void TfrmDownLoad::reject() { btnCancelClick(); }

// --- Start, the loader and the transfer ----------------------------------------------------------

void TfrmDownLoad::btnOkClick() {
  if (transferRunning_ || connecting_ || !btnOk->isEnabled()) return;
  if (DownloadState == 0) {
    bool answered = false;
    {
      Busy busy(connecting_);
      ClosePort();
      answered = AutoConnect();
    }
    if (!isVisible()) return;  // closed during the search
    if (!answered) {
      // The port stays open, so that the loader can still be started with
      // the board's reset button.
      StartTag = 1;
      // The former value is kept and put back, not simply true, so a setting made elsewhere
      // survives. tmAutoStartTimer reports the missing board right afterwards.
      const bool messages = PortMsgOn;
      PortMsgOn = false;
      OpenPort(true);
      PortMsgOn = messages;
      tmAutoStartTimer();
      return;
    }
    OpenPort(true);
    DownloadState = 1;
  }
  if (DownloadState == 1) {
    // StartTag 1 marks the wait for the loader. If LoaderReady has not stopped the timer after
    // 1000 ms, tmAutoStartTimer finds the tag still set and reports that the board gave no answer.
    StartTag = 1;
    SendLine(QStringLiteral("Reset"));
    tmAutoStart->start(1000);
    return;
  }
  DownloadState = 2;
  StartDownload();
}

// One timer serves two waits, told apart by StartTag. State 1 with tag 0 means the pause after the
// loader's answer is over, and the transfer begins; other cases count as no answer. btnOkClick
// also calls this directly after a failed search, with state 0.
void TfrmDownLoad::tmAutoStartTimer() {
  tmAutoStart->stop();
  if (transferRunning_) return;
  if (DownloadState == 1 && StartTag == 0) {
    DownloadState = 2;
    StartDownload();
    return;
  }
  // LoaderReady goes no further while Start is disabled, so a late answer cannot begin a transfer
  // behind the open box.
  btnOk->setEnabled(false);
  if (AppMessageBox(Msg(kMsgBoardNoAnswer), QStringLiteral("Can't Download"), MB_YESNO | MB_ICONWARNING) != IDYES) done(mrCancel);
  // With state 0 the next click on Start searches for the board again.
  DownloadState = 0;
  StartTag = 0;
  btnOk->setEnabled(true);
}

bool TfrmDownLoad::StartEnabled() const { return btnOk->isEnabled(); }

void TfrmDownLoad::ShowLoaderBanner(const QString& line) { sBar->SetText(1, line); }

void TfrmDownLoad::LoaderReady() {
  // The loader has answered: the wait that followed "Reset" is over.
  tmAutoStart->stop();
  if (!btnOk->isEnabled()) return;
  PlayChime();
  lblMsg1->hide();
  SetMessage2(Msg(kMsgSendingProgram), true);
  btnOk->setFocus();
  if (ckAutoStart->isChecked()) {
    // The cleared tag makes the next timeout start the transfer, 500 ms from now. Without
    // AutoStart the state goes to 2 instead, and the next click on Start sends without another
    // reset.
    StartTag = 0;
    tmAutoStart->start(500);
  } else {
    DownloadState = 2;
  }
}

void TfrmDownLoad::WrongLoaderClose(const QString& line) {
  // Stopped before the box opens, since a pending wait could otherwise run out while the user
  // reads it.
  tmAutoStart->stop();
  AppMessageBox(line, QStringLiteral("Can't Download"), MB_OK | MB_ICONWARNING);
  done(mrCancel);
}

void TfrmDownLoad::CloseForLostLink() {
  tmAutoStart->stop();
  done(mrCancel);
}

void TfrmDownLoad::TakeTimeouts() {
  ComSet.SendTout = TimeoutFromText(edtSendTout->text());
  ComSet.Ack_Tout = TimeoutFromText(edtAckTout->text());
}

void TfrmDownLoad::StartDownload() {
  if (transferRunning_) return;
  // The flag stays set through the final message and done(), so neither Start nor the timer can
  // begin a second transfer in that time.
  Busy busy(transferRunning_);

  PortStatus(PortResult(true));
  lblMsg1->hide();
  SetMessage2(Msg(kMsgSendingProgram), true);
  btnOk->setEnabled(false);
  btnOpen->setEnabled(false);
  CancelTag = 0;
  sBar->SetText(0, QString());
  QApplication::processEvents();

  DownloadError = false;
  // Taken over once, before the first line: the send loop reads ComSet, so typing in the boxes
  // during a transfer does not change its pace.
  TakeTimeouts();
  const QString path = HexFilePath();
  if (!path.isEmpty() && QFileInfo(path).isFile())
    SendHexFile(path);
  else
    DownloadError = true;

  // Both must be clear. Cancel sets CancelTag alone, a missing file DownloadError alone, and a
  // refused file or a missed acknowledge sets both; the failure message is chosen by
  // DownloadError.
  if (CancelTag == 0 && !DownloadError) {
    prgBar->hide();
    DownloadState = 3;
    if (!PowerOnRun()) SendBytes("R", 1);
    AppMessageBox(Msg(kMsgDownloadDone), QStringLiteral("Information"), MB_OK | MB_ICONWARNING);
    if (Compact()) {
      done(mrOk);
    } else {
      btnCancel->setText(Msg(kMsgClose));
      SetMessage2(Msg(kMsgTransferDone), true);
    }
  } else {
    AppMessageBox(DownloadError ? Msg(kMsgDownloadError) : Msg(kMsgDownloadCancelled), QStringLiteral("Information"), MB_OK | MB_ICONWARNING);
    prgBar->hide();
    btnOk->setEnabled(false);
    SetMessage2(Msg(kMsgTransferIncomplete), false);
    sBar->SetText(0, QString());
    // State 2 falls back to 1, so that a further attempt begins with a reset. The test preserves
    // the 0 that FormClose writes if the dialog was closed meanwhile.
    if (DownloadState == 2) DownloadState = 1;
  }
  btnOpen->setEnabled(true);
  CancelTag = 0;
}

void TfrmDownLoad::SendHexFile(const QString& path) {
  auto refuse = [this](const QString& text) {
    sBar->SetText(1, text);
    CancelTag = 1;
    DownloadError = true;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    refuse(QStringLiteral("Can't open ... ") + path);
    return;
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    refuse(QStringLiteral("Can't open ... ") + path);
    return;
  }
  file.close();

  // A damaged or cut-off file never reaches the loader: a part of a program
  // on the board would be reported as a good download.
  const QList<THexLine> lines = HexSendLines(data);
  const THexCheck check = CheckHexLines(lines);
  if (!check.ok) {
    refuse(QStringLiteral("HEX error (line %1: %2) ").arg(check.line).arg(check.why) + path);
    return;
  }

  // A file of 1000 bytes gives a maximum of 1001. The extra 1 keeps the range from being 0 to 0,
  // which QProgressBar shows as a busy indicator, and the cap keeps a huge size within int.
  prgBar->setRange(0, static_cast<int>(std::min<qsizetype>(data.size() + 1, INT_MAX)));
  prgBar->setValue(0);
  prgBar->show();
  // Where the transfer is; written into the window a frame at a time.
  int reached = 0, highest = 0, shownHighest = 0;
  auto showProgress = [&] {
    FlushEcho();
    prgBar->setValue(std::min(reached, prgBar->maximum()));
    if (highest > shownHighest) {
      shownHighest = highest;
      // At least four digits: 0x1a2b is shown as 0x1A2B and 0x80 as 0x0080. The prefix is added
      // separately, so that toUpper leaves its x alone.
      sBar->SetText(0, QStringLiteral(" 0x") + QStringLiteral("%1").arg(highest, 4, 16, QLatin1Char('0')).toUpper());
    }
  };
  QElapsedTimer frame;
  frame.start();
  for (const THexLine& line : lines) {
    if (ckDispHex->isChecked()) echo_ << QString::fromLatin1(line.text);
    // Drawn before the line goes out, so that the drawing time does not fall into the wait for its
    // acknowledge.
    if (frame.elapsed() >= kFrameMs) {
      showProgress();
      frame.restart();
    }
    DelayMs(static_cast<unsigned>(ComSet.SendTout));
    // Cleared before the line is sent: an acknowledge left from the line before must not count for
    // this one, and clearing it after the send could wipe out a quick answer.
    AckReceived = false;
    SendLine(line.text);
    if (!WaitAck(static_cast<unsigned>(ComSet.Ack_Tout))) {
      // RecvLog first writes the waiting echo, so the message stands below the line that got no
      // answer.
      AddLogLine(RecvLog(), QStringLiteral("Ack Tout!"));
      DownloadError = true;
    }
    reached = line.end;
    if (DownloadError) CancelTag = 1;
    if (CancelTag == 1) break;
    // The end line needs its acknowledge like the others, but leaves the loop before its offset
    // could count towards the highest one.
    if (IsHexEndLine(line.text)) break;
    highest = std::max(highest, HexLoadOffset(line.text));
  }
  // Writes what has gathered since the last frame; without it the final lines would be missing
  // from the log until something else flushed them.
  showProgress();
  prgBar->hide();
}

QPlainTextEdit* TfrmDownLoad::RecvLog() {
  FlushEcho();
  return memoRecv;
}

void TfrmDownLoad::FlushEcho() {
  if (echo_.isEmpty()) return;
  // echo_ is emptied before the lines are written, so a nested call finds nothing and cannot write
  // them twice.
  const QStringList lines = std::exchange(echo_, {});
  AddLogLine(memoRecv, lines.join(QLatin1Char('\n')));
}

void TfrmDownLoad::btnCancelClick() {
  // The send loop looks at CancelTag after the current line was answered or timed out, so a cancel
  // takes effect between two lines.
  if (prgBar->isVisible() || transferRunning_) {
    CancelTag = 1;
    return;
  }
  // Tells the port search to stop. Once it returns, btnOkClick finds the dialog hidden and goes no
  // further.
  if (connecting_) PortScanRunning = false;
  done(mrCancel);
}

void TfrmDownLoad::btnOpenClick() {
  if (!MainFrame || transferRunning_) return;
  const QString current = MainFrame->HexFilePath();
  FileDialogCall call;
  // Begins in the present file's folder, or in DatPath_ when none is chosen. An empty result means
  // the box was cancelled and leaves the present file in place.
  call.folder = current.isEmpty() ? DatPath_ : ExtractFilePath(current);
  call.fileName = ExtractFileName(current);
  call.filter = QStringLiteral("Program (*.Hex *.hex *.HEX);;All Files (*)");
  const QString path = AppFileDialog(call);
  if (path.isEmpty()) return;
  MainFrame->SetHexFilePath(path);
  pnlPname->setText(ExtractFileName(path));
}

// --- Terminal ------------------------------------------------------------------------------------

void TfrmDownLoad::btnSendClick() {
  const QString text = cmbSend->currentText();
  SendLine(text);
  AddSendHistory(text);
}

// Enter stores the text and moves the focus to the Send button; it does not send by itself.
void TfrmDownLoad::cmbSendKeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  AddSendHistory(cmbSend->currentText());
  btnSend->setFocus();
}

void TfrmDownLoad::AddSendHistory(const QString& text) {
  // Upper and lower case count as different, so "run" and "Run" get an entry each while a repeated
  // "run" adds none.
  if (cmbSend->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) cmbSend->addItem(text);
}

void TfrmDownLoad::btnClearClick() {
  // The waiting echo goes as well, or the next frame would write old lines into the emptied log.
  echo_.clear();
  memoRecv->clear();
}

void TfrmDownLoad::lblSendTextDblClick() {
  if (DisplayMode != 1) {
    DisplayMode = 1;
    lblSendText->setText(QStringLiteral("Binary"));
    SetTextColour(lblSendText, kRed);
  } else {
    DisplayMode = 0;
    lblSendText->setText(QStringLiteral("Text"));
    // The normal colour comes from the dialog's palette, as the label's own was changed to red.
    SetTextColour(lblSendText, palette().color(QPalette::WindowText));
  }
}

void TfrmDownLoad::pnlFontDblClick() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, memoRecv->font(), this);
  if (!ok) return;
  memoRecv->setFont(font);
  pnlFont->setText(QStringLiteral("FontSize:") + QString::number(font.pointSize()));
}

void TfrmDownLoad::sBarDblClick() {
  if (!Compact()) {
    SetCompactView();
  } else {
    SetTerminalView();
    btnOpen->move(width() - btnOpen->width() - 8, btnOpen->y());
    MoveOnScreen(this, pos());  // grown downwards: up as far as the screen needs
  }
}

void TfrmDownLoad::pnlPortDblClick() {
  // The port is not changed under a running transfer or search.
  if (transferRunning_ || connecting_ || ComDialogOpen == 1) return;
  // The port is closed before its settings can change. ComDialogOpen bars a second dialog, and the
  // inner braces destroy this one before the flag falls. Settings are written when the dialog ends
  // with OK.
  ClosePort();
  ComDialogOpen = 1;
  {
    TfrmCom dialog(this);
    if (ShowModal(&dialog) == mrOk) {
      WriteIni();
      ShowPortPanel();
    }
  }
  ComDialogOpen = 0;
}

bool TfrmDownLoad::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == sBar) {
      sBarDblClick();
      return true;
    }
    if (watched == pnlPort) {
      pnlPortDblClick();
      return true;
    }
    if (watched == pnlFont) {
      pnlFontDblClick();
      return true;
    }
    if (watched == lblSendText) {
      lblSendTextDblClick();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && (watched == cmbSend || watched == cmbSend->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmbSendKeyPress(key);
      // Handled here, so neither the combo box nor the dialog acts on Enter a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
