// The servo dialog: connector and position in and out, the connector button,
// step buttons, and C that compiles for what it stores.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "blocks/V_Servo.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Sends servo blocks through the dialog and compares EditBuf before and after. val1 is connector
// number * 10000 + position in percent, so 80050 is CN8 at 50. Which connectors may be chosen
// depends on the global ConnMode, so Servos must run before the dialog opens; SetUp and TearDown
// turn every connector back into an input.
class ServoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int& m : ConnMode) m = kModeInput;
    form_ = std::make_unique<TfrmServo>();
    frmServo = form_.get();
  }
  void TearDown() override {
    form_.reset();
    for (int& m : ConnMode) m = kModeInput;
  }
  static void Load(int val1, const QString& cmt = QString()) {
    // 11 and 22 are markers: the dialog has no use for val2 and val3 and must hand them back
    // unchanged.
    EditBuf = TEditBuf{.sno = kServo, .cno = 0, .val1 = val1, .val2 = 11, .val3 = 22, .cmt = cmt};
  }
  static void Servos(bool cn7, bool cn8) {
    // The array starts at CN1, so CN7 is index 6 and CN8 index 7.
    ConnMode[6] = cn7 ? kModeServo : kModeInput;
    ConnMode[7] = cn8 ? kModeServo : kModeInput;
  }
  int Run(const std::function<void(TfrmServo&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmServo& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  std::unique_ptr<TfrmServo> form_;
};

TEST_F(ServoDialogTest, ShowAndOkKeepTheBlock) {
  struct Case {
    const char* name;
    bool cn7, cn8;
    int val1, out;
    const char* caption;
  };
  // A new block takes the first servo connector, or CN7 if there is none. A stored CN8 stays even
  // when it is no longer a servo, but connector 99 from 990040 gives way to CN8 while position 40
  // is kept.
  const Case cases[] = {
      {"new block, both servos", true, true, 0, 70000, "CN7"},
      {"new block, CN8 only", false, true, 0, 80000, "CN8"},
      {"stored CN8 no servo any more", true, false, 80050, 80050, "CN8"},
      {"stored CN7 at 100", true, true, 70100, 70100, "CN7"},
      {"position beyond the bar", true, true, 70500, 70100, "CN7"},
      {"no servo connector at all", false, false, 0, 70000, "CN7"},
      {"connector number from a damaged file", false, true, 990040, 80040, "CN8"},
  };
  for (const Case& c : cases) {
    Servos(c.cn7, c.cn8);
    Load(c.val1, "arm");
    Run([&](TfrmServo& d) {
      EXPECT_EQ(d.btnCN->text(), c.caption) << c.name;
      Ok(d);
    });
    EXPECT_EQ(EditBuf.val1, c.out) << c.name;
    EXPECT_EQ(EditBuf.cno, kServo) << c.name;
    EXPECT_EQ(EditBuf.val2, 11) << c.name;  // not the dialog's
    EXPECT_EQ(EditBuf.val3, 22) << c.name;
    EXPECT_EQ(EditBuf.cmt, "arm") << c.name;
  }
}

TEST_F(ServoDialogTest, ConnectorButtonSwitchesOnlyBetweenServos) {
  Servos(true, true);
  Load(0);
  Run([&](TfrmServo& d) {
    QTest::mouseClick(d.btnCN, Qt::LeftButton);
    EXPECT_EQ(d.btnCN->text(), "CN8");
    QTest::mouseClick(d.btnCN, Qt::LeftButton);
    EXPECT_EQ(d.btnCN->text(), "CN7");
  });
  Servos(false, true);
  // No OK was clicked in the first run, so EditBuf still holds the new block. With CN8 as the sole
  // servo the click finds nothing to switch to.
  Run([&](TfrmServo& d) {
    QTest::mouseClick(d.btnCN, Qt::LeftButton);
    EXPECT_EQ(d.btnCN->text(), "CN8");
  });
}

TEST_F(ServoDialogTest, PositionDisplayAndStepButtons) {
  Servos(true, false);
  Load(70095);
  Run([&](TfrmServo& d) {
    EXPECT_EQ(d.pnlServo->text(), "  95%");
    QTest::mouseClick(d.btnUp101, Qt::LeftButton);
    EXPECT_EQ(d.tBar->value(), 100);
    EXPECT_EQ(d.pnlServo->text(), " 100%");
    EXPECT_EQ(d.focusWidget(), d.tBar);
    QTest::mouseClick(d.btnDown11, Qt::LeftButton);
    QTest::mouseClick(d.btnDown101, Qt::LeftButton);
    Ok(d);
  });
  // From 95 the steps go to 100, where the bar ends, then to 99 and 89. Had the first step gone to
  // 105, the result would be 94.
  EXPECT_EQ(EditBuf.val1, 70089);
  Load(70000);
  // A step down at 0 must not go below it: position -1 would turn 70000 into 69999, which reads as
  // connector 6.
  Run([&](TfrmServo& d) {
    QTest::mouseClick(d.btnDown11, Qt::LeftButton);
    EXPECT_EQ(d.tBar->value(), 0);
    EXPECT_EQ(d.pnlServo->text(), "   0%");
  });
}

TEST_F(ServoDialogTest, CancelLeavesEditBufAlone) {
  Servos(true, true);
  Load(70040, "keep");
  Run([&](TfrmServo& d) {
    QTest::mouseClick(d.btnCN, Qt::LeftButton);
    QTest::mouseClick(d.btnUp11, Qt::LeftButton);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(EditBuf.val1, 70040);
  // The command number is still the 0 from Load, so Cancel wrote nothing at all, not even the
  // fields that do not depend on the controls.
  EXPECT_EQ(EditBuf.cno, 0);
}

TEST_F(ServoDialogTest, StoredBlocksCompile) {
  Servos(true, true);
  std::vector<QWEAVE> blocks;
  // The 0 stands for a new block, which the dialog turns into 70000 before it is compiled.
  for (const int val1 : {70000, 80050, 0}) {
    Load(val1);
    Run(Ok);
    AppendEdited(blocks);
  }
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

TEST_F(ServoDialogTest, LooksRightOffscreen) {
  Servos(true, true);
  Load(70040, "comment");
  Run([&](TfrmServo& d) {
    const QImage image = d.grab().toImage();
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/servo.png");
    // Containment covers all four edges of the group; the next two checks keep it clear of the OK
    // button and leave 8 pixels to the right of the comment box.
    EXPECT_TRUE(d.pnlBase->rect().contains(d.grpServo->geometry()));
    EXPECT_LT(d.grpServo->geometry().right(), d.btnOk->x());
    EXPECT_EQ(d.edtCmt->geometry().right() + 1, d.pnlBase->width() - 8);
  });
}

}  // namespace
