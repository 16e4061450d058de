// The main window's monitor commands: the Monitor button and menu item, and
// the motor balance item, each leaving the port closed when it ends.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "editor/V_Main.h"
#include "link/V_Com.h"
#include "link/V_MotBal.h"
#include "link/V_Moni.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MonitorFixture.h"

namespace {

// Runs the main window's commands against a simulated board that the port map offers as COM7.
// OnModal installs a handler that does the user's part inside the modal window and notes the
// window's object name in shown_, so a test can tell afterwards which windows ran. Link globals
// and setup data are reset on both sides of a test because they outlive the fixture.
class MonitorCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ResetLinkGlobals();
    MainWindowTest::SetUp();
    ResetSetupData();
    // The board must exist first: the port map is built from its SlavePath. TearDown releases the
    // two in the opposite order.
    board_ = std::make_unique<SimBoard>();
    ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
    ComSet.PortName = "COM7";
    ComSet.RecvTout = 50;
    board_->SetStreamPeriod(10);
  }
  void TearDown() override {
    SetModalHandler(nullptr);
    ClosePort();
    // The receive thread may still be ending after ClosePort. Waiting for RecvThread to become
    // null, for 2000 ms at most, keeps it from running on while the board and the globals go away.
    PumpUntil([] { return RecvThread.isNull(); }, 2000);
    ports_.reset();
    board_.reset();
    MainWindowTest::TearDown();
    ResetLinkGlobals();
    ResetSetupData();
  }
  // Runs `action` in the next modal window and records which one it was.
  void OnModal(const std::function<void(QWidget*)>& action) {
    // `action` is captured by value because the handler runs after OnModal has returned.
    SetModalHandler([this, action](QWidget* form) {
      shown_ << form->objectName();
      action(form);
      return 0;
    });
  }

  std::unique_ptr<SimBoard> board_;
  std::unique_ptr<ScopedPortMap> ports_;
  QStringList shown_;
};

TEST_F(MonitorCommandTest, MonitorButtonFindsTheBoardShowsTheMonitorAndClosesThePort) {
  EXPECT_TRUE(main_->btnMonitor->isEnabled());
  EXPECT_TRUE(main_->mmMonitor->isEnabled());
  OnModal([&](QWidget*) {
    EXPECT_EQ(main_->sBar->Text(0), "COM7:OK");
    // Finding the board leaves the port closed; it is open only after btnMoniStart has been
    // clicked.
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_EQ(frmMoni->MonitorActive, 1);
    PumpFor(30);
    QTest::mouseClick(frmMoni->btnMoniStart, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return !frmMoni->pnlCNbin[0]->text().isEmpty(); }, 3000));
    EXPECT_TRUE(ComSet.Opened);
    QTest::mouseClick(frmMoni->btnClose, Qt::LeftButton);
  });
  QTest::mouseClick(main_->btnMonitor, Qt::LeftButton);
  EXPECT_EQ(shown_, QStringList{"frmMoni"});
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_TRUE(board_->Lines().contains("S0:0"));

  shown_.clear();
  OnModal([&](QWidget*) { QTest::mouseClick(frmMoni->btnClose, Qt::LeftButton); });
  main_->mmMonitor->trigger();
  EXPECT_EQ(shown_, QStringList{"frmMoni"});
}

TEST_F(MonitorCommandTest, MotorBalanceNeedsTheOpenPort) {
  EXPECT_TRUE(main_->mmMotBalance->isEnabled());
  OnModal([&](QWidget*) {
    EXPECT_TRUE(ComSet.Opened);
    EXPECT_TRUE(ComSet.ThreadRunning);
    EXPECT_EQ(frmMotBal->pnlUdat->text(), "5");  // read when shown
    QTest::mouseClick(frmMotBal->btnClose, Qt::LeftButton);
  });
  main_->mmMotBalance->trigger();
  EXPECT_EQ(shown_, QStringList{"frmMotBal"});
  EXPECT_FALSE(ComSet.Opened);

  shown_.clear();
  ClearBoxes();
  // COM55 is not in the port map, so opening fails: one warning appears and the motor balance
  // window is never run.
  ComSet.PortName = "COM55";
  main_->mmMotBalance->trigger();
  EXPECT_TRUE(shown_.isEmpty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Warning!");
}

}  // namespace
