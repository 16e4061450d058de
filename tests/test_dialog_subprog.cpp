// The sub-program dialog: choosing the called file and its refusals, the
// interrupt and edit boxes, and the return's comment.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "blocks/V_SubProg.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Gives each test a Main page with a file in the test folder, and helpers that stand in for the
// user's part: picking a file, having a call on the Main page and working on a sub page.
class SubProgTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base comes first, since the next line uses its Main page and dir_.
    MainWindowTest::SetUp();
    // The folder of this file is the program folder, against which the dialog compares a chosen
    // file.
    MainPage()->ShowPath(dir_->file("Robot.Qwf"));
    // The flag is global and OK in this dialog can set it, so each test starts with it cleared.
    SetupFlags.userIntr = false;
  }
  // Answers the file dialog with `path` and clicks the file button.
  void ChooseFile(const QString& path) {
    // The handler must be in place before the click, because the click itself asks for the file.
    SetFileDialogHandler([path](const FileDialogCall&) { return path; });
    QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
    // Taken out again so that a later click can't be answered with this path.
    SetFileDialogHandler(nullptr);
  }
  // Puts a call of `name` on the Main page.
  void AddMainCall(const QString& name, int number) {
    TfrmProg* main = MainPage();
    // The block goes in at the end, at index BlockCount(). After that it is the last one, at
    // BlockCount() - 1.
    main->CreateBlock(main->BlockCount(), kSubCall);
    QWEAVE* b = main->Blocks[main->BlockCount() - 1];
    // The fields a finished call carries are filled in directly, without the dialog: cmt holds the
    // name of the called file and val1 its number.
    b->cno = kSubCall;
    b->val1 = number;
    b->cmt = name;
  }
  // Opens Sub-n with `path` as its file and makes it the current page.
  void OnSubPage(int n, const QString& path) {
    // The page is opened before ProgPages[n] is used. CurPage then tells the dialog which page the
    // edited call is on.
    main_->OpenPage(n);
    ProgPages[n]->ShowPath(path);
    CurPage = n;
  }
  QStringList Warnings() const {
    QStringList texts;
    // Boxes with other captions are left out and the order is kept, so a test can compare the
    // whole list.
    for (const MessageBoxCall& c : Boxes())
      if (c.caption == QStringLiteral("Warning")) texts << c.text;
    return texts;
  }
};

TEST_F(SubProgTest, MainFileIsRefusedAndTheFormerNameStays) {
  EditBuf = {kSubCall, kSubCall, 1, 0, 0, QStringLiteral("Turn")};
  RunDialog(
      frmSubProg,
      [&] {
        // Robot.Qwf is the Main page's own file. The refusal must keep the name that was there
        // instead of clearing it.
        ChooseFile(dir_->file("Robot.Qwf"));
        EXPECT_EQ(frmSubProg->pnlFname->text(), QStringLiteral("Turn"));
        // A refusal doesn't block the next choice. The panel shows the bare name, without folder
        // and extension.
        ChooseFile(dir_->file("other/Back.qwf"));
        EXPECT_EQ(frmSubProg->pnlFname->text(), QStringLiteral("Back"));
      },
      frmSubProg->btnOk);
  // Exactly one entry also shows that the second choice raised no warning.
  EXPECT_EQ(Warnings(), QStringList{"Can't Open MAIN as SUB"});
  EXPECT_EQ(EditBuf.cmt, dir_->file("other/Back.qwf"));  // outside the program folder: the whole path
}

