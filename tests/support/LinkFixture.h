#pragma once
// A fixture for the serial link tests: a simulated board on a pseudo-terminal
// reachable as COM7 (every other port name has no device), ComSet at its
// defaults with COM7 chosen, the English texts, and every message box
// answered with OK and recorded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Dialogs.h"
#include "tests/support/SimBoard.h"

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens COM7 with its receive thread.
  void OpenBoard();
  // The texts of the boxes shown so far.
  QStringList BoxTexts() const;

  std::unique_ptr<SimBoard> board_;
  std::unique_ptr<ScopedPortMap> ports_;
  std::vector<MessageBoxCall> boxes_;
};

// Link state and settings back to their start values.
void ResetLinkGlobals();
