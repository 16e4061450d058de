#pragma once
// The serial link to the board: opening and closing the port, sending framed
// lines and raw bytes, the message-pumping waits, the port search, the receive
// thread with its line dispatcher, and the serial settings dialog.
//
// Everything here runs on the UI thread except TRecvThread::run, which only
// paces: it sleeps until the port has bytes or an error (or the receive
// time-out of a partial line ends) and then asks the UI thread to run one
// receive step. While the UI thread itself waits for the board (WaitAck,
// DelayMs) the port wakes the UI thread's event loop directly and the step
// runs there at once; the receive thread stands by meanwhile.
#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

#include "core/Banners.h"
#include "core/ComSettings.h"
#include "link/LinkWindows.h"
#include "core/RecvLine.h"
#include "platform/SerialPort.h"

class QCheckBox;
class QSocketNotifier;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QWidget;
class TRecvThread;

// --- Link state beside ComSet -----------------------------------------------------------------

extern TSerialPort PortHandle;          // the open port
extern QPointer<TRecvThread> RecvThread;  // the receive thread of the last OpenPort(true); frees itself
extern bool AckReceived;      // the board answered ('.', a banner during a search, a "B:" line)
extern bool DownloadError;    // the running download failed
extern bool PortMsgOn;        // an open failure is shown in a box
extern bool PortScanRunning;  // AutoConnect or ScanPorts runs; clearing it cancels the search
extern int ComDialogOpen;     // the main window's COM item's Tag: 1 while a serial dialog is open

// --- Port --------------------------------------------------------------------------------------

// (Re)opens the port named in ComSet with its line settings; with startThread
// also starts the receive thread. False when the port cannot be opened (shown
// in a box when PortMsgOn).
bool OpenPort(bool startThread);
// Stops the receive thread (processing messages until it has ended) and
// closes the port. Nothing when the port is not open.
void ClosePort();

// Head, text and delimiter in one write. Text is sent in Shift-JIS.
void SendLine(const QString& text);
void SendLine(const QByteArray& text);
// Bytes as they are, without framing.
void SendBytes(const char* bytes, int count);

QByteArray HeadText();   // by SendHead: SOH 0x01, STX 0x02, else nothing
QByteArray DelimText();  // by SendDlmt: ETX, CR, LF, CRLF, else nothing
int RecvDelimCode();     // by RecvDlmt: ETX 1, CR 2, LF 3, CRLF 4, else 0
int SupportedBaudRate(int baudRate);  // the rate a port opens at: one of the table, else 9600
// The line settings a port opens with, from ComSet: speed as above, 8 data
// bits or else 7, 1 stop bit or else 2, "ODD"/"EVEN" parity or else none.
TSerialLine PortLineSettings();

// Waits that keep the application responsive. They sleep in the event loop
// and wake for whatever arrives (a receive step, a timer, a click) or at their
// deadline. WaitAck: true as soon as AckReceived is set, false after more than
// ms milliseconds.
bool WaitAck(unsigned ms);
void DelayMs(unsigned ms);

// Finds a port on which a board answers "Ver"; leaves the port closed and
// PortName set to the port that answered. One search at a time: a search
// asked for while one runs returns false at once.
bool AutoConnect();

// Status panel 0 of the main window and its received-line log.
void LinkStatus(const QString& text);
// Panel 0 reports the port: its name followed by `result` (":OK", ":NG", or
// nothing while it is tried); the panel's tooltip names the device that a COM
// name opens.
void PortStatus(const QString& result = QString());
QString PortResult(bool ok);  // ":OK" or ":NG"
void LinkLog(const QString& line);

// --- Receive thread and dispatcher --------------------------------------------------------------

class TRecvThread : public QThread {
  Q_OBJECT
 public:
  // Created only by OpenPort: idle priority, frees itself, starts at once.
  TRecvThread();
  ~TRecvThread() override;

  TRecvLine Line;             // RecvBuf and RecvCount
  unsigned LastRecvTick = 0;  // when the last byte was taken or the receive time-out ran out

  // One receive step on the UI thread; true when bytes were waiting.
  bool PollReceive();
  // Hands the buffered bytes to the dispatcher as one line and empties the buffer.
  void DispatchLine();
  // True while a receive step (or the lost-link step) runs on the UI thread.
  static bool InReceiveStep();

