#pragma once
// The windows that take part in the board link, as the receive step, the line
// dispatcher and the lost-link step see them. Each window derives from its
// link class beside its form class and registers itself in `LinkWindows` while
// it exists:
//
//   class TfrmCmps : public QDialog, public TMonitorLink { ... };
//   TfrmCmps::TfrmCmps(QWidget* owner) : QDialog(owner) { LinkWindows.Cmps = this; }
//   TfrmCmps::~TfrmCmps() { if (LinkWindows.Cmps == this) LinkWindows.Cmps = nullptr; }
//   void TfrmCmps::MonitorLine(const QString& line) { CompassData(line); }
//
// Lines reach a window only through these classes; a window that is not
// registered gets nothing and counts as not active.
#include <QString>

class QPlainTextEdit;
class QWidget;

// A monitor window that takes the board's report lines while it is live.
class TMonitorLink {
 public:
  virtual ~TMonitorLink() = default;
  // The window's Tag: 1 while it is shown as a live monitor. The controller
  // receiver dialog keeps it 1 while its Monitor button is down.
  int MonitorActive = 0;
  // A line for this window (the dispatcher has matched its keyword).
  virtual void MonitorLine(const QString& line) = 0;
};

// The sensor monitor (frmMoni).
class TSensorMonitorLink {
 public:
  virtual ~TSensorMonitorLink() = default;
  int MonitorActive = 0;  // the window's Tag: 1 while it is shown
  virtual QWidget* Form() = 0;
  virtual QPlainTextEdit* MonitorLog() = 0;  // memoMonitor
  virtual void ParseSensorLine(const QString& line) = 0;
  virtual void BoardBanner() = 0;
  virtual void ParseConnConfig(const QString& line) = 0;
  // The link is lost: the window closes (MonitorActive is already 0).
  virtual void CloseForLostLink() = 0;
};

// The download dialog (frmDownLoad).
class TDownloadLink {
 public:
  virtual ~TDownloadLink() = default;
  // The dialog's Tag: 0 idle, 1 waiting for the loader, 2 sending, 3 done,
  // 9 the loader of another board was seen.
  int DownloadState = 0;
  // btnCancel's Tag: 1 stops the transfer after the current line.
  int CancelTag = 0;
  // lblSendText's Tag: 1 shows received lines as "Binary", 0 as "Text".
  int DisplayMode = 0;

  virtual QWidget* Form() = 0;
  // Its Start button (btnOk) is enabled. The loader's "Update?(y/n):" is
  // answered only while the dialog is visible and this is true.
  virtual bool StartEnabled() const = 0;
  virtual QPlainTextEdit* RecvLog() = 0;  // memoRecv
  virtual void ShowLoaderBanner(const QString& line) = 0;  // status panel 1
  virtual void LoaderReady() = 0;
  virtual void WrongLoaderClose(const QString& line) = 0;
  // The link is lost while waiting for the loader: the dialog closes
  // (DownloadState is already 0).
  virtual void CloseForLostLink() = 0;
};

struct TLinkWindows {
  TDownloadLink* DownLoad = nullptr;   // frmDownLoad
  TSensorMonitorLink* Moni = nullptr;  // frmMoni: "CN1=", "CNio:", banners
  TMonitorLink* Cmps = nullptr;        // frmCmps: "D:" lines (CompassData)
  TMonitorLink* UssMoni = nullptr;     // frmUssMoni: "U:" lines (ParseUssLine)
  TMonitorLink* PixyMoni = nullptr;    // frmPixyMoni: "#Pixy:" lines (ParsePixyLine)
  TMonitorLink* MotBal = nullptr;      // frmMotBal: "B:" lines (BalanceData), AckReceived first
  TMonitorLink* VXK5830 = nullptr;     // frmVXK5830: "P:" lines (ReceiverData) while btnMonitor is down
};
extern TLinkWindows LinkWindows;

// Convenience reads of the registered windows.
int CurrentDownloadState();  // 0 when no download dialog exists
bool SensorMonitorActive();  // frmMoni's Tag is 1
