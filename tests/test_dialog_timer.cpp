// The repeat dialog and the timer dialog in its three uses: wait, timer start
// and timer condition.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "blocks/V_Repeat.h"
#include "blocks/V_Timer.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using RepeatTest = MainWindowTest;
using TimerTest = MainWindowTest;

// Whatever is typed, OK stores a number from 0 to 100. 150 is cut to 100, and text without a
// number counts as 0.
TEST_F(RepeatTest, TypedCountIsBoundedAndNumeric) {
  struct Case {
    const char* typed;
    int count;
  };
  // -3 has to give 0: merely dropping the minus sign would leave 3.
  for (const Case c : {Case{"150", 100}, Case{"-3", 0}, Case{"abc", 0}, Case{"42", 42}, Case{"", 0}}) {
    EditBuf = {kFor, kFor, 5, 0, 0, QStringLiteral("loop")};
    RunDialog(
        frmRepeat,
        [&] {
          EXPECT_EQ(frmRepeat->edtRepeat->text(), QStringLiteral("5"));
          // Without this the typed characters would join the 5 already in the field.
          frmRepeat->edtRepeat->clear();
          // Typed key by key, as a user would, so that any filtering in the field takes part.
          // Setting the text directly could bypass it.
          QTest::keyClicks(frmRepeat->edtRepeat, QLatin1String(c.typed));
        },
        frmRepeat->btnOk);
    EXPECT_EQ(EditBuf.val1, c.count) << c.typed;
    EXPECT_EQ(EditBuf.cmt, QStringLiteral("loop"));
  }
}

TEST_F(RepeatTest, UpDownStepsWithinRangeAndCancelKeepsEditBuf) {
  // Starts at the upper bound, where a step up must do nothing and a step down gives 99.
  EditBuf = {kFor, kFor, 100, 0, 0, {}};
  RunDialog(
      frmRepeat,
      [&] {
        QTest::mouseClick(frmRepeat->udRepeatUp, Qt::LeftButton);
        EXPECT_EQ(frmRepeat->edtRepeat->text(), QStringLiteral("100"));
        QTest::mouseClick(frmRepeat->udRepeatDown, Qt::LeftButton);
        EXPECT_EQ(frmRepeat->edtRepeat->text(), QStringLiteral("99"));
        EXPECT_EQ(frmRepeat->pnlRepeat->title(), Msg(91));
      },
      frmRepeat->btnCancel);
  // The field showed 99 at the end, but only OK writes it back.
  EXPECT_EQ(EditBuf.val1, 100);
}

// Item 0 of the value list: the time of the track bar.
QString TimeText(double seconds) { return QString::asprintf("%4.1f ", seconds) + Msg(126); }

TEST_F(TimerTest, WaitTimeInTenthsOfASecond) {
  // val1 is in milliseconds and the track bar in tenths of a second: 1000 stands at 10 and reads
  // 1.0.
  EditBuf = {kWait, kWait, 1000, 0, 0, {}};
  RunDialog(
      frmTimer,
      [&] {
        EXPECT_EQ(frmTimer->tBar->value(), 10);
        EXPECT_EQ(frmTimer->cmbVar->currentIndex(), 0);
        EXPECT_EQ(frmTimer->cmbVar->itemText(0), TimeText(1.0));
        EXPECT_EQ(frmTimer->pnlTimer->title(), Msg(81));
        // A wait uses no timer and compares nothing, so both controls are hidden.
        EXPECT_FALSE(frmTimer->cmbTimer->isVisible());
        EXPECT_FALSE(frmTimer->btnIsUpper->isVisible());
        EXPECT_TRUE(frmTimer->pnlTrack->isVisible());
      },
      frmTimer->btnCancel);
  // The track bar has no place for 1250, which lies between 12 and 13 tenths. It comes back as
  // 1200 even though nothing was touched.
  EditBuf = {kWait, kWait, 1250, 0, 0, {}};
  EXPECT_EQ(ShowAndOk(frmTimer), mrOk);
  EXPECT_EQ(EditBuf.val1, 1200);
  EXPECT_EQ(EditBuf.val2, 0);
}

