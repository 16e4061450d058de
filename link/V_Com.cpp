// The serial link: port, framing, sends, waits and the port search.
#include "link/V_Com.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <algorithm>
#include <climits>

#include "link/LinkLog.h"
#include "shared/MainFrame.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

TSerialPort PortHandle;
QPointer<TRecvThread> RecvThread;
bool AckReceived = false;
bool DownloadError = false;
bool PortMsgOn = true;
bool PortScanRunning = false;
int ComDialogOpen = 0;
TLinkWindows LinkWindows;

namespace {

// Set while ClosePort waits for the receive thread: a port opened meanwhile
// would be closed again under its opener.
int g_closeWaits = 0;

// How long a send waits for the device to release CTS.
constexpr unsigned kCtsWaitMs = 2000;

constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 76800, 115200};

void ShowOpenFailure() {
  const QString& name = ComSet.PortName;
  QString text;
  if (LangNo == 0) {
    text = ComDialogOpen == 1 ? QString::fromUtf8("%1 は使用出来ません\n接続ポートを変えて下さい")
                              : QString::fromUtf8("%1 に接続出来ません\n接続ケーブルを確認して下さい");
  } else {
    text = ComDialogOpen == 1 ? QStringLiteral("Can't connect to %1. Please select another port.")
                              : QStringLiteral("Can't connect to %1. Please check the cable.");
  }
  AppMessageBox(text.arg(name), QStringLiteral("Warning!"), MB_OK | MB_ICONWARNING);
}

// The memo of the active form among the download dialog and the sensor monitor.
QPlainTextEdit* ActiveLinkLog() {
  QWidget* active = QApplication::activeWindow();
  if (TDownloadLink* d = LinkWindows.DownLoad; d && active && d->Form() == active) return d->RecvLog();
  if (TSensorMonitorLink* m = LinkWindows.Moni; m && active && m->Form() == active) return m->MonitorLog();
  return nullptr;
}

bool PortWritable() { return ComSet.Opened && PortHandle.IsOpen(); }

void ShowSendError() {
  AppMessageBox(QStringLiteral("Send ClearCommError dwErrorMask != 0"), QApplication::applicationName(), MB_OK);
}

// Waits, keeping the windows responsive, while the device holds CTS.
void WaitWhileCtsHeld() {
  if (QPlainTextEdit* log = ActiveLinkLog()) AddLogLine(log, QStringLiteral("CTS Hold"));
  const unsigned start = TickCount();
  while (PortWritable() && PortHandle.Status().ctsHold && TickCount() - start < kCtsWaitMs) ProcessMessagesOnce();
}

}  // namespace

TSerialLine PortLineSettings() {
  TSerialLine line;
  line.baudRate = SupportedBaudRate(ComSet.BaudRate);
  line.dataBits = ComSet.ByteSize == 8 ? 8 : 7;
  line.twoStopBits = ComSet.StopBits != 1;
  line.parity = ComSet.Parity == QLatin1String("ODD")    ? TParity::Odd
                : ComSet.Parity == QLatin1String("EVEN") ? TParity::Even
                                                         : TParity::None;
  return line;
}

int CurrentDownloadState() { return LinkWindows.DownLoad ? LinkWindows.DownLoad->DownloadState : 0; }

bool SensorMonitorActive() { return LinkWindows.Moni && LinkWindows.Moni->MonitorActive == 1; }

int SupportedBaudRate(int baudRate) {
  for (int rate : kBaudRates)
    if (rate == baudRate) return rate;
  return 9600;
}

QByteArray HeadText() {
  if (ComSet.SendHead == QLatin1String("SOH")) return QByteArray("\x01", 1);
  if (ComSet.SendHead == QLatin1String("STX")) return QByteArray("\x02", 1);
  return QByteArray();
}

QByteArray DelimText() {
  if (ComSet.SendDlmt == QLatin1String("ETX")) return QByteArray("\x03", 1);
  if (ComSet.SendDlmt == QLatin1String("CR")) return QByteArray("\r");
  if (ComSet.SendDlmt == QLatin1String("LF")) return QByteArray("\n");
  if (ComSet.SendDlmt == QLatin1String("CRLF")) return QByteArray("\r\n");
  return QByteArray();
}

int RecvDelimCode() {
  if (ComSet.RecvDlmt == QLatin1String("ETX")) return 1;
  if (ComSet.RecvDlmt == QLatin1String("CR")) return 2;
  if (ComSet.RecvDlmt == QLatin1String("LF")) return 3;
  if (ComSet.RecvDlmt == QLatin1String("CRLF")) return 4;
  return 0;
}

void LinkStatus(const QString& text) {
  if (MainFrame) MainFrame->ShowLinkStatus(text);
}

void PortStatus(const QString& result) {
  const QString name = ComSet.PortName;
  const QString listed = PortListText(name);
  if (MainFrame) MainFrame->ShowLinkStatus(name + result, listed != name ? listed : QString());
}

QString PortResult(bool ok) { return ok ? QStringLiteral(":OK") : QStringLiteral(":NG"); }

void LinkLog(const QString& line) {
  if (MainFrame) MainFrame->AddLinkLog(line);
}

// --- Port --------------------------------------------------------------------------------------