// The call keeps a file of the program folder (the Main page's) by its name
// and any other by its whole path, also when OK leaves it as it was.
TEST_F(SubProgTest, CallKeepsTheWholePathOfAFileOutsideTheProgramFolder) {
  struct Case {
    QString chosen, shown, kept;
  };
  // Both files show a bare name, but only the one in the program folder is stored that way.
  const Case cases[] = {
      {dir_->file("Turn.Qwf"), "Turn", "Turn"},
      {dir_->file("lib/Dance.Qwf"), "Dance", dir_->file("lib/Dance.Qwf")},
  };
  for (const Case& c : cases) {
    EditBuf = {kSubCall, kSubCall, 0, 0, 0, QString()};
    RunDialog(
        frmSubProg, [&] { ChooseFile(c.chosen); }, frmSubProg->btnOk);
    EXPECT_EQ(EditBuf.cmt, c.kept);
    // Opens on what the first OK stored and changes nothing. If OK took its name from the panel,
    // Dance would lose its folder here.
    RunDialog(
        frmSubProg, [&] { EXPECT_EQ(frmSubProg->pnlFname->text(), c.shown); }, frmSubProg->btnOk);
    EXPECT_EQ(EditBuf.cmt, c.kept);
  }
}

TEST_F(SubProgTest, OwnFileIsRefusedWhateverItsFolder) {
  AddMainCall(QStringLiteral("Turn"), 3);
  OnSubPage(3, dir_->file("Turn.Qwf"));
  EditBuf = {kSubCall, kSubCall, 0, 0, 0, QString()};
  RunDialog(
      frmSubProg,
      [&] {
        // The folder differs from that of the page's own file, so the check has to go by the name
        // alone.
        ChooseFile(dir_->file("elsewhere/Turn.Qwf"));
        // The call had no name before, so it has none after the refusal.
        EXPECT_EQ(frmSubProg->pnlFname->text(), QString());
      },
      frmSubProg->btnCancel);
  EXPECT_EQ(Warnings(), QStringList{"Can't Open Sub Inside Itself"});
}

