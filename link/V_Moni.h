#pragma once
// The sensor monitor: the connector configuration the board runs with, the
// live value of each connector CN1..CN10 and the board's LEDs. From here the
// user switches outputs, LEDs and servos, chooses the sub-I/O identity, sends
// free commands and opens the compass, ultrasonic, receiver and camera
// monitors.
//
// The board: "Reset" (edition 0) or "Ver" is answered by its banner; "S0:1"
// then streams a "CNio:" configuration line and "CN1=" sensor lines; "S0:0"
// stops them.
#include <QDialog>

#include "link/LinkWindows.h"
#include "core/SetupData.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class TStatusPanels;

class TfrmMoni : public QDialog, public TSensorMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmMoni(QWidget* owner = nullptr);
  ~TfrmMoni() override;

  // The main monitor has been started (the banner answered a start); output,
  // LED and servo commands are sent only while it is set.
  bool Monitoring = false;

  // Tags of the buttons. btnMoniStart: 1 while the main monitor was asked
  // for or runs (0 again on every activation of the window); the sub-monitor
  // buttons: 1 while that monitor was asked for or is shown; the LED buttons:
  // the state last shown.
  int MoniStartTag = 0;
  int CmpsTag = 0, UssTag = 0, VXK5830Tag = 0, PixyTag = 0;
  int GrnTag = 0, Red1Tag = 0, Red2Tag = 0;
  int LogOpen = 0;  // pnlTop's Tag: the log area is open

  QLabel* pnlTop = nullptr;
  QComboBox* cmbID = nullptr;
  QWidget* pnlBase = nullptr;
  QGroupBox* pnlCN[kConnCount] = {};
  QLineEdit* edtCN[kConnCount] = {};
  QLabel* pnlCNbin[kConnCount] = {};
  QLabel* pnlCNPercent[kConnCount] = {};
  QProgressBar* prgBarCN[kConnCount] = {};
  QToolButton* btnCN[kConnCount] = {};
  QSlider* tBarCN7 = nullptr;
  QSlider* tBarCN8 = nullptr;
  QGroupBox* pnlGrn = nullptr;
  QToolButton *btnGrn = nullptr, *btnRed1 = nullptr;
  QLabel *lblGrn = nullptr, *lblRed1 = nullptr;
  QGroupBox* pnlRed2 = nullptr;
  QToolButton* btnRed2 = nullptr;
  QLabel* lblRed2 = nullptr;
  QLabel* imgRobot = nullptr;
  QPushButton *btnMoniStart = nullptr, *btnClose = nullptr;
  QPushButton *btnCmps = nullptr, *btnVXK5830 = nullptr, *btnUss = nullptr, *btnPixy = nullptr;
  QWidget* pnlQM = nullptr;
  QPushButton *btnSend = nullptr, *btnClear = nullptr;
  QLineEdit* edtCmd = nullptr;
  QPlainTextEdit* memoMonitor = nullptr;
  TStatusPanels* sBar = nullptr;

  // Handlers.
  void FormActivate();
  void FormClose();
  void btnMoniStartClick();
  void btnCloseClick();
  void pnlTopDblClick();
  void btnCN01Click(int index);  // every output button, with its connector index
  void btnGrnClick();
  void btnRed1Click();
  void btnRed2Click();
  void tBarCN7Change();
  void tBarCN8Change();
  void cmbIDCloseUp();
  void btnSendClick();
  void btnClearClick();
  void btnCmpsClick();
  void btnUssClick();
  void btnVXK5830Click();
  void btnPixyClick();

  // Connects to the board if needed and asks for its banner (edition 0 with
  // the port closed: opens it and restarts the board). False when no board
  // could be reached.
  bool StartMonitor();
  void ShowConnPanel(int index);
  void ShowOptionButtons();

  // The board link.
  QWidget* Form() override { return this; }
  QPlainTextEdit* MonitorLog() override { return memoMonitor; }
  void ParseSensorLine(const QString& line) override;
  void BoardBanner() override;
  void ParseConnConfig(const QString& line) override;
  void CloseForLostLink() override;

  // Client heights of the two views: without the log area, and as it is now.
  int NormalHeight() const;
  int ViewHeight() const;
  static constexpr int kLogHeight = 200;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateConnector(int index);
  void CreateBottomRow();
  void CreateLogArea();
  void LayoutBoard(int pictureWidth);
  void LayoutLogArea();
  void ShowRobotPicture();
  void SetLed(QToolButton* button, int& tag, bool on, bool red);
  void SetOutputGlyph(int index, bool high);
  void OpenSubMonitor(int& tag, QDialog* form, const char* stopCommand);
  void CentreOnMainWindow();
  void SendIfMonitoring(const QString& command);
  bool closing_ = false;
};

extern TfrmMoni* frmMoni;
