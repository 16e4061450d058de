// The condition chooser: which kinds it offers, its layout, its focus and what
// a click leaves in EditBuf.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "blocks/V_Condition.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The base fixture comes first, then the three globals that the tests vary are put back: option
// flags, slave number and page. Without this, a test that ends on the timer page or on a slave
// would change the buttons seen by the next one.
class ConditionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetupFlags = TSetupFlags{};
    subIoId = 0;
    CurPage = 0;
  }

  // Names of the buttons offered, top to bottom, for a block of kind `sno`.
  QStringList Offered(int sno, int cno = 0) {
    // A fresh buffer keeps an earlier call's values out of the result, so what is offered follows
    // from `sno`, `cno` and the globals set by the test.
    EditBuf = TEditBuf{};
    EditBuf.sno = sno;
    EditBuf.cno = cno;
    QStringList names;
    RunDialog(
        frmCondition,
        [&] {
          QList<QPushButton*> shown;
          // This must run while the dialog is open: isVisible() is false for a child of a closed
          // window, so the list would come back empty.
          for (QPushButton* b : frmCondition->ConditionButtons())
            if (b->isVisible()) shown.append(b);
          // Sorting by y gives the order the user sees, whatever order ConditionButtons() returns.
          std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
          for (QPushButton* b : shown) names << b->objectName();
        },
        frmCondition->btnCancel);
    return names;
  }

  void AllBusOptions() {
    SetupFlags.useDir = SetupFlags.useUss = SetupFlags.usePixy = SetupFlags.useVXK5830 = true;
  }
};

// The comparisons are order-sensitive, so expected lists put extra buttons before or after these
// four as the layout does; btnLoop, for example, stands above them.
const QStringList kBasic = {"btnLed", "btnSensor", "btnTimer", "btnVar"};

TEST_F(ConditionTest, LoopOnlyForWhileAndFirst) {
  EXPECT_EQ(Offered(kIf), kBasic);
  EXPECT_EQ(Offered(kElseIf), kBasic);
  EXPECT_EQ(Offered(kWhile), (QStringList{"btnLoop"} + kBasic));
}

TEST_F(ConditionTest, FourButtonsMakeThePanel225High) {
  EditBuf = TEditBuf{};
  EditBuf.sno = kIf;
  RunDialog(
      frmCondition,
      [&] {
        EXPECT_EQ(frmCondition->btnCancel->height(), 25);
        // 16 above the first button, four rows of 36, the Cancel button's 25 and 40 more make 16 +
        // 144 + 25 + 40 = 225.
        EXPECT_EQ(frmCondition->pnlBase->height(), 16 + 4 * 36 + 25 + 40);
        EXPECT_EQ(frmCondition->size(), frmCondition->pnlBase->size() + QSize(4, 4));
        EXPECT_EQ(frmCondition->btnLed->y(), 16);
        EXPECT_EQ(frmCondition->btnVar->y(), 16 + 3 * 36);
        EXPECT_EQ(frmCondition->pnlCondition->title(), Msg(104));
        EXPECT_EQ(frmCondition->btnLed->text(), Msg(106));
      },
      frmCondition->btnCancel);
}

TEST_F(ConditionTest, BusSensorsNeitherOnTheInterruptPageNorOnASlave) {
  AllBusOptions();
  SetupFlags.anyOut = true;
  SetupFlags.adv = true;
  const QStringList all = kBasic + QStringList{"btnDir", "btnUss", "btnPixy", "btnVXK5830", "btnOut", "btnCode"};
  EXPECT_EQ(Offered(kIf), all);
  // The options stay switched on here, so the page alone takes away the four bus buttons; btnOut
  // and btnCode stay.
  CurPage = kTimerPage;
  EXPECT_EQ(Offered(kIf), (kBasic + QStringList{"btnOut", "btnCode"}));
  CurPage = 29;
  EXPECT_EQ(Offered(kIf), all);
  for (int slave = 1; slave <= 8; ++slave) {
    subIoId = slave;
    EXPECT_EQ(Offered(kIf), (kBasic + QStringList{"btnOut", "btnCode"})) << slave;
  }
  // Slave 0 brings back the unrestricted case, so the two buttons missing below are due to the
  // cleared flags.
  subIoId = 0;
  SetupFlags.anyOut = false;
  SetupFlags.adv = false;
  EXPECT_FALSE(Offered(kIf).contains("btnOut"));
  EXPECT_FALSE(Offered(kIf).contains("btnCode"));
}

TEST_F(ConditionTest, AnyDirectionOptionOffersTheDirectionButton) {
  for (bool TSetupFlags::*flag : {&TSetupFlags::useDir, &TSetupFlags::useHmc, &TSetupFlags::useBno}) {
    // Clearing the flags in each round proves that one option is enough by itself; otherwise
    // useDir from the first round would satisfy the later ones.
    SetupFlags = TSetupFlags{};
    SetupFlags.*flag = true;
    EXPECT_EQ(Offered(kIf), (kBasic + QStringList{"btnDir"}));
  }
}

TEST_F(ConditionTest, FocusFollowsTheBlocksCondition) {
  struct Case {
    int cno;
    const char* focused;  // nullptr: no condition button
  };
  // The button for condition 15 is offered only with a direction option, and a button that isn't
  // shown couldn't take the focus.
  SetupFlags.useDir = true;
  const Case cases[] = {{31, "btnVar"}, {32, "btnVar"}, {14, "btnSensor"}, {30, "btnTimer"},
                        {34, "btnLed"}, {15, "btnDir"}, {0, nullptr},       {44, nullptr}};
  for (const Case& c : cases) {
    EditBuf = TEditBuf{};
    EditBuf.sno = kIf;
    EditBuf.cno = c.cno;
    QWidget* focus = nullptr;
    RunDialog(frmCondition, [&] { focus = frmCondition->focusWidget(); }, frmCondition->btnCancel);
    // In the null cases the cast gives nullptr when the focus is missing or on something other
    // than a push button, and the list doesn't contain nullptr, so both count as a pass.
    if (c.focused)
      EXPECT_EQ(focus ? focus->objectName() : QString(), QString(c.focused)) << c.cno;
    else
      EXPECT_FALSE(frmCondition->ConditionButtons().contains(qobject_cast<QPushButton*>(focus))) << c.cno;
  }
}

TEST_F(ConditionTest, AClickLeavesOnlyTheKind) {
  SetupFlags.adv = true;
  EditBuf = {kWhile, 31, 10014, 5, 7, QStringLiteral("keep")};
  // No closing button is passed, because the click on btnCode has to end the dialog with mrOk by
  // itself.
  const int result = RunDialog(
      frmCondition, [&] { QTest::mouseClick(frmCondition->btnCode, Qt::LeftButton); }, nullptr);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(EditBuf.cno, kCode);
  EXPECT_EQ(EditBuf.sno, kWhile);
  EXPECT_EQ(EditBuf.val1, 10014);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("keep"));

  EditBuf = {kIf, 31, 1, 2, 3, QStringLiteral("c")};
  EXPECT_EQ(ShowAndCancel(frmCondition), mrCancel);
  EXPECT_EQ(EditBuf.cno, 31);
}

TEST_F(ConditionTest, EscapeCancels) {
  EditBuf = {kIf, 14, 0, 0, 0, {}};
  const int result = RunDialog(
      frmCondition, [&] { QTest::keyClick(frmCondition, Qt::Key_Escape); }, nullptr);
  // The check accepts whatever result Escape gives except mrOk; what matters is that the condition
  // stays 14.
  EXPECT_NE(result, mrOk);
  EXPECT_EQ(EditBuf.cno, 14);
}

}  // namespace