TEST_F(SubProgTest, SubPageCallsOnlyWhatTheMainPageCalls) {
  AddMainCall(QStringLiteral("Turn"), 1);
  OnSubPage(2, dir_->file("Back.Qwf"));
  struct Case {
    const char* file;
    bool accepted;
  };
  // Spin is not called from the Main page, an empty name is refused in the same way, and Turn
  // matches the call added above.
  for (const Case c : {Case{"Spin", false}, Case{"", false}, Case{"Turn", true}}) {
    // Warnings add up over the loop, so they are cleared for the count of each case.
    ClearBoxes();
    EditBuf = {kSubCall, kSubCall, 0, 0, 0, QLatin1String(c.file)};
    const int result = RunDialog(
        frmSubProg,
        [&] {
          // OK is clicked inside the lambda so that a refusal shows as a dialog still open. Cancel
          // then closes it, and only an accepted case returns mrOk.
          QTest::mouseClick(frmSubProg->btnOk, Qt::LeftButton);
          EXPECT_EQ(frmSubProg->isVisible(), !c.accepted) << c.file;
        },
        frmSubProg->btnCancel);
    EXPECT_EQ(result == mrOk, c.accepted) << c.file;
    EXPECT_EQ(Warnings().size(), c.accepted ? 0 : 1) << c.file;
    if (!c.accepted) {
      EXPECT_EQ(Warnings().value(0), QStringLiteral("Can't Open Undefined Sub-Program"));
    }
  }
  // The Main page may call any file.
  CurPage = 0;
  ClearBoxes();
  // The same name was refused on page 2, so only the change of page makes it pass.
  EditBuf = {kSubCall, kSubCall, 0, 0, 0, QStringLiteral("Spin")};
  EXPECT_EQ(ShowAndOk(frmSubProg), mrOk);
  EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(SubProgTest, NewCallTicksTheEditBox) {
  // No number and no name mark a new call. The named call with number 4 below opens with the box
  // unticked.
  EditBuf = {kSubCall, kSubCall, 0, 0, 0, QString()};
  RunDialog(
      frmSubProg,
      [&] {
        EXPECT_TRUE(frmSubProg->ckEdit->isVisible());
        EXPECT_TRUE(frmSubProg->ckEdit->isChecked());
        EXPECT_FALSE(frmSubProg->ckIntr->isVisible());
        EXPECT_FALSE(frmSubProg->edtCmt->isVisible());
        EXPECT_EQ(frmSubProg->lblCmt->text(), QStringLiteral("File Name"));
        EXPECT_EQ(frmSubProg->ckEdit->text(), Msg(128));
      },
      frmSubProg->btnCancel);
  EditBuf = {kSubCall, kSubCall, 4, 0, 0, QStringLiteral("Turn")};
  RunDialog(
      frmSubProg, [&] { EXPECT_FALSE(frmSubProg->ckEdit->isChecked()); }, frmSubProg->btnCancel);
}

TEST_F(SubProgTest, InterruptCallClearedOnOk) {
  SetupFlags.userIntr = true;
  // A call is the interrupt when val1 is kTimerPage. It shows the interrupt box ticked, along with
  // the edit box, although it has a name already.
  EditBuf = {kSubCall, kSubCall, kTimerPage, 0, 0, QStringLiteral("Tick")};
  RunDialog(
      frmSubProg,
      [&] {
        EXPECT_TRUE(frmSubProg->ckIntr->isVisible());
        EXPECT_TRUE(frmSubProg->ckIntr->isChecked());
        EXPECT_TRUE(frmSubProg->ckEdit->isChecked());
        frmSubProg->ckIntr->setChecked(false);
      },
      frmSubProg->btnOk);
  // Unticking gives the call the number 0, as in a new call, and frees the interrupt for another
  // one.
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_FALSE(SetupFlags.userIntr);

  // The other direction: the flag is off though the call is the interrupt, and OK sets it from the
  // ticked box.
  SetupFlags.userIntr = false;
  EditBuf = {kSubCall, kSubCall, kTimerPage, 0, 0, QStringLiteral("Tick")};
  ShowAndOk(frmSubProg);
  EXPECT_EQ(EditBuf.val1, kTimerPage);
  EXPECT_TRUE(SetupFlags.userIntr);
}

TEST_F(SubProgTest, DoubleClickOnTheLabelOffersTheInterrupt) {
  // Only one call can be the interrupt. While the flag is set the double click does nothing;
  // otherwise it shows the interrupt box and ticks the edit box.
  for (bool taken : {true, false}) {
    SetupFlags.userIntr = taken;
    EditBuf = {kSubCall, kSubCall, 2, 0, 0, QStringLiteral("Turn")};
    RunDialog(
        frmSubProg,
        [&] {
          QTest::mouseDClick(frmSubProg->lblCmt, Qt::LeftButton);
          EXPECT_EQ(frmSubProg->ckIntr->isVisible(), !taken);
          EXPECT_EQ(frmSubProg->ckEdit->isChecked(), !taken);
        },
        frmSubProg->btnCancel);
  }
}

TEST_F(SubProgTest, ReturnEditsItsComment) {
  // A return has no file, so the dialog swaps the file panel for the comment field and changes the
  // label.
  EditBuf = {kReturn, kReturn, 0, 0, 0, QStringLiteral("back")};
  RunDialog(
      frmSubProg,
      [&] {
        EXPECT_TRUE(frmSubProg->edtCmt->isVisible());
        EXPECT_FALSE(frmSubProg->pnlFname->isVisible());
        EXPECT_FALSE(frmSubProg->ckEdit->isVisible());
        EXPECT_EQ(frmSubProg->edtCmt->text(), QStringLiteral("back"));
        EXPECT_EQ(frmSubProg->lblCmt->text(), Msg(125));
        frmSubProg->edtCmt->setText(QStringLiteral("home"));
        QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);  // no file dialog for a return
      },
      frmSubProg->btnOk);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("home"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SubProgTest, CancelLeavesEditBufAlone) {
  EditBuf = {kSubCall, kSubCall, 2, 0, 0, QStringLiteral("Turn")};
  // The chosen file stays in the dialog until OK, so neither name nor number reaches EditBuf.
  RunDialog(
      frmSubProg, [&] { ChooseFile(dir_->file("Spin.Qwf")); }, frmSubProg->btnCancel);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("Turn"));
  EXPECT_EQ(EditBuf.val1, 2);
}

}  // namespace
