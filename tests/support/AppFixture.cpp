/*
 * Puts a simulated board behind COM7 before the main window's set-up runs, and takes it away again
 * after that window's teardown.
 */
#include "tests/support/AppFixture.h"

#include "link/V_Com.h"
#include "tests/support/LinkFixture.h"

void AppTest::SetUp() {
  ResetLinkGlobals();
  board_ = std::make_unique<SimBoard>();
  ASSERT_TRUE(board_->IsOk());
  ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
  MainWindowTest::SetUp();
  ComSet.PortName = QStringLiteral("COM7");
  ComSet.RecvTout = 50;
}

void AppTest::TearDown() {
  // The port is closed first, while the board and the port map still exist.
  ClosePort();
  // The finished thread frees itself through the event loop.
  PumpUntil([] { return RecvThread.isNull(); }, 2000);
  MainWindowTest::TearDown();
  ports_.reset();
  board_.reset();
  ResetLinkGlobals();
}