TEST_F(TimerTest, WaitOnAVariableHidesTheTrackPanel) {
  // Whatever was shown before, the block's own variable is selected.
  EditBuf = {kIf, kTimer, 3000, 10501, 0, {}};
  // 10501 selects variable 5 in the shared dialog. If that selection stayed, the wait below would
  // not show its own variable.
  ShowAndCancel(frmTimer);
  // A wait keeps its variable times 100 in val2, so 300 is item 3 of the list, C. Item 0 is the
  // fixed time.
  EditBuf = {kWait, kWait, 2500, 300, 0, QStringLiteral("w")};
  int panelWidth = 0;
  RunDialog(
      frmTimer,
      [&] {
        EXPECT_EQ(frmTimer->cmbVar->currentIndex(), 3);
        EXPECT_EQ(frmTimer->cmbVar->currentText(), Msg(130) + QStringLiteral(" C"));
        EXPECT_FALSE(frmTimer->pnlTrack->isVisible());
        // Measured while the track panel is hidden, as the base for the width expected in the
        // second run.
        panelWidth = frmTimer->pnlBase->width();
      },
      frmTimer->btnOk);
  EXPECT_EQ(EditBuf.val2, 300);
  // The time is out of sight but is kept, ready for a return to the fixed time.
  EXPECT_EQ(EditBuf.val1, 2500);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("w"));

  // Choosing the fixed time brings the track panel back and widens the dialog.
  EditBuf = {kWait, kWait, 2500, 300, 0, {}};
  RunDialog(
      frmTimer,
      [&] {
        ChooseItem(frmTimer->cmbVar, 0);
        EXPECT_TRUE(frmTimer->pnlTrack->isVisible());
        // The base panel grows by the track panel and a gap of 6, and the dialog stays 4 wider
        // than the base panel.
        EXPECT_EQ(frmTimer->pnlBase->width(), panelWidth + 6 + frmTimer->pnlTrack->width());
        EXPECT_EQ(frmTimer->width(), frmTimer->pnlBase->width() + 4);
      },
      frmTimer->btnOk);
  EXPECT_EQ(EditBuf.val2, 0);
}

TEST_F(TimerTest, TimerConditionRoundTrip) {
  struct Case {
    int val2;
    const char* timer;
    int var;
    const char* op;
    int stored;
  };
  // val2 is the timer from 0 times 10000, plus the variable times 100, plus the comparison, 0 for
  // < and 1 for >. 20501 is thus Timer3 > variable 5, and the variable 0 means the fixed time.
  const Case cases[] = {{20501, "Timer3", 5, ">", 20501},
                        {10002, "Timer2", 0, ">", 10001},  // "==" from elsewhere becomes ">"
                        {0, "Timer1", 0, "<", 0},
                        {990099, "Timer4", 0, ">", 30001}};  // out of range from a file
  for (const Case& c : cases) {
    EditBuf = {kWhile, kTimer, 1500, c.val2, 0, {}};
    RunDialog(
        frmTimer,
        [&] {
          EXPECT_EQ(frmTimer->cmbTimer->currentText(), QLatin1String(c.timer)) << c.val2;
          EXPECT_EQ(frmTimer->cmbVar->currentIndex(), c.var) << c.val2;
          EXPECT_EQ(frmTimer->btnIsUpper->text(), QLatin1String(c.op)) << c.val2;
          EXPECT_EQ(frmTimer->pnlTimer->title(), Msg(108));
        },
        frmTimer->btnOk);
    EXPECT_EQ(EditBuf.val2, c.stored) << c.val2;
    EXPECT_EQ(EditBuf.cno, kTimer);
  }
  // From 0, Timer1 < fixed time, one click turns the comparison to > and so adds 1.
  EditBuf = {kIf, kTimer, 1500, 0, 0, {}};
  RunDialog(
      frmTimer, [&] { QTest::mouseClick(frmTimer->btnIsUpper, Qt::LeftButton); }, frmTimer->btnOk);
  EXPECT_EQ(EditBuf.val2, 1);
}

TEST_F(TimerTest, TimerStartShowsTheTimerOnly) {
  // The timer is stored as in a condition: 30000 is index 3, Timer4. A start needs no time, so the
  // 700 is dropped on OK.
  EditBuf = {kTimer, kTimer, 700, 30000, 0, {}};
  RunDialog(
      frmTimer,
      [&] {
        EXPECT_EQ(frmTimer->cmbTimer->currentText(), QStringLiteral("Timer4"));
        EXPECT_FALSE(frmTimer->btnIsUpper->isVisible());
        EXPECT_FALSE(frmTimer->cmbVar->isVisible());
        EXPECT_FALSE(frmTimer->pnlTrack->isVisible());
        EXPECT_EQ(frmTimer->pnlTimer->title(), Msg(84));
      },
      frmTimer->btnOk);
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 30000);
}

