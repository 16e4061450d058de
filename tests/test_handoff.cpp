// Handing blocks to their command dialogs through the page's buttons: new
// and existing blocks, the condition chooser's chaining, the dialog's place,
// sub-program numbers and the C library button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "blocks/V_Code.h"
#include "blocks/V_Condition.h"
#include "blocks/V_Led.h"
#include "blocks/V_Speed.h"
#include "blocks/V_SubProg.h"
#include "blocks/V_Timer.h"
#include "blocks/V_Variable.h"
#include "editor/BlockButton.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SimBoard.h"

namespace {

class HandOff : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetupFlags.userIntr = false;
  }

  // Arms a palette button and clicks below the last block of `page`.
  void Append(TPaletteButton* button, TfrmProg* page = Page()) {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(page->pnlLayout, Qt::LeftButton, {}, QPoint(400, kRowHeight * page->BlockCount() + 20));
    Pump();
  }
  void ClickCommand(int index) {
    QTest::mouseClick(Page()->Controls[index].btnCmd, Qt::LeftButton);
    Pump();
  }
  // The edit menu's change of condition on block `index`.
  void ChangeCondition(int index) {
    TfrmProg* page = Page();
    QTest::mouseClick(page->Controls[index].btnStruct, Qt::LeftButton);
    ASSERT_TRUE(page->ppEditMenu->isVisible());
    QTest::mouseClick(page->ppEditMenu, Qt::LeftButton, {}, page->ppEditMenu->actionGeometry(page->pmCnd).center());
    Pump();
  }
  // A block put straight onto the page as if its dialog had run.
  QWEAVE* Put(int sno, int cno, int val1 = 0, int val2 = 0, int val3 = 0, const QString& cmt = {}) {
    TfrmProg* page = Page();
    page->CreateBlock(page->BlockCount(), sno);
    QWEAVE* b = page->Blocks[page->BlockCount() - 1];
    b->cno = cno;
    b->val1 = val1;
    b->val2 = val2;
    b->val3 = val3;
    b->cmt = cmt;
    page->RedrawBlock(page->BlockCount() - 1);
    if (OpensStructure(sno)) {
      page->CreateBlock(page->BlockCount(), kEnd, sno == kIf ? kEndOfIf : sno == kWhile ? kEndOfWhile : kEndOfFor);
    }
    Pump();
    return b;
  }
  static TfrmProg* Page() { return ProgPages[0]; }
  static std::vector<int> Kinds() {
    std::vector<int> kinds;
    for (int i = 0; i < Page()->BlockCount(); ++i) kinds.push_back(Page()->Blocks[i]->sno);
    return kinds;
  }
};

// Answers the condition chooser with `choice`, then `next` answers the dialog
// of the chosen condition.
ModalHandler ChooseThen(QPushButton* TfrmCondition::*choice, ModalHandler next) {
  return [choice, next](QWidget* form) {
    if (form == frmCondition) {
      QTest::mouseClick(frmCondition->*choice, Qt::LeftButton);
      return frmCondition->result();
    }
    return next(form);
  };
}

int Cancel(QWidget* form) {
  QTest::mouseClick(static_cast<TCommandDialog*>(form)->btnCancel, Qt::LeftButton);
  return static_cast<QDialog*>(form)->result();
}

// --- New and existing blocks ------------------------------------------------------------------