  // Milliseconds until the receive time-out ends the line being received;
  // -1 while no line is being received.
  int LineTimeoutDue() const;

  // Asks the thread to end; its last act is ThreadRunning := false.
  void RequestStop();
  // The thread ends without touching the link any more (its port was closed
  // from inside one of its own receive steps).
  void Detach();
  // Wakes the sleeping thread to look at its stop request and LinkError.
  void Wake();

  // While a wait of the UI thread watches the port (nested watches count),
  // a readable port runs the receive step on the UI thread when its event
  // loop wakes, and the thread hands over no step for those bytes. Arm makes
  // sure the port can wake the present round of the wait.
  void Watch(bool on);
  void Arm();
  // The port wakes the UI thread no more; the thread paces the steps again.
  void Disarm();

 protected:
  void run() override;

 private:
  enum class TWake { Port, Request, Timeout };
  // Sleeps until the port has bytes or an error, a wake-up request, or
  // `timeoutMs` (-1: no time limit). With `portToo` false only a request or
  // the time ends the sleep.
  TWake Sleep(int timeoutMs, bool portToo);
  // After the port woke the thread: while the port is armed for the UI
  // thread, the thread sleeps until it is disarmed, a request comes or the
  // receive time-out of a line being received ends (returned as Timeout);
  // Port when not armed.
  TWake StandBy();
  // One receive step, never inside another; sets the time-out deadline.
  bool RunStep();
  void PortReadable();
  // Milliseconds until the receive time-out of the line being received ends,
  // by the deadline the last step left; -1 without a line.
  int DueMs() const;

  const int port_;     // the descriptor of the port opened with this thread
  int wake_ = -1;      // an event counter that ends the thread's sleep
  std::atomic<bool> stop_{false};
  std::atomic<bool> detached_{false};
  // The port-watching wait of the UI thread, and the thread standing by for it.
  QSocketNotifier* portReadable_ = nullptr;
  int watchDepth_ = 0;
  std::atomic<bool> armed_{false};       // the port wakes the UI thread
  std::atomic<bool> standingBy_{false};  // the thread leaves the port to it
  bool stepHeld_ = false;  // a step asked for inside another step waits for its end
  // When the receive time-out ends the line being received (TickCount), or
  // kNoDeadline; written by the steps, read by the thread.
  static constexpr long long kNoDeadline = -1;
  std::atomic<long long> lineDeadline_{kNoDeadline};
};

// Routes one received line (its bytes as received): logged in the main
// window, then handed to the window that takes it.
void DispatchReceivedLine(const QByteArray& bytes);

// The lost-link step: "COM:OFF", the port closed, the disconnection box, the
// download dialog or the sensor monitor closed.
void LostLink();
// Lowers the modem lines, closes the port's handle and clears the link flags.
void ReleasePort();

// --- Serial settings dialog ---------------------------------------------------------------------

class TfrmCom : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCom(QWidget* owner = nullptr);
  ~TfrmCom() override;

  QGroupBox* pnlCom = nullptr;
  QToolButton* btnPort = nullptr;
  QComboBox* cmbPort = nullptr;
  QLabel* lblBps = nullptr;
  QComboBox* cmbBps = nullptr;
  QCheckBox* ckRTS = nullptr;
  QGroupBox* pnlSend = nullptr;
  QLabel *lblSendHead = nullptr, *lblSendDlmt = nullptr;
  QComboBox *cmbSendHead = nullptr, *cmbSendDlmt = nullptr;
  QGroupBox* pnlRecv = nullptr;
  QLabel *lblRecvDlmt = nullptr, *lblRecvTout = nullptr, *lblRecvToutUnit = nullptr;
  QComboBox* cmbRecvDlmt = nullptr;
  QLineEdit* edtRecvTout = nullptr;
  QWidget* pnlPrgBar = nullptr;
  QProgressBar* prgBar = nullptr;
  QToolButton *btnOk = nullptr, *btnCancel = nullptr;

  void FormShow();
  void FormActivate() {}
  void FormDblClick();
  void btnOkClick();
  void btnCancelClick();
  void btnPortClick();
  // Fills the port list with every port COM1..COM100 that opens; with verify
  // the ports are probed with "Ver" and the search stops at a board.
  bool ScanPorts(bool verify);

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void reject() override;
};

extern TfrmCom* frmCom;  // the dialog while one is open