TEST_F(TimerTest, StepButtonsAndIconStayWithinAMinute) {
  // 59500 stands at 595 on the track bar, five short of the end at 600, so the first icon click is
  // held there and the second changes nothing.
  EditBuf = {kWait, kWait, 59500, 0, 0, {}};
  RunDialog(
      frmTimer,
      [&] {
        QTest::mouseClick(frmTimer->btnIcon, Qt::LeftButton);
        EXPECT_EQ(frmTimer->tBar->value(), 600);
        EXPECT_EQ(frmTimer->cmbVar->itemText(0), TimeText(60.0));
        QTest::mouseClick(frmTimer->btnIcon, Qt::LeftButton);
        EXPECT_EQ(frmTimer->tBar->value(), 600);
        QTest::mouseClick(frmTimer->btn1000mDown, Qt::LeftButton);
        QTest::mouseClick(frmTimer->btn100mDown, Qt::LeftButton);
        // The step buttons leave the focus on OK.
        EXPECT_EQ(frmTimer->focusWidget(), frmTimer->btnOk);
      },
      frmTimer->btnOk);
  // 600 less 10 for the 1000 ms button and 1 for the 100 ms button is 589 tenths.
  EXPECT_EQ(EditBuf.val1, 58900);
  // 1 tenth less 10 would be negative and must stop at 0.
  EditBuf = {kWait, kWait, 100, 0, 0, {}};
  RunDialog(
      frmTimer, [&] { QTest::mouseClick(frmTimer->btn1000mDown, Qt::LeftButton); }, frmTimer->btnOk);
  EXPECT_EQ(EditBuf.val1, 0);
}

TEST_F(TimerTest, LanguageSwitchRebuildsTheVariableList) {
  main_->mmEng->setChecked(true);
  // The dialog exists already, so its list has to be filled again with the texts of the new
  // language.
  main_->mmJpnClick();
  EditBuf = {kWait, kWait, 1000, 0, 0, {}};
  RunDialog(
      frmTimer,
      [&] {
        // The expected text is read from table 1 directly. Through Msg() it would follow the
        // current language, and the test would pass even without a switch.
        EXPECT_EQ(frmTimer->cmbVar->itemText(1), MsgTbl[1][130] + QStringLiteral(" A"));
        EXPECT_EQ(frmTimer->cmbVar->itemText(0), QStringLiteral(" 1.0 ") + MsgTbl[1][126]);
      },
      frmTimer->btnCancel);
  // If both tables held the same word, the checks above would prove nothing.
  EXPECT_NE(MsgTbl[0][130], MsgTbl[1][130]);
}

TEST_F(TimerTest, CancelLeavesEditBufAlone) {
  EditBuf = {kIf, kTimer, 1500, 20501, 9, QStringLiteral("c")};
  RunDialog(
      frmTimer,
      [&] {
        // Changes both the time and the comparison, so an OK would have altered val1 as well as
        // val2.
        QTest::mouseClick(frmTimer->btnIcon, Qt::LeftButton);
        QTest::mouseClick(frmTimer->btnIsUpper, Qt::LeftButton);
      },
      frmTimer->btnCancel);
  EXPECT_EQ(EditBuf.val1, 1500);
  EXPECT_EQ(EditBuf.val2, 20501);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("c"));
}

TEST_F(TimerTest, EditedBlocksCompile) {
  std::vector<QWEAVE> blocks;
  // A fixed wait, a wait on variable 26 (Z), a start of Timer2 and a loop while Timer4 > variable
  // 1 (A).
  const TEditBuf uses[] = {{kWait, kWait, 1500, 0, 0, {}},
                           {kWait, kWait, 1500, 2600, 0, {}},
                           {kTimer, kTimer, 0, 10000, 0, {}},
                           {kWhile, kTimer, 2000, 30101, 0, {}}};
  for (const TEditBuf& b : uses) {
    EditBuf = b;
    ASSERT_EQ(ShowAndOk(frmTimer), mrOk);
    blocks.push_back(BlockFromEditBuf());
  }
  // The While comes last in the list above, so its end must follow at once to close the loop. The
  // For below gets its own end in the same way.
  QWEAVE end;
  end.sno = kEnd;
  end.cno = kEndOfWhile;
  blocks.push_back(end);
  EditBuf = {kFor, kFor, 7, 0, 0, {}};
  ASSERT_EQ(ShowAndOk(frmRepeat), mrOk);
  blocks.push_back(BlockFromEditBuf());
  // push_back stored a copy, so the same block can be changed and added again without touching the
  // end of the While.
  end.cno = kEndOfFor;
  blocks.push_back(end);
  // All blocks are compiled as one program, so the nesting is checked along with each block's
  // code.
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