TEST_F(HandOff, CancelDeletesANewBlockButKeepsAnExistingOne) {
  SetModalHandler(Cancel);
  Append(main_->btnMotor);
  EXPECT_EQ(Page()->BlockCount(), 0);

  SetModalHandler(AcceptDialog);
  Append(main_->btnMotor);
  ASSERT_EQ(Page()->BlockCount(), 1);
  QWEAVE* motor = Page()->Blocks[0];
  EXPECT_EQ(motor->cno, kMotorFwd);
  EXPECT_EQ(motor->val1, 50);  // the opener's default speeds
  EXPECT_EQ(motor->val2, 50);
  EXPECT_FALSE(Page()->Controls[0].btnCmd->text().isEmpty());
  Page()->SetModified(false);

  SetModalHandler([](QWidget*) {
    QTest::mouseClick(frmSpeed->btnLdown10, Qt::LeftButton);
    return Cancel(frmSpeed);
  });
  ClickCommand(0);
  ASSERT_EQ(Page()->BlockCount(), 1);
  EXPECT_EQ(motor->val1, 50);
  EXPECT_FALSE(Page()->Modified);

  // OK: the kind follows the speeds, with its glyph.
  const QPixmap before = Page()->Controls[0].btnStruct->Glyph();
  SetModalHandler([](QWidget*) {
    QTest::mouseClick(frmSpeed->btnLdown10, Qt::LeftButton);
    return AcceptDialog(frmSpeed);
  });
  ClickCommand(0);
  EXPECT_EQ(motor->sno, kTurnFwdLeft);
  EXPECT_EQ(motor->cno, kTurnFwdLeft);
  EXPECT_EQ(motor->val1, 40);
  EXPECT_NE(Page()->Controls[0].btnStruct->Glyph().cacheKey(), before.cacheKey());
  EXPECT_TRUE(Page()->Modified);
}

TEST_F(HandOff, OpenersDefaultsForNewBlocks) {
  Append(main_->btnWait);
  Append(main_->btnFor);
  Append(main_->btnLed);
  ASSERT_EQ(Kinds(), (std::vector<int>{kWait, kFor, kEnd, kLedRedOff}));
  EXPECT_EQ(Page()->Blocks[0]->val1, 1000);
  EXPECT_EQ(Page()->Blocks[1]->val1, 1);
  EXPECT_EQ(Page()->Blocks[1]->cno, kFor);
  EXPECT_EQ(Page()->Blocks[3]->cno, kLedRedOff);  // a new LED block is red LED 1
}

TEST_F(HandOff, TheCommandButtonOpensTheConditionsOwnDialog) {
  Put(kIf, kTimer, 2000, 10001);
  Put(kWhile, 1);
  QStringList shown;
  SetModalHandler([&](QWidget* form) {
    shown << form->objectName();
    return Cancel(form);
  });
  ClickCommand(0);
  ClickCommand(2);  // the endless loop has nothing to edit
  EXPECT_EQ(shown, QStringList{"frmTimer"});
  EXPECT_EQ(Page()->BlockCount(), 4);
}

// --- The condition chooser -------------------------------------------------------------------------

TEST_F(HandOff, NewConditionCancelledInTheChooserOrItsDialogIsRemoved) {
  SetModalHandler(Cancel);
  Append(main_->btnIf);
  EXPECT_EQ(Page()->BlockCount(), 0);
  SetModalHandler(ChooseThen(&TfrmCondition::btnVar, Cancel));
  Append(main_->btnWhile);
  EXPECT_EQ(Page()->BlockCount(), 0);

  SetModalHandler(ChooseThen(&TfrmCondition::btnLoop, Cancel));
  Append(main_->btnWhile);
  ASSERT_EQ(Kinds(), (std::vector<int>{kWhile, kEnd}));
  EXPECT_EQ(Page()->Blocks[0]->cno, 1);
}

TEST_F(HandOff, ChangedConditionKindStartsFromZeroAndCancelKeepsTheOld) {
  QWEAVE* b = Put(kIf, 14, 2512, 10203, 0, QStringLiteral("bumper"));
  TEditBuf seen;
  int position = -1;
  SetModalHandler(ChooseThen(&TfrmCondition::btnTimer, [&](QWidget* form) {
    EXPECT_EQ(form, frmTimer);
    seen = EditBuf;
    position = frmTimer->tBar->value();
    return Cancel(form);
  }));
  ChangeCondition(0);
  EXPECT_EQ(seen.cno, kTimer);
  EXPECT_EQ(seen.val1, 1000);  // zero, then the timer opener's default
  EXPECT_EQ(seen.val2, 0);
  EXPECT_EQ(seen.val3, 0);
  EXPECT_EQ(seen.cmt, QString());
  EXPECT_EQ(position, 10);
  EXPECT_EQ(b->cno, 14);
  EXPECT_EQ(b->val1, 2512);
  EXPECT_EQ(b->val2, 10203);
  EXPECT_EQ(b->cmt, QStringLiteral("bumper"));

  SetModalHandler(ChooseThen(&TfrmCondition::btnTimer, AcceptDialog));
  ChangeCondition(0);
  EXPECT_EQ(b->cno, kTimer);
  EXPECT_EQ(b->val1, 1000);
  EXPECT_EQ(b->val2, 0);
  EXPECT_EQ(b->cmt, QString());
}

