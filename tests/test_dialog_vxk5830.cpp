// The controller receiver dialog: buttons and stick directions in and out,
// the one-button group, C that compiles for what it stores, and the receiver
// monitor against the simulated board.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "blocks/V_VXK5830.h"
#include "link/V_Com.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/LinkFixture.h"

namespace {

// Drives the controller receiver dialog, first on its own and then with its monitor on a simulated
// board. Load puts a condition into EditBuf, Run shows the dialog while a callback clicks in it,
// and the test reads EditBuf afterwards; val1 holds the button bits and val2 the stick direction.
// The monitor tests also watch ComSet and the lines the board received, waiting with PumpUntil
// because the board answers later.
void Load(int val1, int val2, const QString& cmt = QString()) {
  EditBuf = TEditBuf{.sno = kIf, .cno = 43, .val1 = val1, .val2 = val2, .val3 = 9, .cmt = cmt};
}
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
void Ok(TfrmVXK5830& d) { Click(d.btnOk); }

class ReceiverDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TfrmVXK5830>();
    frmVXK5830 = form_.get();
  }
  int Run(const std::function<void(TfrmVXK5830&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  std::unique_ptr<TfrmVXK5830> form_;
};

TEST_F(ReceiverDialogTest, ChoicesGiveTheirValues) {
  using Act = std::function<void(TfrmVXK5830&)>;
  struct Case {
    const char* name;
    Act act;
    int val1, val2;
  };
  // A moved stick sets one bit of val1 and a pressed one sets two: 4096 or 12288 (4096 + 8192) for
  // the right, 16384 or 49152 (16384 + 32768) for the left. val2 is the direction 1 to 8, with 0
  // for pressed. Only the last button chosen counts, so L1 after a stick also clears the direction
  // 5.
  const Case cases[] = {
      {"nothing", [](TfrmVXK5830&) {}, 0, 0},
      {"circle", [](TfrmVXK5830& d) { Click(d.btnRR); }, 512, 0},
      {"R1", [](TfrmVXK5830& d) { Click(d.btnR1); }, 1, 0},
      {"right stick right", [](TfrmVXK5830& d) { Click(d.btnRJ), Click(d.rbJoy[3]); }, 4096, 3},
      {"right stick pressed", [](TfrmVXK5830& d) { Click(d.btnRJ), Click(d.rbJoy[0]); }, 12288, 0},
      {"left stick pressed", [](TfrmVXK5830& d) { Click(d.btnLJ), Click(d.rbJoy[0]); }, 49152, 0},
      {"left stick up-left", [](TfrmVXK5830& d) { Click(d.btnLJ), Click(d.rbJoy[8]); }, 16384, 8},
      {"released again", [](TfrmVXK5830& d) { Click(d.btnL2), Click(d.btnL2); }, 0, 0},
      {"stick, then L1", [](TfrmVXK5830& d) { Click(d.btnLJ), Click(d.rbJoy[5]), Click(d.btnL1); }, 4, 0},
      {"square after cross", [](TfrmVXK5830& d) { Click(d.btnRD), Click(d.btnRL); }, 2048, 0},
  };
  for (const Case& c : cases) {
    Load(0, 0, "rx");
    Run([&](TfrmVXK5830& d) {
      c.act(d);
      Ok(d);
    });
    EXPECT_EQ(EditBuf.val1, c.val1) << c.name;
    EXPECT_EQ(EditBuf.val2, c.val2) << c.name;
    // Load put 9 here, so the 0 comes from the dialog.
    EXPECT_EQ(EditBuf.val3, 0) << c.name;
    EXPECT_EQ(EditBuf.cno, 43) << c.name;
    EXPECT_EQ(EditBuf.cmt, "rx") << c.name;
  }
}

TEST_F(ReceiverDialogTest, ShowAndOkKeepTheBlock) {
  // For 49152 and 12288 both bits have to lead back to a pressed stick; taking only the lower bit
  // would save 16384 or 4096.
  for (const auto& [val1, val2] : {std::pair{0, 0}, {1024, 0}, {16384, 5}, {49152, 0}, {12288, 0}, {4096, 8}}) {
    Load(val1, val2);
    Run(Ok);
    EXPECT_EQ(EditBuf.val1, val1);
    EXPECT_EQ(EditBuf.val2, val2);
  }
}

TEST_F(ReceiverDialogTest, ShowPutsTheButtonDownAndTheDirectionPanelUnderItsStick) {
  Load(0, 0);
  Run([&](TfrmVXK5830& d) {
    for (int k = 0; k < kReceiverButtons; ++k) EXPECT_FALSE(d.Button(k)->isChecked());
    EXPECT_TRUE(d.pnlJoy->isHidden());
  });
  Load(49152, 0);
  Run([&](TfrmVXK5830& d) {
    EXPECT_TRUE(d.btnLJ->isChecked());
    EXPECT_FALSE(d.pnlJoy->isHidden());
    EXPECT_TRUE(d.rbJoy[0]->isChecked());
    // Moving left by half the difference in width puts the centre of the panel under the centre of
    // the stick button.
    EXPECT_EQ(d.pnlJoy->x(), d.btnLJ->x() - (d.pnlJoy->width() - d.btnLJ->width()) / 2);
  });
  Load(4096, 6);
  Run([&](TfrmVXK5830& d) {
    EXPECT_TRUE(d.btnRJ->isChecked());
    EXPECT_FALSE(d.btnLJ->isChecked());
    EXPECT_TRUE(d.rbJoy[6]->isChecked());
    Click(d.btnRJ);  // up again: the panel goes
    EXPECT_TRUE(d.pnlJoy->isHidden());
  });
  Load(0x0001 | 0x0200, 0);  // two bits from a damaged file: one button down
  Run([&](TfrmVXK5830& d) {
    int down = 0;
    for (int k = 0; k < kReceiverButtons; ++k) down += d.Button(k)->isChecked();
    // Either of the two may win; only the rule of one button at a time is checked.
    EXPECT_EQ(down, 1);
  });
}

TEST_F(ReceiverDialogTest, CancelLeavesEditBufAlone) {
  Load(16384, 5, "keep");
  Run([&](TfrmVXK5830& d) {
    // Leaves the left stick for another button, so a write before OK would change val1 and val2
    // alike.
    Click(d.btnR2);
    Click(d.btnCancel);
  });
  EXPECT_EQ(EditBuf.val1, 16384);
  EXPECT_EQ(EditBuf.val2, 5);
  EXPECT_EQ(EditBuf.val3, 9);
  EXPECT_EQ(EditBuf.cmt, "keep");
}

TEST_F(ReceiverDialogTest, StoredConditionsCompile) {
  SetupFlags = TSetupFlags{};
  SetupFlags.useVXK5830 = true;
  std::vector<QWEAVE> blocks;
  for (int k = 0; k < kReceiverButtons; ++k) {
    Load(0, 0);
    Run([&](TfrmVXK5830& d) {
      Click(d.Button(k));
      // The panel shows only after a stick button, and then a direction is picked too; k % 9 stays
      // within rbJoy[0] to rbJoy[8].
      if (!d.pnlJoy->isHidden()) Click(d.rbJoy[k % 9]);
      Ok(d);
    });
    AppendEdited(blocks);
  }
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
  SetupFlags = TSetupFlags{};
}

TEST_F(ReceiverDialogTest, LooksRightOffscreen) {
  Load(16384, 3, "comment");
  Run([&](TfrmVXK5830& d) {
    const QImage image = d.grab().toImage();
    // A picture is written only when QWEAVE_SHOTS is set, so a normal run leaves no file behind.
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/vxk5830.png");
    for (int k = 0; k < kReceiverButtons; ++k)
      EXPECT_TRUE(d.Image1->geometry().contains(d.Button(k)->geometry())) << k;
    EXPECT_TRUE(d.GroupBox1->rect().contains(d.pnlJoy->geometry()));
    EXPECT_EQ(d.edtCmt->geometry().right() + 1, d.pnlBase->width() - 8);
  });
}

// ---------------------------------------------------------------------------
// The receiver monitor against the simulated board

class ReceiverMonitorTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    form_ = std::make_unique<TfrmVXK5830>();
    frmVXK5830 = form_.get();
    // The line the board sends while report 2 is on; the monitor has to show it unchanged on its
    // button.
    board_->SetStreamLine(2, "P:0010 0000 80 80");
  }
  void TearDown() override {
    // The dialog goes first, so that it is not destroyed after the link it uses has been torn
    // down.
    form_.reset();
    LinkTest::TearDown();
  }
  int Run(const std::function<void(TfrmVXK5830&)>& act) {
    return RunDialog(form_.get(), [&] { act(*form_); }, nullptr);
  }
  std::unique_ptr<TfrmVXK5830> form_;
};

