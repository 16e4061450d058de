// The variable dialog: lists by the set-up, the corrections of the
// expression, typed numbers, sub-I/O boards and the round trip to EditBuf.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <tuple>

#include "blocks/V_Variable.h"
#include "core/Captions.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Checks how the variable dialog corrects, shows and stores an expression, on top of the main
// window fixture. Most tests write a block into the global EditBuf, let RunDialog show frmVar, act
// on it and press the given button, and then compare EditBuf with the expected block. In these
// blocks cno is kVar when val2 is a typed number, and 32 when val2 is an index into the same list
// that the operand uses.
class VarTest : public MainWindowTest {
 protected:
  // The options and the sub-I/O state are globals that outlive a test; clearing them after the
  // base set-up gives each test the same start.
  void SetUp() override {
    MainWindowTest::SetUp();
    SetupFlags = TSetupFlags{};
    subIoOn = false;
    subIoId = 0;
  }
  // Packs an expression into one number: Val1(1, 1, 27, 0) is 11270, read as B == Timer1. The
  // target counts from 0 (A is 0) but the operand from 1 (A is 1), because operand 0 means none;
  // arith 1 is + and 2 is -.
  static int Val1(int target, int relation, int operand, int arith) {
    return target * 10000 + relation * 1000 + operand * 10 + arith;
  }
  QString Preview() const { return frmVar->pnlExpression->text(); }
};

TEST_F(VarTest, OperandListFollowsTheOptions) {
  struct Case {
    const char* name;
    bool dir, hmc, uss;
    QStringList tail;  // entries from 41 on
  };
  // Uss1 sits at index 44 in each case that has it: --- fills the places from 41 that the
  // direction entries leave free, two beside the single HMC entry and three when there is none. A
  // stored ultrasonic index therefore keeps its meaning.
  const Case cases[] = {
      {"none", false, false, false, {}},
      {"dir", true, false, false, {"Dir", "Pitch", "Roll"}},
      {"hmc", false, true, false, {"Dir(HMC)"}},
      {"hmc uss", false, true, true, {"Dir(HMC)", "---", "---", "Uss1", "Uss2", "Uss3", "Uss4"}},
      {"uss", false, false, true, {"---", "---", "---", "Uss1", "Uss2", "Uss3", "Uss4"}},
      {"dir uss", true, false, true, {"Dir", "Pitch", "Roll", "Uss1", "Uss2", "Uss3", "Uss4"}},
  };
  // Slots count from 0, so 2 is CN3, which the list holds at 33.
  ConnMode[2] = kModePing;
  for (const Case& c : cases) {
    SetupFlags.useDir = c.dir;
    SetupFlags.useHmc = c.hmc;
    SetupFlags.useUss = c.uss;
    const QStringList items = VarOperandItems(QStringLiteral("none"));
    // Ends the test on a wrong length, since the indexing below could run past the end of a short
    // list.
    ASSERT_EQ(items.size(), 41 + c.tail.size()) << c.name;
    EXPECT_EQ(items.mid(41), c.tail) << c.name;
    EXPECT_EQ(items[0], QStringLiteral("none"));
    EXPECT_EQ(items[26], QStringLiteral("Z"));
    EXPECT_EQ(items[27], QStringLiteral("Timer1"));
    EXPECT_EQ(items[33], QStringLiteral("CN3:PING"));
    EXPECT_EQ(items[40], QStringLiteral("CN10"));
  }
}

TEST_F(VarTest, StatementAssignsConditionCompares) {
  // Relation 3 belongs to a condition, so in a kVar statement it becomes 0, the assignment. The
  // kIf block below goes the other way: its relation 0 becomes 1, ==.
  EditBuf = {kVar, kVar, Val1(0, 3, 0, 0), 7, 0, {}};
  RunDialog(
      frmVar, [&] { EXPECT_EQ(Preview(), QStringLiteral("A = 7")); }, frmVar->btnOk);
  EXPECT_EQ(EditBuf.val1, Val1(0, 0, 0, 0));
  EXPECT_EQ(EditBuf.cno, kVar);
  EXPECT_EQ(EditBuf.val2, 7);

  EditBuf = {kIf, kVar, Val1(1, 0, 27, 0), 0, 0, {}};
  RunDialog(
      frmVar, [&] { EXPECT_EQ(Preview(), QStringLiteral("B == Timer1")); }, frmVar->btnOk);
  EXPECT_EQ(EditBuf.val1, Val1(1, 1, 27, 0));
  EXPECT_EQ(EditBuf.sno, kIf);
}