bool OpenPort(bool startThread) {
  ClosePort();
  if (g_closeWaits > 0 || ComSet.Opened) return false;
  if (!PortHandle.Open(PortDevice(ComSet.PortName))) {
    if (PortMsgOn) ShowOpenFailure();
    ComSet.Opened = false;
    ComSet.ThreadRunning = false;
    ComSet.LinkError = true;
    return false;
  }
  PortHandle.SetRts(false);
  PortHandle.SetDtr(false);
  PortHandle.SetLine(PortLineSettings());
  PortHandle.SetRts(ComSet.RtsControl);
  ComSet.Opened = true;
  ComSet.LinkError = false;
  if (startThread) RecvThread = new TRecvThread;
  return true;
}

void ClosePort() {
  if (!ComSet.Opened) return;
  if (ComSet.ThreadRunning) {
    if (!RecvThread) {
      ComSet.ThreadRunning = false;
    } else if (TRecvThread::InReceiveStep()) {
      // Called from a receive step: the thread cannot end before the step
      // returns, so it is let go and ends on its own right after.
      RecvThread->Detach();
      ComSet.ThreadRunning = false;
    } else {
      RecvThread->RequestStop();
      ++g_closeWaits;
      while (ComSet.ThreadRunning) ProcessMessagesOnce();
      --g_closeWaits;
    }
  }
  // The lost-link step, run meanwhile, may have closed the port already.
  ReleasePort();
}

void ReleasePort() {
  if (PortHandle.IsOpen()) {
    PortHandle.SetDtr(false);
    PortHandle.SetRts(false);
  }
  PortHandle.Close();
  ComSet.Opened = false;
  ComSet.ThreadRunning = false;
  ComSet.LinkError = false;
}

// --- Sends -------------------------------------------------------------------------------------

void SendLine(const QString& text) { SendLine(ToAnsi(text)); }

void SendLine(const QByteArray& text) {
  if (!PortWritable()) return;
  const QByteArray frame = HeadText() + text + DelimText();
  const TCommStatus status = PortHandle.Status();
  if (status.errors != 0) {
    ShowSendError();
    if (TDownloadLink* d = LinkWindows.DownLoad; d && d->DownloadState > 0) {
      AddLogLine(d->RecvLog(), FromAnsi(text));
      DownloadError = true;
      ComSet.LinkError = true;
      // The receive thread sleeps until the port has something: it is told.
      if (RecvThread) RecvThread->Wake();
    }
    return;
  }
  if (ComSet.RtsControl && status.ctsHold) WaitWhileCtsHeld();
  // The box or the wait may have let the port close.
  if (PortWritable()) PortHandle.Write(frame.constData(), static_cast<int>(frame.size()));
}

void SendBytes(const char* bytes, int count) {
  if (!PortWritable() || count <= 0) return;
  if (PortHandle.Status().errors != 0) {
    ShowSendError();
    return;
  }
  if (PortWritable()) PortHandle.Write(bytes, count);
}

// --- Waits -------------------------------------------------------------------------------------

namespace {
// Handles the application's events, sleeping while there are none, until
// `done` holds (true) or `ms` milliseconds have passed (false). Each event
// wakes the wait, so it sees `done` as soon as the event that sets it has run.
// While it waits, bytes from the board wake it directly and are read at once.
class TPortWatch {
 public:
  TPortWatch() {
    // A wait inside a receive step leaves the port to the steps after it.
    if (RecvThread && !TRecvThread::InReceiveStep()) thread_ = RecvThread;
    if (thread_) thread_->Watch(true);
  }
  ~TPortWatch() {
    if (thread_) thread_->Watch(false);
  }
  TPortWatch(const TPortWatch&) = delete;
  TPortWatch& operator=(const TPortWatch&) = delete;
  void Arm() {
    if (thread_) thread_->Arm();
  }

 private:
  QPointer<TRecvThread> thread_;
};

bool WaitFor(bool (*done)(), unsigned ms) {
  const unsigned start = TickCount();
  if (done && done()) return true;
  if (ms == 0) return false;
  TPortWatch watch;
  for (;;) {
    if (done && done()) return true;
    const unsigned passed = TickCount() - start;
    if (passed >= ms) return false;
    watch.Arm();
    ProcessMessagesOnce(static_cast<int>(std::min<unsigned>(ms - passed, INT_MAX)));
  }
}
}  // namespace

bool WaitAck(unsigned ms) {
  // False only when more than ms milliseconds have passed.
  return WaitFor([] { return AckReceived; }, ms == UINT_MAX ? ms : ms + 1);
}

void DelayMs(unsigned ms) { WaitFor(nullptr, ms); }

// --- Port search -------------------------------------------------------------------------------

namespace {
// Opens the port named in ComSet, asks for the banner, closes: true when a
// board answered within 200 ms.
bool ProbePort() {
  if (!OpenPort(true)) return false;
  SendLine(QByteArray("Ver"));
  const bool answered = WaitAck(200);
  ClosePort();
  return answered;
}
}  // namespace

bool AutoConnect() {
  if (PortScanRunning) return false;
  PortScanRunning = true;
  const RS232C saved = ComSet;
  QString found = saved.PortName;
  AckReceived = false;
  PortMsgOn = false;

  if (!ProbePort()) {
    for (int n = 1; n <= 100; ++n) {
      ComSet.PortName = QStringLiteral("COM%1").arg(n);
      PortStatus();
      if (ProbePort()) {
        found = ComSet.PortName;
        break;
      }
      ProcessMessagesOnce(0);
      if (PortMsgOn || !PortScanRunning) break;
    }
  }

  ClosePort();
  ComSet.CopySettingsFrom(saved);
  ComSet.PortName = found;
  PortMsgOn = true;
  PortStatus(PortResult(AckReceived));
  PortScanRunning = false;
  return AckReceived;
}
