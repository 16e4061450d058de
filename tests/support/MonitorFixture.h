#pragma once
// A fixture for the monitor windows: the link fixture's simulated board on
// COM7, the installation's pictures and English texts, the five monitor
// windows and the controller receiver dialog created as at program start, a counted chime, and modal windows
// run through the modal seam by the actions a test gives them.
#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>

#include "tests/support/LinkFixture.h"

class TfrmCmps;
class TfrmMoni;
class TfrmMotBal;
class TfrmPixyMoni;
class TfrmUssMoni;
class TfrmVXK5830;

class MonitorTest : public LinkTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What happens while `form` is shown modally (before it is hidden again).
  void OnModal(QDialog* form, std::function<void()> action) { modal_[form] = std::move(action); }
  // Shows `form` through the modal seam and runs its action.
  int RunModal(QDialog* form, std::function<void()> action);

  // Command lines the board has received since the last ClearRecords.
  QList<QByteArray> Sent() const { return board_->Lines(); }
  // Waits (bounded) until the board has received `line`.
  bool WaitSent(const QByteArray& line, int timeoutMs = 3000) const;
  // Lets the window settle after it was shown (its activation).
  static void Settle();

  std::unique_ptr<QWidget> owner_;
  TfrmMoni* moni_ = nullptr;
  TfrmCmps* cmps_ = nullptr;
  TfrmUssMoni* uss_ = nullptr;
  TfrmPixyMoni* pixy_ = nullptr;
  TfrmMotBal* motBal_ = nullptr;
  TfrmVXK5830* vxk_ = nullptr;  // the controller receiver dialog
  int chimes_ = 0;

 private:
  QMap<QWidget*, std::function<void()>> modal_;
  QString previousProgramDir_;
};

// The set-up data back to an empty set-up with every connector an input.
void ResetSetupData();
