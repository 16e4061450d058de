#include "tests/support/AppFixture.h"

#include "editor/V_Main.h"
#include "link/V_Cmps.h"
#include "link/V_Com.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "tests/support/LinkFixture.h"

void CreateMonitorWindows(QWidget* owner) {
  frmCmps = new TfrmCmps(owner);
  frmMoni = new TfrmMoni(owner);
  frmMotBal = new TfrmMotBal(owner);
  frmPixyMoni = new TfrmPixyMoni(owner);
  frmUssMoni = new TfrmUssMoni(owner);
}

void AppTest::SetUp() {
  ResetLinkGlobals();
  board_ = std::make_unique<SimBoard>();
  ASSERT_TRUE(board_->IsOk());
  ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
  MainWindowTest::SetUp();
  ComSet.PortName = QStringLiteral("COM7");
  ComSet.RecvTout = 50;
  CreateMonitorWindows(main_);
}

void AppTest::TearDown() {
  ClosePort();
  // The finished thread frees itself through the event loop.
  PumpUntil([] { return RecvThread.isNull(); }, 2000);
  MainWindowTest::TearDown();
  ports_.reset();
  board_.reset();
  ResetLinkGlobals();
}
