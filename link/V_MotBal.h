#pragma once
// The motor balance window: reads and writes the trim the board keeps so
// that the robot drives straight (the left or the right motor slowed by up to
// 240) and its step value 1..20. "B:?" asks for the stored values and
// "B:lll,rrr,sss" stores new ones; the board answers both with a "B:" line.
#include <QDialog>

#include "link/LinkWindows.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

class TfrmMotBal : public QDialog, public TMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmMotBal(QWidget* owner = nullptr);
  ~TfrmMotBal() override;

  QGroupBox* pnlBase = nullptr;
  QSlider* tBarBal = nullptr;  // -240..240: below 0 slows the left motor, above 0 the right
  QLabel *pnlLdat = nullptr, *pnlRdat = nullptr, *pnlUdat = nullptr;
  QLabel *lblLdat = nullptr, *lblRdat = nullptr;
  QToolButton *btnLBal10 = nullptr, *btnLBal = nullptr, *btnRBal = nullptr, *btnRBal10 = nullptr;
  QToolButton *btnUpBal = nullptr, *btnDnBal = nullptr, *btnMotor = nullptr;
  QPushButton *btnRead = nullptr, *btnSave = nullptr, *btnClose = nullptr;
  int Step = 1;  // pnlUdat's Tag

  void FormShow();
  void FormClose();
  void btnCloseClick();
  void btnReadClick();
  void btnSaveClick();
  void tBarBalChange();
  void btnLBal10Click();
  void btnLBalClick();
  void btnRBalClick();
  void btnRBal10Click();
  void btnMotorClick();
  void btnUpBalClick();
  void btnDnBalClick();
  void BalanceData(const QString& line);
  void MonitorLine(const QString& line) override { BalanceData(line); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MoveBalance(int delta);
  void ShowStep(int step);
  void ClearDisplays();
  void SendAndWait(const QString& command);
};

extern TfrmMotBal* frmMotBal;