TEST_F(HandOff, SameConditionKindKeepsItsValues) {
  QWEAVE* var = Put(kIf, 32, 25000, 5, 0, QStringLiteral("named"));  // C > E
  QWEAVE* led = Put(kElseIf, kLedRedOn, 3, 1, 0, QStringLiteral("red"));
  SetModalHandler(ChooseThen(&TfrmCondition::btnVar, [](QWidget* form) {
    EXPECT_EQ(frmVar->cmbVar1->currentText(), QStringLiteral("C"));
    EXPECT_EQ(frmVar->cmbValue->currentText(), QStringLiteral("E"));
    EXPECT_EQ(frmVar->edtCmt->text(), QStringLiteral("named"));
    return AcceptDialog(form);
  }));
  ChangeCondition(0);
  EXPECT_EQ(var->cno, 32);
  EXPECT_EQ(var->val1, 25000);
  EXPECT_EQ(var->val2, 5);

  SetModalHandler(ChooseThen(&TfrmCondition::btnLed, [](QWidget* form) {
    EXPECT_EQ(frmLed->pnlLedName->text(), QStringLiteral("Red3"));
    return AcceptDialog(form);
  }));
  ChangeCondition(2);
  EXPECT_EQ(led->sno, kElseIf);
  EXPECT_EQ(led->cno, kLedRedOn);
  EXPECT_EQ(led->val1, 3);
  EXPECT_EQ(led->cmt, QStringLiteral("red"));
}

// --- Placement ---------------------------------------------------------------------------------

TEST_F(HandOff, DialogBesideTheBlockAndAboveTheScreenBottom) {
  Put(kFor, kFor, 3);
  const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  QPoint at;
  QSize size;
  SetModalHandler([&](QWidget* form) {
    at = form->pos();
    size = form->frameGeometry().size();
    return Cancel(form);
  });
  ClickCommand(0);
  const QPoint button = Page()->Controls[0].btnStruct->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(at, button + QPoint(92, kRowHeight));

  main_->showNormal();  // a maximised window keeps its place
  main_->move(main_->x(), screenHeight - 120);
  Pump();
  ClickCommand(0);
  EXPECT_EQ(at.y(), screenHeight - size.height() - 40);
  EXPECT_EQ(at.x(), Page()->Controls[0].btnStruct->mapToGlobal(QPoint(0, 0)).x() + 92);
}

TEST_F(HandOff, DialogPositionStaysOnTheDesktop) {
  struct Case {
    QPoint wished;
    QPoint placed;
  };
  const QRect desktop(0, 0, 1280, 1024);
  const QSize dialog(300, 200);
  const Case cases[] = {{{100, 100}, {100, 100}},
                        {{100, 900}, {100, 1024 - 200 - 40}},
                        {{1100, 100}, {1280 - 300, 100}},
                        {{-50, 100}, {0, 100}}};
  for (const Case& c : cases) EXPECT_EQ(TfrmProg::DialogPosition(c.wished, dialog, 1024, desktop), c.placed);
  EXPECT_EQ(TfrmProg::DialogPosition({-50, 10}, dialog, 1024, QRect(-1280, 0, 2560, 1024)), QPoint(-50, 10));
}

