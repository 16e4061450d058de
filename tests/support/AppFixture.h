#pragma once
// The whole environment as the program entry builds it: the main window
// fixture's windows and the simulated board on COM7 (every other port name
// has no device), reached through the real serial layer.
#include <memory>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/SimBoard.h"

class AppTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<SimBoard> board_;
  std::unique_ptr<ScopedPortMap> ports_;
};
