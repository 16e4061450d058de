#pragma once
// The compass monitor: a dial with a needle for the robot's direction and,
// for the compass kinds that measure tilt, nine-step bars for pitch and roll.
// The board's "D:" lines reach it while it is shown; the sensor monitor
// switches the compass report on and off.
#include <QDialog>
#include <QImage>

#include "link/LinkWindows.h"

class QLabel;
class QPushButton;
class TStatusPanels;

// Which compass the set-up names, tested in this order.
enum class CompassKind { Hmc6352, SixD, NineD, None };
CompassKind CurrentCompassKind();

class TfrmCmps : public QDialog, public TMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmCmps(QWidget* owner = nullptr);
  ~TfrmCmps() override;

  QWidget* pnlBase = nullptr;
  QLabel* imgScale = nullptr;  // shows Scale
  QWidget* pnlPitch = nullptr;
  QLabel* pnlPitchN[9] = {};  // pnlPitch1 (top) .. pnlPitch9 (bottom)
  QLabel* lblPitch = nullptr;
  QWidget* pnlRoll = nullptr;
  QLabel* pnlRollN[9] = {};  // pnlRoll1 (right) .. pnlRoll9 (left)
  QLabel* lblRoll = nullptr;
  QPushButton* btnClose = nullptr;
  TStatusPanels* sBar = nullptr;

  QImage Scale;  // the dial, 360 x 360
  // The needle drawn last, kept so that it can be erased.
  int CentreX = 0, TipX = 0, CentreY = 0, TipY = 0;

  void FormShow();
  void btnCloseClick();
  void CompassData(const QString& line);
  void MonitorLine(const QString& line) override { CompassData(line); }

  void DrawDial();
  void DrawNeedle(int direction);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowBars(QLabel* const panels[9], int index);
};

extern TfrmCmps* frmCmps;