// Every window is kept inside the screen's available area; one larger than
// the area keeps its title bar and left edge on it.
TEST(WindowPlacement, InsideTheAvailableArea) {
  struct Case {
    const char* name;
    QRect frame;
    QPoint placed;
  };
  const QRect area(0, 30, 800, 570);  // a panel above
  const Case cases[] = {
      {"inside", {100, 100, 300, 200}, {100, 100}},
      {"past the right and bottom edges", {700, 500, 300, 200}, {500, 400}},
      {"above and left of the area", {-40, 0, 300, 200}, {0, 30}},
      {"larger than the area, centred on it", {-72, -42, 944, 684}, {0, 30}},
      {"larger, past the bottom right", {500, 400, 944, 684}, {0, 30}},
      {"as large as the area", {10, 40, 800, 570}, {0, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(InsideArea(c.frame, area), c.placed) << c.name;
  EXPECT_EQ(InsideArea(QRect(-1500, 100, 300, 200), QRect(-1280, 0, 1280, 1024)), QPoint(-1280, 100));
}

TEST_F(HandOff, DialogForABlockNearTheRightEdgeStaysOnTheScreen) {
  Put(kFor, kFor, 3);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame;
  SetModalHandler([&](QWidget* form) {
    frame = form->frameGeometry();
    return Cancel(form);
  });
  main_->showNormal();
  main_->setGeometry(area.right() - 200, area.bottom() - 100, 800, 600);
  Pump();
  ClickCommand(0);
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// --- Sub-programs ----------------------------------------------------------------------------------

class SubHandOff : public HandOff {
 protected:
  void SetUp() override {
    HandOff::SetUp();
    DatPath_ = dir_->path();  // the program folder, where the chosen files lie
  }
  // A new call of `file` on the Main page; its page is not opened.
  void AppendCall(const QString& file) {
    SetModalHandler([this, file](QWidget* form) {
      SetFileDialogHandler([this, file](const FileDialogCall&) { return dir_->file(file + ".Qwf"); });
      QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
      SetFileDialogHandler(nullptr);
      frmSubProg->ckEdit->setChecked(false);
      return AcceptDialog(form);
    });
    Append(main_->btnSubProg);
  }
  int Number(int index) const { return Page()->Blocks[index]->val1; }
};

TEST_F(SubHandOff, NumbersFillTheGapsAndAFileKeepsItsNumber) {
  for (const char* file : {"Turn", "Back", "Spin"}) AppendCall(QLatin1String(file));
  ASSERT_EQ(Page()->BlockCount(), 3);
  EXPECT_EQ(Number(0), 1);
  EXPECT_EQ(Number(1), 2);
  EXPECT_EQ(Number(2), 3);
  EXPECT_EQ(Page()->Blocks[1]->cmt, QStringLiteral("Back"));

  Page()->DeleteBlock(1);
  AppendCall(QStringLiteral("Wave"));
  EXPECT_EQ(Number(2), 2);
  AppendCall(QStringLiteral("Turn"));  // called already: the same sub-program
  EXPECT_EQ(Number(3), 1);
  AppendCall(QStringLiteral("Jump"));
  EXPECT_EQ(Number(4), 4);
}

// A call whose file stays as it was keeps its number and the page the user
// works on; with the edit box ticked that page comes to the front as it is.
TEST_F(SubHandOff, AnUnchangedCallKeepsItsNumberAndItsPage) {
  struct Case {
    const char* name;
    std::function<int()> prepare;  // returns the index of the call to edit again
    int number;
  };
  const Case cases[] = {
      {"a call without a file", [this] {
         Append(main_->btnSubProg);  // opens an empty Sub-1
         return 0;
       }, 1},
      {"a named call after a lower number is set free", [this] {
         AppendCall(QStringLiteral("Turn"));
         AppendCall(QStringLiteral("Back"));
         main_->OpenPage(2);
         CurPage = 0;
         Page()->DeleteBlock(0);
         return 0;
       }, 2},
      {"the timer interrupt", [this] {
         Put(kSubCall, kSubCall, kTimerPage, 0, 0, QStringLiteral("Tick"));
         main_->OpenPage(kTimerPage);
         CurPage = 0;
         return 0;
       }, kTimerPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurPage = 0;
    main_->ResetPages();
    const int index = c.prepare();
    const QPointer<TfrmProg> sub = main_->Page(c.number);
    ASSERT_FALSE(sub.isNull());
    sub->CreateBlock(0, kBreak);  // the user's work on the page
    main_->mdiArea->setActiveSubWindow(Page());
    ASSERT_EQ(CurPage, 0);
    SetModalHandler([](QWidget* form) {
      frmSubProg->ckEdit->setChecked(true);
      return AcceptDialog(form);  // the file as it was
    });
    ClickCommand(index);
    EXPECT_EQ(Number(index), c.number);
    ASSERT_FALSE(sub.isNull());  // never closed
    EXPECT_EQ(main_->Page(c.number), sub.data());
    EXPECT_EQ(sub->BlockCount(), 1);
    EXPECT_EQ(CurPage, c.number);
    for (int k = 1; k < kMaxPages; ++k)
      if (k != c.number) EXPECT_EQ(main_->Page(k), nullptr) << k;
  }
}

// A file of the program folder and one of the same name in another folder
// are two sub-programs.
TEST_F(SubHandOff, SameNamedFilesOfTwoFoldersTakeTwoNumbers) {
  ASSERT_TRUE(WriteFileBytes(dir_->file("B/Turn.Qwf"), "Title:Sub-1 [ Turn ]\r\n"));
  AppendCall(QStringLiteral("B/Turn"));
  EXPECT_EQ(Page()->Blocks[0]->cmt, dir_->file("B/Turn.Qwf"));
  AppendCall(QStringLiteral("Turn"));
  AppendCall(QStringLiteral("B/Turn"));
  EXPECT_EQ(Number(0), 1);
  EXPECT_EQ(Number(1), 2);
  EXPECT_EQ(Number(2), 1);
}

TEST_F(SubHandOff, InterruptCallGets30AndClosesTheFormerPage) {
  AppendCall(QStringLiteral("Turn"));
  AppendCall(QStringLiteral("Tick"));
  main_->OpenPage(2);
  CurPage = 0;
  Pump();
  ASSERT_NE(main_->Page(2), nullptr);
  SetModalHandler([](QWidget* form) {
    QTest::mouseDClick(frmSubProg->lblCmt, Qt::LeftButton);
    EXPECT_TRUE(frmSubProg->ckIntr->isVisible());
    frmSubProg->ckIntr->setChecked(true);
    frmSubProg->ckEdit->setChecked(false);
    return AcceptDialog(form);
  });
  ClickCommand(1);
  EXPECT_EQ(Number(1), kTimerPage);
  EXPECT_EQ(main_->Page(2), nullptr);
  EXPECT_TRUE(SetupFlags.userIntr);
  EXPECT_EQ(Page()->Blocks[1]->cmt, QStringLiteral("Tick"));

  // Cleared again, the call takes a plain number and page 30 closes.
  main_->OpenPage(kTimerPage);
  CurPage = 0;
  SetModalHandler([](QWidget* form) {
    EXPECT_TRUE(frmSubProg->ckIntr->isChecked());
    frmSubProg->ckIntr->setChecked(false);
    frmSubProg->ckEdit->setChecked(false);
    return AcceptDialog(form);
  });
  ClickCommand(1);
  EXPECT_EQ(Number(1), 2);
  EXPECT_FALSE(SetupFlags.userIntr);
  EXPECT_EQ(main_->Page(kTimerPage), nullptr);
}

TEST_F(SubHandOff, ANewCallWithoutAFileOpensAnEmptyPage) {
  Append(main_->btnSubProg);  // accepted as it stands: no file, the edit box ticked
  ASSERT_EQ(Page()->BlockCount(), 1);
  EXPECT_EQ(Number(0), 1);
  EXPECT_EQ(Page()->Blocks[0]->cmt, QString());
  ASSERT_NE(main_->Page(1), nullptr);
  EXPECT_EQ(main_->Page(1)->BlockCount(), 0);
}

// The page opened for editing is the one the user works in next: the active
// page, drawn above the others, and the current page, so that the next block
// placed by a click into it lands there.
TEST_F(SubHandOff, OpenedPageComesToTheFrontAndTakesTheNextBlock) {
  ASSERT_TRUE(WriteFileBytes(dir_->file("Turn.Qwf"), "Title:Sub-2 [ Turn ]\r\n"));
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "called file" : "no file");
    main_->mdiArea->setActiveSubWindow(Page());
    SetModalHandler(TakingActivation([this, withFile](QWidget* form) {
      if (withFile) {
        SetFileDialogHandler([this](const FileDialogCall&) { return dir_->file("Turn.Qwf"); });
        QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
        SetFileDialogHandler(nullptr);
      }
      return AcceptDialog(form);  // the edit box stays ticked
    }));
    Append(main_->btnSubProg);
    HandBackActivation();
    SetModalHandler(AcceptDialog);

    const int n = withFile ? 2 : 1;
    TfrmProg* sub = main_->Page(n);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(main_->mdiArea->activeSubWindow(), sub);
    EXPECT_EQ(main_->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), sub);
    EXPECT_EQ(CurPage, n);
    EXPECT_EQ(main_->sBar->Text(1), QStringLiteral("Sub-%1").arg(n));

    Append(main_->btnWait, sub);
    EXPECT_EQ(sub->BlockCount(), 1);
    EXPECT_EQ(Page()->BlockCount(), n);
  }
}

// The call of a page that is open but minimised brings it back in front.
TEST_F(SubHandOff, CallOfAMinimisedPageRestoresIt) {
  ASSERT_TRUE(WriteFileBytes(dir_->file("Turn.Qwf"), "Title:Sub-1 [ Turn ]\r\n"));
  AppendCall(QStringLiteral("Turn"));
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  sub->showMinimized();
  main_->mdiArea->setActiveSubWindow(Page());
  ASSERT_EQ(CurPage, 0);
  SetModalHandler(TakingActivation([](QWidget* form) {
    frmSubProg->ckEdit->setChecked(true);  // the same file, opened for editing
    return AcceptDialog(form);
  }));
  ClickCommand(0);
  HandBackActivation();
  EXPECT_EQ(main_->Page(1), sub);
  EXPECT_FALSE(sub->isMinimized());
  EXPECT_EQ(main_->mdiArea->activeSubWindow(), sub);
  EXPECT_EQ(CurPage, 1);
}

TEST_F(SubHandOff, ChangedFileAsksBeforeItsModifiedPageCloses) {
  AppendCall(QStringLiteral("Turn"));
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  sub->CreateBlock(0, kBreak);
  sub->SetModified(true);
  CurPage = 0;
  ClearBoxes();
  QueueAnswer(IDCANCEL);  // keep the page open
  SetModalHandler([this](QWidget* form) {
    SetFileDialogHandler([this](const FileDialogCall&) { return dir_->file("Spin.Qwf"); });
    QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
    SetFileDialogHandler(nullptr);
    return AcceptDialog(form);  // the edit box is not ticked
  });
  ClickCommand(0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(main_->Page(1), sub);
  EXPECT_EQ(Page()->Blocks[0]->cmt, QStringLiteral("Spin"));
  EXPECT_EQ(Number(0), 1);
}

// A call on a sub page that holds the page's own number (a file from another
// program) and takes another file leaves the page open: it is the page being
// edited, and nothing asks about saving it.
TEST_F(SubHandOff, ACallOfItsOwnPageTakingAnotherFileLeavesThePageOpen) {
  Put(kSubCall, kSubCall, 1, 0, 0, QStringLiteral("Turn"));
  Put(kSubCall, kSubCall, 2, 0, 0, QStringLiteral("Spin"));
  Put(kSubCall, kSubCall, 3, 0, 0, QStringLiteral("Back"));
  main_->OpenPage(2);
  TfrmProg* sub = main_->Page(2);
  Pump();
  sub->CreateBlock(0, kSubCall);
  QWEAVE* call = sub->Blocks[0];
  call->cno = kSubCall;
  call->val1 = 2;
  call->cmt = QStringLiteral("Turn");
  sub->RedrawBlock(0);
  sub->SetModified(true);
  ClearBoxes();
  SetModalHandler([this](QWidget* form) {
    SetFileDialogHandler([this](const FileDialogCall&) { return dir_->file("Back.Qwf"); });
    QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
    SetFileDialogHandler(nullptr);
    frmSubProg->ckEdit->setChecked(false);
    return AcceptDialog(form);
  });
  QTest::mouseClick(sub->Controls[0].btnCmd, Qt::LeftButton);
  Pump();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(main_->Page(2), sub);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(call->cmt, QStringLiteral("Back"));
  EXPECT_EQ(call->val1, 3);
}

TEST_F(SubHandOff, ReturnTakesItsComment) {
  SetModalHandler([](QWidget* form) {
    frmSubProg->edtCmt->setText(QStringLiteral("done"));
    return AcceptDialog(form);
  });
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  Pump();
  Append(main_->btnReturn, sub);
  ASSERT_EQ(sub->BlockCount(), 1);
  EXPECT_EQ(sub->Blocks[0]->cno, kReturn);
  EXPECT_EQ(sub->Blocks[0]->cmt, QStringLiteral("done"));
}

TEST_F(SubHandOff, NoNumberLeftRemovesTheNewCall) {
  for (int n = 1; n <= 29; ++n) Put(kSubCall, kSubCall, n, 0, 0, QStringLiteral("F%1").arg(n));
  ClearBoxes();
  AppendCall(QStringLiteral("More"));
  EXPECT_EQ(Page()->BlockCount(), 29);
  EXPECT_EQ(Boxes().size(), 1u);
}

// --- Input that arrives while a dialog closes ------------------------------------------------------
//
// Clicks queued behind a dialog's OK or Esc reach the main window before the
// dialog's modal run returns, and the waits of the board link let clicks run
// too. The block handed to the dialog must survive them.

// OK on the timer dialog at 2.5 s, then `then` runs before the modal run returns.
ModalHandler TimerOkThen(std::function<void()> then) {
  return [then](QWidget* form) {
    if (form == frmTimer) frmTimer->tBar->setValue(25);
    const int result = AcceptDialog(form);
    if (then) then();
    return result;
  };
}

TEST_F(HandOff, CommandsThatClearOrCloseThePagesWaitForTheHandOff) {
  SetFileDialogHandler([this](const FileDialogCall&) { return dir_->file("Other.Qwf"); });
  struct Case {
    const char* name;
    std::function<void(TfrmMain*)> command;
  };
  const Case cases[] = {
      {"New", [](TfrmMain* m) { QTest::mouseClick(m->btnNew, Qt::LeftButton); }},
      {"Open", [](TfrmMain* m) { QTest::mouseClick(m->btnOpen, Qt::LeftButton); }},
      {"C-Code style", [](TfrmMain* m) { m->mmCode->trigger(); }},
      {"closing the program", [](TfrmMain* m) { m->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page()->ClearPage();
    Append(main_->btnWait);
    Page()->SetModified(true);
    ClearBoxes();
    QueueAnswer(IDYES);  // were the command to ask, it would go ahead
    SetModalHandler(TimerOkThen([&] { c.command(main_); }));
    ClickCommand(0);
    ASSERT_EQ(Page()->BlockCount(), 1);
    EXPECT_EQ(Page()->Blocks[0]->val1, 2500);  // the dialog's values reached the block
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_TRUE(main_->mmQWeave->isChecked());
  }
}

TEST_F(HandOff, ANewConditionLeftWithEscGoesAlthoughNewArrivedMeanwhile) {
  Append(main_->btnWait);
  Page()->SetModified(true);
  QueueAnswer(IDYES);
  SetModalHandler([this](QWidget* form) {
    QTest::keyClick(form, Qt::Key_Escape);
    QTest::mouseClick(main_->btnNew, Qt::LeftButton);
    return static_cast<QDialog*>(form)->result();
  });
  Append(main_->btnIf);
  EXPECT_EQ(Kinds(), std::vector<int>{kWait});
}

TEST_F(HandOff, NewClickedDuringThePortSearchOfADownloadWaitsForTheHandOff) {
  ScopedPortMap noPorts({});  // every port fails at once: the search runs through all of them
  SetFileDialogHandler([this](const FileDialogCall&) { return dir_->file("User.Hex"); });
  Append(main_->btnWait);
  Page()->SetModified(true);
  QueueAnswer(IDYES);
  bool newClicked = false;
  SetModalHandler([&](QWidget* form) {
    if (form != frmCondition) return TimerOkThen(nullptr)(form);
    QTest::mouseClick(frmCondition->btnTimer, Qt::LeftButton);
    // The next click lands while the search waits.
    QTimer::singleShot(0, main_, [&] {
      newClicked = true;
      QTest::mouseClick(main_->btnNew, Qt::LeftButton);
    });
    QTest::mouseClick(main_->btnDownLoad, Qt::LeftButton);
    return frmCondition->result();
  });
  Append(main_->btnIf);
  EXPECT_TRUE(newClicked);
  ASSERT_EQ(Kinds(), (std::vector<int>{kWait, kIf, kElse, kEnd}));
  EXPECT_EQ(Page()->Blocks[1]->cno, kTimer);
  EXPECT_EQ(Page()->Blocks[1]->val1, 2500);
}

TEST_F(HandOff, AnotherBlocksDialogDoesNotOpenWhileAHandOffRuns) {
  Append(main_->btnWait);
  Append(main_->btnWait);
  QStringList shown;
  bool clicked = false;
  const ModalHandler first = TimerOkThen([&] {
    if (clicked) return;
    clicked = true;
    ClickCommand(1);
  });
  SetModalHandler([&](QWidget* form) {
    shown << form->objectName();
    return first(form);
  });
  ClickCommand(0);
  EXPECT_EQ(shown, QStringList{"frmTimer"});
  EXPECT_EQ(Page()->Blocks[0]->val1, 2500);
  EXPECT_EQ(Page()->Blocks[1]->val1, 1000);
}

TEST_F(SubHandOff, APageClosedUnderItsHandOffGoesWhenTheHandOffEnds) {
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  Append(main_->btnWait, sub);
  QPointer<TfrmProg> watched(sub);
  bool aliveAfterClose = false;
  SetModalHandler(TimerOkThen([&] {
    main_->ClosePage(1);  // as deleting the call of Sub-1 on the Main page does
    aliveAfterClose = !watched.isNull();
  }));
  QTest::mouseClick(sub->Controls[0].btnCmd, Qt::LeftButton);
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_EQ(main_->Page(1), nullptr);
  EXPECT_FALSE(PageOpen[1]);
  // It goes once the click that closed it has returned to the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

TEST_F(SubHandOff, ASubPageClosedWhileABlockIsPlacedGoesAfterwards) {
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  QPointer<TfrmProg> watched(sub);
  sub->close();  // its close box: the page goes once the click has returned
  QThread::msleep(40);  // the block's creation then lets the pending close run
  QStringList shown;
  SetModalHandler([&](QWidget* form) {
    shown << form->objectName();
    return AcceptDialog(form);
  });
  Append(main_->btnWait, sub);
  EXPECT_EQ(shown, QStringList{"frmTimer"});
  EXPECT_TRUE(PumpUntil([&] { return main_->Page(1) == nullptr; }, 2000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

// --- The C library window ----------------------------------------------------------------------

TEST_F(HandOff, LibraryButtonShowsAndClosesTheLibraryWindow) {
  EdtStyle = true;
  main_->btnCLib->show();
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  Pump();
  EXPECT_TRUE(frmCode->isVisible());
  EXPECT_FALSE(frmCode->isModal());
  EXPECT_EQ(frmCode->btnCancel->text(), QStringLiteral("Close"));
  // In front: the active window, kept above the main window it belongs to.
  EXPECT_EQ(QApplication::activeWindow(), frmCode);
  EXPECT_TRUE(frmCode->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(frmCode->parentWidget(), main_);
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  EXPECT_FALSE(frmCode->isVisible());
}

}  // namespace