TEST_F(ReceiverMonitorTest, MonitorShowsTheReceiverLinesAndStopsTheReport) {
  Load(0, 0);
  Run([&](TfrmVXK5830& d) {
    Click(d.btnMonitor);
    // ASSERT returns from the callback only; with no open port the waits below would just run into
    // their time limit.
    ASSERT_TRUE(ComSet.Opened);
    EXPECT_EQ(d.MonitorActive, 1);
    EXPECT_TRUE(PumpUntil([&] { return d.btnMonitor->text() == "P:0010 0000 80 80"; }, 3000));
    EXPECT_TRUE(board_->ReportOn(2));

    Click(d.btnMonitor);
    EXPECT_EQ(d.btnMonitor->text(), "Monitor");
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_EQ(d.MonitorActive, 0);
    // The port is closed by now, but the board may still have to read the S2:0 sent before that,
    // hence the wait.
    EXPECT_TRUE(PumpUntil([&] { return !board_->ReportOn(2); }, 3000));
    Click(d.btnCancel);
  });
  EXPECT_TRUE(board_->Lines().contains("S2:1"));
  EXPECT_TRUE(board_->Lines().contains("S2:0"));
}

TEST_F(ReceiverMonitorTest, LeavingTheDialogClosesThePortAndTurnsTheMonitorOff) {
  Load(0, 0);
  Run([&](TfrmVXK5830& d) {
    Click(d.btnMonitor);
    ASSERT_TRUE(PumpUntil([&] { return d.btnMonitor->text().startsWith("P:"); }, 3000));
    // Leaves with the monitor still on: this closes the port without sending S2:0, unlike a second
    // click on the monitor button.
    Ok(d);
  });
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(form_->btnMonitor->isChecked());
  EXPECT_EQ(form_->btnMonitor->text(), "Monitor");
  EXPECT_FALSE(board_->Lines().contains("S2:0"));  // the board is not told
}

TEST_F(ReceiverMonitorTest, PortThatCannotOpenPutsTheButtonBackUp) {
  ComSet.PortName = "COM3";  // no device
  Load(0, 0);
  Run([&](TfrmVXK5830& d) {
    Click(d.btnMonitor);
    // The click itself puts the button down, so a failed opening has to lift it again, or the next
    // click would count as switching off.
    EXPECT_FALSE(d.btnMonitor->isChecked());
    EXPECT_EQ(d.MonitorActive, 0);
    EXPECT_EQ(d.btnMonitor->text(), "Monitor");
    Click(d.btnCancel);
  });
  EXPECT_FALSE(boxes_.empty());  // OpenPort says why
}

}  // namespace
