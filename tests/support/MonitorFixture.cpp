/*
 * Adds the monitor windows to the link fixture and replaces chimes and modal loops with test
 * callbacks. SetUp prepares the board, texts and set-up data before it creates the windows.
 * RunModal stores an action under its form, and the modal handler looks it up when that form is
 * shown. TearDown deletes the windows through their owner while the simulated board still exists.
 */
#include "tests/support/MonitorFixture.h"

#include <QApplication>

#include "blocks/V_VXK5830.h"
#include "core/LangList.h"
#include "core/MonitorSettings.h"
#include "link/V_Cmps.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "platform/AppPaths.h"
#include "platform/Chime.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/TestEnv.h"

void ResetSetupData() {
  for (int i = 0; i < kConnCount; ++i) {
    ConnMode[i] = kModeInput;
    // Names count from 1, so index 0 becomes "CN1".
    ConnName[i] = QStringLiteral("CN%1").arg(i + 1);
  }
  SetupFlags = TSetupFlags{};
  subIoOn = false;
  subIoId = 0;
  for (int n = 0; n < kUssCount; ++n) UssName[n] = kDefaultUssName[n];
  for (int k = 0; k < kSigCount; ++k) SigColor[k] = kDefaultSigColor[k];
}

void MonitorTest::SetUp() {
  LinkTest::SetUp();
  previousProgramDir_ = ProgramDir();
  SetProgramDir(InstallDir());  // the robot pictures; nothing is written there
  LangFile[1] = InstallDir() + QStringLiteral("English.Txt");
  ASSERT_TRUE(LoadLangList(1));
  LangNo = 1;
  ResetSetupData();
  SetChimeHandler([this] { ++chimes_; });
  SetModalHandler([this](QWidget* form) {
    auto* dialog = qobject_cast<QDialog*>(form);
    // A form with no action, or an empty one, just returns its present result. An action stays
    // stored, so it runs again if the form is shown again.
    if (auto it = modal_.find(form); it != modal_.end() && *it) (*it)();
    return dialog ? dialog->result() : 0;
  });

  owner_ = std::make_unique<QWidget>();
  cmps_ = new TfrmCmps(owner_.get());
  moni_ = new TfrmMoni(owner_.get());
  motBal_ = new TfrmMotBal(owner_.get());
  pixy_ = new TfrmPixyMoni(owner_.get());
  uss_ = new TfrmUssMoni(owner_.get());
  frmVXK5830 = vxk_ = new TfrmVXK5830(owner_.get());
}

void MonitorTest::TearDown() {
  SetModalHandler(nullptr);
  SetColorDialogHandler(nullptr);
  owner_.reset();
  SetChimeHandler(nullptr);
  SetProgramDir(previousProgramDir_);
  ResetSetupData();
  LinkTest::TearDown();
}

int MonitorTest::RunModal(QDialog* form, std::function<void()> action) {
  OnModal(form, std::move(action));
  return ShowModal(form);
}

bool MonitorTest::WaitSent(const QByteArray& line, int timeoutMs) const {
  // Matches complete lines recorded since the last clearing, so an earlier equal line satisfies
  // the wait at once.
  return PumpUntil([&] { return board_->Lines().contains(line); }, timeoutMs);
}

void MonitorTest::Settle() { PumpFor(30); }