TEST_F(VarTest, DivisionByZeroCannotBeSaved) {
  for (int arith : {4, 5}) {
    EditBuf = {kVar, kVar, Val1(0, 0, 2, 0), 0, 0, {}};
    RunDialog(
        frmVar,
        [&] {
          // Picking 4 or 5 while the value is 0 raises the value to 1 at once, with the dialog
          // still open, so the user sees what will be saved.
          ChooseItem(frmVar->cmbOpe2, arith);
          EXPECT_EQ(frmVar->cmbValue->currentText(), QStringLiteral("1"));
        },
        frmVar->btnOk);
    EXPECT_EQ(EditBuf.val1, Val1(0, 0, 2, arith));
    EXPECT_EQ(EditBuf.cno, kVar);
    EXPECT_EQ(EditBuf.val2, 1) << arith;
  }
}

TEST_F(VarTest, WithoutOperandOnlyMinusStays) {
  for (int arith = 1; arith <= 5; ++arith) {
    EditBuf = {kVar, kVar, Val1(0, 0, 0, 0), 5, 0, {}};
    RunDialog(
        frmVar, [&] { ChooseItem(frmVar->cmbOpe2, arith); }, frmVar->btnOk);
    // The last digit of val1 is the arithmetic. With operand 0 nothing stands on its left, so only
    // minus can stay, as a sign; 1, 3, 4 and 5 come back as 0.
    EXPECT_EQ(EditBuf.val1 % 10, arith == 2 ? 2 : 0) << arith;
  }
  EditBuf = {kVar, kVar, Val1(0, 0, 0, 2), 5, 0, {}};
  RunDialog(
      frmVar, [&] { EXPECT_EQ(Preview(), QStringLiteral("A =  - 5")); }, frmVar->btnOk);
  QWEAVE b = BlockFromEditBuf();
  EXPECT_EQ(VarBlockText(b, true, BoardSetup), QStringLiteral("gV[VAR_A] = - 5;"));
}

