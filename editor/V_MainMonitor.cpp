// The main window's monitor commands: the sensor monitor and the motor
// balance window.
#include <QAction>
#include <QPushButton>

#include "editor/V_Main.h"
#include "link/V_Com.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "platform/Forms.h"

void TfrmMain::ConnectMonitorCommands() {
  connect(mmMonitor, &QAction::triggered, this, &TfrmMain::mmMonitorClick);
  connect(btnMonitor, &QPushButton::clicked, this, &TfrmMain::mmMonitorClick);
  connect(mmMotBalance, &QAction::triggered, this, &TfrmMain::mmMotBalanceClick);
  mmMonitor->setEnabled(true);
  btnMonitor->setEnabled(true);
  mmMotBalance->setEnabled(true);
}

// The monitor connects by itself when started; the search here only finds
// the board's port beforehand. The port is closed when the monitor ends.
void TfrmMain::mmMonitorClick() {
  if (!frmMoni || TFormRun::BringForward(frmMoni)) return;
  TFormRun run(frmMoni);
  AutoConnect();
  ShowModal(frmMoni);
  if (ComSet.Opened) ClosePort();
}

// A failure to open the port is told by OpenPort.
void TfrmMain::mmMotBalanceClick() {
  if (!frmMotBal || TFormRun::BringForward(frmMotBal)) return;
  TFormRun run(frmMotBal);
  if (!OpenPort(true)) return;
  ShowModal(frmMotBal);
  ClosePort();
}
