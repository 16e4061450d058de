// The motor speed dialog: speeds and variables to and from EditBuf, the kind
// the speeds give, the step buttons and the icon cycle.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "blocks/V_Speed.h"
#include "platform/Forms.h"
#include "shared/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using SpeedTest = MainWindowTest;

TEST(SpeedKind, EveryPairOfSpeeds) {
  struct Case {
    int l, r, kind;
  };
  const Case cases[] = {{50, 50, 21},  {50, -10, 24}, {100, -100, 24}, {40, 0, 26},   {50, 20, 26}, {20, 50, 25},
                        {0, 0, 20},    {0, 40, 25},   {0, -40, 27},    {-50, -50, 22}, {-20, 30, 23}, {-40, 0, 28},
                        {-40, -10, 28}, {-10, -40, 27}};
  for (const Case& c : cases) EXPECT_EQ(SpeedKind(c.l, c.r, false), c.kind) << c.l << "/" << c.r;
  EXPECT_EQ(SpeedKind(50, 50, true), kMotorVar);
}

TEST_F(SpeedTest, FullSpinRightOpensWithThumbsAtTheEnds) {
  EditBuf = {kSpinRight, kSpinRight, 100, -100, 0, QStringLiteral("spin")};
  RunDialog(
      frmSpeed,
      [&] {
        // The largest value stands at the top of a vertical track bar.
        EXPECT_EQ(frmSpeed->tBarLSpeed->value(), frmSpeed->tBarLSpeed->maximum());
        EXPECT_FALSE(frmSpeed->tBarLSpeed->invertedAppearance());
        EXPECT_EQ(frmSpeed->tBarRSpeed->value(), frmSpeed->tBarRSpeed->minimum());
        EXPECT_EQ(frmSpeed->cmbLSpeed->itemText(0), QStringLiteral("L: 100%"));
        EXPECT_EQ(frmSpeed->cmbRSpeed->itemText(0), QStringLiteral("R:-100%"));
        EXPECT_EQ(frmSpeed->Kind, kSpinRight);
        EXPECT_EQ(frmSpeed->edtCmt->text(), QStringLiteral("spin"));
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kSpinRight);
  EXPECT_EQ(EditBuf.cno, kSpinRight);
  EXPECT_EQ(EditBuf.val1, 100);
  EXPECT_EQ(EditBuf.val2, -100);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, OkStoresTheKindOfTheSpeeds) {
  struct Case {
    int l, r, kind;
  };
  for (const Case& c : {Case{0, 0, 20}, Case{0, 40, 25}, Case{0, -40, 27}, Case{-40, 0, 28}, Case{40, 0, 26}}) {
    EditBuf = {kMotorFwd, kMotorFwd, c.l, c.r, 0, {}};
    EXPECT_EQ(ShowAndOk(frmSpeed), mrOk);
    EXPECT_EQ(EditBuf.sno, c.kind) << c.l << "/" << c.r;
    EXPECT_EQ(EditBuf.cno, c.kind);
  }
}

TEST_F(SpeedTest, VariablesGiveKind19AndKeepTheTrackBarSpeeds) {
  EditBuf = {kMotorVar, kMotorVar, 30, -20, 3026, {}};
  RunDialog(
      frmSpeed,
      [&] {
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentText(), QStringLiteral("C"));
        EXPECT_EQ(frmSpeed->cmbRSpeed->currentText(), QStringLiteral("Z"));
        EXPECT_EQ(frmSpeed->Kind, kMotorVar);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kMotorVar);
  EXPECT_EQ(EditBuf.cno, kMotorVar);
  EXPECT_EQ(EditBuf.val1, 30);
  EXPECT_EQ(EditBuf.val2, -20);
  EXPECT_EQ(EditBuf.val3, 3026);

  // The next fixed block shows its own kind and keeps it.
  EditBuf = {kTurnFwdLeft, kTurnFwdLeft, 20, 60, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentIndex(), 0);
        EXPECT_EQ(frmSpeed->Kind, kTurnFwdLeft);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kTurnFwdLeft);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, StepButtonsStayWithinRange) {
  EditBuf = {kMotorFwd, kMotorFwd, 95, -100, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        QTest::mouseClick(frmSpeed->btnLup10, Qt::LeftButton);
        QTest::mouseClick(frmSpeed->btnRdown1, Qt::LeftButton);
        EXPECT_EQ(frmSpeed->focusWidget(), frmSpeed->tBarRSpeed);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.val1, 100);
  EXPECT_EQ(EditBuf.val2, -100);
}

TEST_F(SpeedTest, MovingATrackBarTakesTheMotorOffItsVariable) {
  EditBuf = {kMotorVar, kMotorVar, 10, 10, 1002, {}};
  RunDialog(
      frmSpeed,
      [&] {
        frmSpeed->tBarLSpeed->setFocus();
        QTest::keyClick(frmSpeed->tBarLSpeed, Qt::Key_Up);
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentIndex(), 0);
        EXPECT_EQ(frmSpeed->cmbRSpeed->currentText(), QStringLiteral("B"));
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.val1, 11);
  EXPECT_EQ(EditBuf.val3, 2);
  EXPECT_EQ(EditBuf.sno, kMotorVar);
}

TEST_F(SpeedTest, IconCycle) {
  auto speeds = [] { return std::pair(frmSpeed->LeftSpeed(), frmSpeed->RightSpeed()); };
  using P = std::pair<int, int>;
  EditBuf = {kMotorFwd, kMotorFwd, 50, 50, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        ASSERT_EQ(frmSpeed->focusWidget(), frmSpeed->tBarLSpeed);
        const P expected[] = {{-50, -50}, {0, 0}, {50, -50}, {50, 50}};
        for (const P& e : expected) {
          QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
          EXPECT_EQ(speeds(), e);
        }
      },
      frmSpeed->btnCancel);

  // A stopped block spins at 50 right after opening; with the focus elsewhere
  // the spin turns the other way.
  EditBuf = {kMotorStop, kMotorStop, 0, 0, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
        EXPECT_EQ(speeds(), P(50, -50));
      },
      frmSpeed->btnCancel);
  EditBuf = {kMotorStop, kMotorStop, 0, 0, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        frmSpeed->btnOk->setFocus();
        QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
        EXPECT_EQ(speeds(), P(-50, 50));
      },
      frmSpeed->btnCancel);
}

TEST_F(SpeedTest, CancelLeavesEditBufAlone) {
  EditBuf = {kMotorFwd, kMotorFwd, 50, 50, 0, QStringLiteral("c")};
  RunDialog(
      frmSpeed,
      [&] {
        QTest::mouseClick(frmSpeed->btnLdown10, Qt::LeftButton);
        ChooseItem(frmSpeed->cmbRSpeed, 4);
      },
      frmSpeed->btnCancel);
  EXPECT_EQ(EditBuf.sno, kMotorFwd);
  EXPECT_EQ(EditBuf.val1, 50);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, EditedBlocksCompile) {
  std::vector<QWEAVE> blocks;
  for (TEditBuf b : {TEditBuf{kMotorFwd, kMotorFwd, -70, 35, 0, {}}, TEditBuf{kMotorVar, kMotorVar, 0, 0, 1026, {}}}) {
    EditBuf = b;
    ASSERT_EQ(ShowAndOk(frmSpeed), mrOk);
    blocks.push_back(BlockFromEditBuf());
  }
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