TEST_F(VarTest, BusOperandResetsTheSecondBoard) {
  SetupFlags.useUss = true;
  subIoOn = true;
  // val3 holds the first board times 100000 plus the second times 10000, so 40000 opens as I/O[4]
  // for the operand. A second board other than 0 locks the button of the first.
  EditBuf = {kVar, 32, Val1(0, 0, 2, 1), 45, 40000, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_EQ(frmVar->btnID2->text(), QStringLiteral("I/O[4]"));
        EXPECT_FALSE(frmVar->btnID1->isEnabled());
        // Uss1 is not offered from another board, so the second board goes back to 0 and its
        // button is locked. The stored value 45 is given up as well: cno turns from 32 to kVar and
        // val2 becomes 0.
        ChooseItem(frmVar->cmbVar2, 44);
        EXPECT_EQ(frmVar->btnID2->text(), QStringLiteral("I/O[0]"));
        EXPECT_EQ(frmVar->btnID2Tag, 0);
        EXPECT_FALSE(frmVar->btnID2->isEnabled());
        // A value from 41..47 falls back to a typed number.
        EXPECT_EQ(frmVar->cmbValue->currentIndex(), 0);
        EXPECT_EQ(Preview(), QStringLiteral("I/O[0]:A = I/O[0]:Uss1 + 0"));
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.val1, Val1(0, 0, 44, 1));
  EXPECT_EQ(EditBuf.cno, kVar);
  EXPECT_EQ(EditBuf.val2, 0);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(VarTest, TypedNumbers) {
  // Value item 0 saves the number the box shows.
  EditBuf = {kVar, 32, Val1(0, 0, 0, 0), 3, 0, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_EQ(frmVar->cmbValue->currentText(), QStringLiteral("C"));
        ChooseItem(frmVar->cmbValue, 0);
        EXPECT_EQ(frmVar->cmbValue->currentText(), QStringLiteral("0"));
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.cno, kVar);
  EXPECT_EQ(EditBuf.val2, 0);

  struct Case {
    const char* typed;
    int value;
  };
  // The loaded 9 matches none of the expected values, so lost input would show; text that is no
  // number is saved as 0.
  for (const Case c : {Case{"123", 123}, Case{"-45", -45}, Case{"abc", 0}}) {
    EditBuf = {kVar, kVar, Val1(0, 0, 0, 0), 9, 0, {}};
    RunDialog(
        frmVar,
        [&] {
          QLineEdit* box = frmVar->cmbValue->lineEdit();
          box->setFocus();
          box->selectAll();
          QTest::keyClicks(box, QLatin1String(c.typed));
          QTest::keyClick(box, Qt::Key_Return);
          EXPECT_EQ(frmVar->focusWidget(), frmVar->btnOk);
        },
        frmVar->btnOk);
    EXPECT_EQ(EditBuf.cno, kVar) << c.typed;
    EXPECT_EQ(EditBuf.val2, c.value) << c.typed;
  }
}

TEST_F(VarTest, UltrasonicIndicesStayAt44) {
  SetupFlags.useUss = true;
  EditBuf = {kWhile, 32, Val1(0, 5, 0, 0), 44, 0, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_EQ(frmVar->cmbValue->itemText(41), QStringLiteral("---"));
        EXPECT_EQ(frmVar->cmbValue->currentText(), QStringLiteral("Uss1"));
        EXPECT_EQ(Preview(), QStringLiteral("A > Uss1"));
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.cno, 32);
  EXPECT_EQ(EditBuf.val2, 44);
}

TEST_F(VarTest, BoardButtonsOnlyOnASubIoMaster) {
  // 340000 names boards 3 and 4. With the buttons hidden the user can neither see nor change them,
  // so OK has to pass the number through untouched, with the bus off and, below, on a slave.
  EditBuf = {kVar, kVar, Val1(0, 0, 0, 0), 1, 340000, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_FALSE(frmVar->btnID1->isVisible());
        EXPECT_FALSE(frmVar->btnID2->isVisible());
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.val3, 340000);

  subIoOn = true;
  subIoId = 2;  // a slave
  EditBuf.val3 = 340000;
  ShowAndOk(frmVar);
  EXPECT_EQ(EditBuf.val3, 340000);
}

TEST_F(VarTest, OneOperandFromAnotherBoard) {
  subIoOn = true;
  EditBuf = {kVar, kVar, Val1(0, 0, 2, 0), 0, 0, {}};
  RunDialog(
      frmVar,
      [&] {
        ASSERT_TRUE(frmVar->btnID1->isVisible());
        frmVar->btnID1Click();
        // One menu serves both buttons, and the button clicked before decides where the pick goes.
        // trigger() does not close the popup as a mouse click would, so it is hidden by hand.
        frmVar->IO[3]->trigger();
        frmVar->ppIdMenu->hide();
        EXPECT_EQ(frmVar->btnID1->text(), QStringLiteral("I/O[3]"));
        EXPECT_FALSE(frmVar->btnID2->isEnabled());
        EXPECT_EQ(Preview(), QStringLiteral("I/O[3]:A = I/O[0]:B"));
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.val3, 300000);

  // Starts from the 300000 just stored: the second button stays locked until the first goes back
  // to board 0. Then the lock works the other way, giving 80000.
  EditBuf = {kVar, kVar, Val1(0, 0, 2, 0), 0, 300000, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_FALSE(frmVar->btnID2->isEnabled());
        frmVar->btnID1Click();
        frmVar->IO[0]->trigger();
        frmVar->ppIdMenu->hide();
        EXPECT_TRUE(frmVar->btnID2->isEnabled());
        frmVar->btnID2Click();
        frmVar->IO[8]->trigger();
        frmVar->ppIdMenu->hide();
        EXPECT_FALSE(frmVar->btnID1->isEnabled());
      },
      frmVar->btnOk);
  EXPECT_EQ(EditBuf.val3, 80000);
}

TEST_F(VarTest, StoredIndicesOutsideTheListsFallBackToTheFirstItem) {
  EditBuf = {kIf, 32, Val1(31, 2, 45, 0), 46, 0, {}};  // target 31, Uss2 without the option
  RunDialog(
      frmVar,
      [&] {
        EXPECT_EQ(frmVar->cmbVar1->currentIndex(), 0);
        EXPECT_EQ(frmVar->cmbVar2->currentIndex(), 0);
      },
      frmVar->btnOk);
  // Confirmed as shown, the block keeps the operand and value it reads; the
  // target that no list holds falls back to A.
  EXPECT_EQ(EditBuf.val1, Val1(0, 2, 45, 0));
  EXPECT_EQ(EditBuf.cno, 32);
  EXPECT_EQ(EditBuf.val2, 46);
}

// A block whose operand or value the set-up no longer offers (the option was
// switched off) keeps its statement when OK confirms the dialog unchanged;
// once the user changes a value, the dialog saves what it shows.
TEST_F(VarTest, OkUnchangedKeepsAnOperandTheSetUpNoLongerOffers) {
  struct Case {
    const char* name;
    TEditBuf block;
    std::function<void()> act;
    TEditBuf saved;  // sno, cno, val1, val2, val3, cmt
  };
  // A new comment does not count as a change of the expression, so operand 41 survives it. A new
  // target does: the block is then built from what the boxes show, which is no operand, and the +
  // goes with it, so 10411 is saved as 30000.
  const Case cases[] = {
      {"A = Uss2, operand", {kVar, kVar, Val1(0, 0, 45, 0), 0, 0, {}}, nullptr, {kVar, kVar, Val1(0, 0, 45, 0), 0, 0, {}}},
      {"A = Uss2, value", {kVar, 32, Val1(0, 0, 0, 0), 45, 0, {}}, nullptr, {kVar, 32, Val1(0, 0, 0, 0), 45, 0, {}}},
      {"B = Dir + 5", {kVar, kVar, Val1(1, 0, 41, 1), 5, 0, {}}, nullptr, {kVar, kVar, Val1(1, 0, 41, 1), 5, 0, {}}},
      {"C < B + Roll", {kIf, 32, Val1(2, 3, 2, 1), 43, 0, {}}, nullptr, {kIf, 32, Val1(2, 3, 2, 1), 43, 0, {}}},
      {"comment only",
       {kVar, kVar, Val1(1, 0, 41, 1), 5, 0, {}},
       [] { frmVar->edtCmt->setText(QStringLiteral("note")); },
       {kVar, kVar, Val1(1, 0, 41, 1), 5, 0, QStringLiteral("note")}},
      {"target changed",
       {kVar, kVar, Val1(1, 0, 41, 1), 5, 0, {}},
       [] { ChooseItem(frmVar->cmbVar1, 3); },
       {kVar, kVar, Val1(3, 0, 0, 0), 5, 0, {}}},
  };
  for (const Case& c : cases) {
    EditBuf = c.block;
    RunDialog(
        frmVar,
        [&] {
          // Calling an empty std::function throws, and the cases confirmed unchanged have none.
          if (c.act) c.act();
        },
        frmVar->btnOk);
    EXPECT_EQ(std::tie(EditBuf.cno, EditBuf.val1, EditBuf.val2, EditBuf.val3),
              std::tie(c.saved.cno, c.saved.val1, c.saved.val2, c.saved.val3))
        << c.name;
    EXPECT_EQ(EditBuf.cmt, c.saved.cmt) << c.name;
  }
}

TEST_F(VarTest, CancelLeavesEditBufAlone) {
  EditBuf = {kVar, kVar, Val1(3, 0, 0, 0), 12, 0, QStringLiteral("c")};
  RunDialog(
      frmVar,
      [&] {
        ChooseItem(frmVar->cmbVar1, 7);
        ChooseItem(frmVar->cmbValue, 4);
        frmVar->edtCmt->setText(QStringLiteral("changed"));
      },
      frmVar->btnCancel);
  EXPECT_EQ(EditBuf.val1, Val1(3, 0, 0, 0));
  EXPECT_EQ(EditBuf.val2, 12);
  EXPECT_EQ(EditBuf.cno, kVar);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("c"));
}

TEST_F(VarTest, LanguageSwitchRenamesTheLists) {
  // setChecked() moves the mark without running the click handler, so the handler is called by
  // hand; the texts below are then expected from row 1 of MsgTbl.
  main_->mmEng->setChecked(true);
  main_->mmJpnClick();
  EditBuf = {kVar, kVar, 0, 0, 0, {}};
  RunDialog(
      frmVar,
      [&] {
        EXPECT_EQ(frmVar->cmbVar2->itemText(0), MsgTbl[1][131]);
        EXPECT_EQ(frmVar->cmbOpe2->itemText(0), MsgTbl[1][131]);
        EXPECT_EQ(frmVar->cmbValue->itemText(0), MsgTbl[1][134]);
        EXPECT_EQ(frmVar->lblValue->text(), MsgTbl[1][133]);
      },
      frmVar->btnCancel);
}

TEST_F(VarTest, EditedBlocksCompile) {
  SetupFlags.useUss = true;
  SetupFlags.useDir = true;
  struct Edit {
    TEditBuf start;
    std::function<void()> act;
  };
  const Edit edits[] = {
      {{kVar, kVar, Val1(0, 0, 2, 3), 4, 0, {}}, nullptr},
      {{kVar, kVar, Val1(4, 0, 27, 0), 0, 0, {}}, nullptr},
      {{kVar, kVar, Val1(0, 0, 0, 2), 5, 0, {}}, nullptr},
      {{kVar, kVar, Val1(25, 0, 31, 5), 0, 0, {}}, [] { ChooseItem(frmVar->cmbOpe2, 5); }},
      {{kVar, 32, Val1(1, 0, 41, 1), 44, 0, {}}, nullptr},
      {{kIf, 32, Val1(2, 4, 0, 0), 28, 0, {}}, nullptr},
  };
  std::vector<QWEAVE> blocks;
  for (const Edit& e : edits) {
    EditBuf = e.start;
    // Without mrOk there is no edited block to add, so the test ends here.
    ASSERT_EQ(RunDialog(frmVar, e.act, frmVar->btnOk), mrOk);
    blocks.push_back(BlockFromEditBuf());
  }
  // Closes the if opened by the last edit; without it the braces of the generated C would not
  // match.
  QWEAVE end;
  end.sno = kEnd;
  end.cno = kEndOfIf;
  blocks.push_back(end);
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
