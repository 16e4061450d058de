// Placing, deleting, cutting, copying and pasting blocks on page windows,
// driven by clicks on the palette, the layout panel and the block buttons.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

#include "blocks/V_Condition.h"
#include "editor/BlockButton.h"
#include "core/BlockRules.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Forms.h"
#include "platform/ScreenCursor.h"
#include "core/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Fixture for block editing through real mouse clicks. Its helpers fill a page directly, click
// palette, layout or block buttons, pick edit menu items, and read back the kinds and levels for
// comparison.
class BlockOps : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Gives the messages these tests meet a text that holds their number, so a box showing
    // "message 122" proves which entry was used.
    for (int n : {41, 42, 44, 45, 122, 123, 124}) MsgTbl[0][n] = QStringLiteral("message %1").arg(n);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // The cursor and the message table outlive the window and would leak into the next test of the
    // same executable.
    SetScreenCursor(crDefault);
    for (QString& text : MsgTbl[0]) text.clear();
  }

  // Blocks put straight onto a page, an END taking the kind of the structure
  // it closes, every block with a command number as if its dialog had run.
  static TfrmProg* Fill(TfrmProg* page, std::initializer_list<int> kinds) {
    // Stack of the structures still open, innermost last. It is local to one call, so an END must
    // close a structure opened in the same list; with none open, back() has nothing to return.
    std::vector<int> open;
    for (int k : kinds) {
      int endKind = 0;
      if (k == kEnd) {
        endKind = EndKindFor(open.back());
        open.pop_back();
      }
      // Appends after whatever the page already holds, so repeated calls extend the page instead
      // of replacing its blocks.
      page->CreateBlock(page->BlockCount(), k, endKind);
      QWEAVE* block = page->Blocks[page->BlockCount() - 1];
      if (OpensStructure(k)) open.push_back(k);
      // IF, ELSE IF and WHILE need a condition as their command, for which kLedGreenOff stands in;
      // the other kinds with a command button get their own kind number.
      if (HasCommandButton(k)) block->cno = k == kIf || k == kElseIf || k == kWhile ? kLedGreenOff : k;
    }
    return page;
  }
  static std::vector<int> Kinds(const TfrmProg* page) {
    std::vector<int> kinds;
    for (int i = 0; i < page->BlockCount(); ++i) kinds.push_back(page->Blocks[i]->sno);
    return kinds;
  }
  static std::vector<int> Levels(const TfrmProg* page) {
    std::vector<int> levels;
    for (int i = 0; i < page->BlockCount(); ++i) levels.push_back(page->Blocks[i]->level);
    return levels;
  }

  static void ClickPalette(TPaletteButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static void ClickLayout(TfrmProg* page) {
    // A point 20 pixels below the last row. With three blocks that is 3 * kRowHeight + 20, which
    // misses the block buttons.
    const QPoint below(400, kRowHeight * page->BlockCount() + 20);
    QTest::mouseClick(page->pnlLayout, Qt::LeftButton, {}, below);
  }
  static void ClickBlock(TfrmProg* page, int index) {
    // The same click has two uses: with a palette button armed it inserts before this block,
    // otherwise it opens the edit menu on it.
    QTest::mouseClick(page->Controls[index].btnStruct, Qt::LeftButton);
  }
  // Opens the edit menu on block `index` (or below the last block) and picks an item.
  static void Choose(TfrmProg* page, int index, QAction* item) {
    // An index equal to the block count means the free area below, which is how the tests paste at
    // the end of a page.
    if (index < page->BlockCount())
      ClickBlock(page, index);
    else
      ClickLayout(page);
    // A failed ASSERT leaves only this helper, not the calling test, so later failures in a test
    // may stem from a menu that did not open here.
    ASSERT_TRUE(page->ppEditMenu->isVisible());
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    // Clicks the middle of the item's rectangle in the open popup, so the choice takes the path of
    // a user's click rather than a direct trigger.
    QTest::mouseClick(page->ppEditMenu, Qt::LeftButton, {}, page->ppEditMenu->actionGeometry(item).center());
    Pump();
  }
  static bool Marked(const TBlockControls& block) {
    // A cut or copy mark needs both: the button is down and it has a group of its own. A checked
    // button with group 0 does not count.
    return block.btnStruct->isChecked() && block.btnStruct->GroupIndex != 0;
  }
  TfrmProg* OpenSub(int page) {
    main_->OpenPage(page);
    Pump();
    return ProgPages[page];
  }
};

// --- Placing -------------------------------------------------------------------------------

TEST_F(BlockOps, ArmedKindIsAppendedByAClickBelowTheBlocks) {
  TfrmProg* page = MainPage();
  ClickPalette(main_->btnWait);
  EXPECT_TRUE(main_->btnWait->isChecked());
  EXPECT_EQ(ScreenCursor(), crDrag);
  ClickLayout(page);
  ASSERT_EQ(Kinds(page), std::vector<int>{kWait});
  // The command number and the time come from the timer dialog that placing opens, here accepted
  // with its defaults.
  EXPECT_EQ(page->Blocks[0]->cno, kWait);
  EXPECT_EQ(page->Blocks[0]->val1, 1000);  // the timer dialog's default
  EXPECT_FALSE(main_->btnWait->isChecked());
  EXPECT_EQ(ScreenCursor(), crDefault);
  EXPECT_TRUE(page->Modified);

  ClickLayout(page);  // nothing armed, empty clipboard: nothing happens
  EXPECT_EQ(page->BlockCount(), 1);
  EXPECT_FALSE(page->ppEditMenu->isVisible());
}

TEST_F(BlockOps, StructuresComeWithTheirPairedBlocks) {
  TfrmProg* page = Fill(MainPage(), {kWait});
  QStringList opened;
  // Accepts each dialog and records its name in order. The condition form is left by choosing its
  // sensor button, which leads on to the sensor dialog, so an IF records two names.
  SetModalHandler([&](QWidget* form) {
    opened << form->objectName();
    if (form == frmCondition) {
      QTest::mouseClick(frmCondition->btnSensor, Qt::LeftButton);
      return frmCondition->result();
    }
    return AcceptDialog(form);
  });
  ClickPalette(main_->btnIf);
  ClickBlock(page, 0);
  // The click on block 0 inserts before it: IF, ELSE and END arrive together and push the wait
  // block from index 0 to 3.
  EXPECT_EQ(Kinds(page), (std::vector<int>{kIf, kElse, kEnd, kWait}));
  EXPECT_EQ(page->Blocks[2]->cno, kEndOfIf);
  EXPECT_EQ(Levels(page), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(page->Blocks[0]->cno, 14);

  ClickPalette(main_->btnFor);
  // Index 1 is the ELSE; inserting before it puts the FOR and its END at the end of the first
  // section, one level deeper.
  ClickBlock(page, 1);  // into the IF's first section
  EXPECT_EQ(Kinds(page), (std::vector<int>{kIf, kFor, kEnd, kElse, kEnd, kWait}));
  EXPECT_EQ(page->Blocks[2]->cno, kEndOfFor);
  EXPECT_EQ(Levels(page), (std::vector<int>{0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(opened, (QStringList{"frmCondition", "frmSensor", "frmRepeat"}));
  // Level 1 starts at x = 64, and row 1 at y = 1 * 30 + 8 = 38. The number labels count from 1
  // with three digits, so index 5 shows 006.
  EXPECT_EQ(page->Controls[1].btnStruct->geometry(), QRect(64, 38, 80, 30));
  EXPECT_EQ(page->Controls[5].lblNo->text(), QStringLiteral("006"));
}

TEST_F(BlockOps, CancellingTheNewBlocksDialogRemovesTheWholeStructure) {
  TfrmProg* page = Fill(MainPage(), {kWait});
  // The blocks are on the page before the dialog is answered, so a cancel has to take away the
  // paired ELSE and END as well as the IF.
  SetModalHandler([](QWidget*) { return mrCancel; });
  ClickPalette(main_->btnIf);
  ClickBlock(page, 0);
  EXPECT_EQ(Kinds(page), std::vector<int>{kWait});
  // Back in row 0 the wait block stands at y = 8 again, which shows the layout was redone and not
  // only the list.
  EXPECT_EQ(page->Controls[0].btnStruct->y(), 8);
  ClickPalette(main_->btnWhile);
  ClickLayout(page);
  EXPECT_EQ(Kinds(page), std::vector<int>{kWait});
}

TEST_F(BlockOps, RefusedPlacesLeaveThePageAndTheArmedButton) {
  struct Case {
    std::initializer_list<int> page;
    TPaletteButton* TfrmMain::*button;
    int at;  // -1: below the last block
  };
  // Each row breaks a rule on where a kind may stand: ELSE and ELSE IF need an open IF section
  // with no ELSE before them, BREAK and CONTINUE an enclosing loop. A finished structure earlier
  // on the page does not count.
  const Case cases[] = {
      {{kWait}, &TfrmMain::btnElse, -1},
      {{kWait}, &TfrmMain::btnBreak, -1},
      {{kWhile, kWait, kEnd}, &TfrmMain::btnContinue, 0},  // before the loop itself
      {{kIf, kWait, kEnd, kWhile, kWait, kEnd}, &TfrmMain::btnElse, 5},   // END of a WHILE after an IF
      {{kWhile, kWait, kEnd, kIf, kWait, kEnd}, &TfrmMain::btnBreak, 4},  // IF after a finished WHILE
      {{kIf, kWait, kElse, kWait, kEnd}, &TfrmMain::btnElseIf, 4},
  };
  for (const Case& c : cases) {
    TfrmProg* page = Fill(MainPage(), c.page);
    // Filling may itself mark the page as modified; cleared here, the flag shows afterwards
    // whether the refused click changed it.
    page->SetModified(false);
    const std::vector<int> before = Kinds(page);
    TPaletteButton* button = main_->*(c.button);
    ClickPalette(button);
    ClearBoxes();
    c.at < 0 ? ClickLayout(page) : ClickBlock(page, c.at);
    ASSERT_EQ(Boxes().size(), 1u) << button->objectName().toStdString();
    EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 122"));
    EXPECT_EQ(Boxes()[0].caption, QStringLiteral("message 44"));
    // 48 is MB_OK with MB_ICONWARNING.
    EXPECT_EQ(Boxes()[0].flags, 48);
    EXPECT_EQ(Kinds(page), before);
    EXPECT_FALSE(page->Modified);
    EXPECT_TRUE(button->isChecked());
    // A refusal leaves the button armed for another try. Without this second click it would still
    // be down when the next case starts.
    ClickPalette(button);  // released again
    page->ClearPage();
  }
}

TEST_F(BlockOps, NoPlacementTakesAPageBeyond1000Blocks) {
  TfrmProg* page = MainPage();
  // 998 blocks leave room for two: an IF brings three and would make 1001, while a WHILE with its
  // END reaches exactly 1000.
  for (int i = 0; i < 998; ++i) page->CreateBlock(i, kWait);
  ClickPalette(main_->btnIf);  // three more blocks
  ClickBlock(page, 0);
  EXPECT_EQ(page->BlockCount(), 998);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 122"));
  ClickPalette(main_->btnWhile);  // two fit
  ClickBlock(page, 0);
  EXPECT_EQ(page->BlockCount(), 1000);
  ClickPalette(main_->btnWait);
  ClickLayout(page);
  ClickBlock(page, 5);
  EXPECT_EQ(page->BlockCount(), 1000);
  // One refusal for the IF and two for the wait block, which is tried both below the blocks and in
  // the middle of the full page.
  EXPECT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(page->Blocks.size(), 1000u);
}

// --- Deleting ----------------------------------------------------------------------------

TEST_F(BlockOps, DeletionTakesTheExtentAndRelevels) {
  // With the question switched off, deleting acts at once and no box has to be answered.
  main_->mmDelQuery->setChecked(false);
  TfrmProg* page = Fill(MainPage(), {kIf, kWait, kElse, kMotorFwd, kEnd, kWhile, kIf, kWait, kEnd, kEnd, kWait});
  // Indexes 5 to 9 go: the WHILE, the IF nested in it with its block and END, and the WHILE's own
  // END. The scan must not stop at the inner END.
  Choose(page, 5, page->pmDel);  // the WHILE with everything inside
  EXPECT_EQ(Kinds(page), (std::vector<int>{kIf, kWait, kElse, kMotorFwd, kEnd, kWait}));
  Choose(page, 2, page->pmDel);  // the ELSE alone: both statements end up in the IF
  EXPECT_EQ(Kinds(page), (std::vector<int>{kIf, kWait, kMotorFwd, kEnd, kWait}));
  EXPECT_EQ(Levels(page), (std::vector<int>{0, 1, 1, 0, 0}));
  const TBlockControls& motor = page->Controls[2];
  // The motor block moved up to row 2, so y = 2 * 30 + 8 = 68. Its command button follows the 80
  // pixel wide structure button: 64 + 80 = 144.
  EXPECT_EQ(motor.btnStruct->geometry().topLeft(), QPoint(64, 68));
  EXPECT_EQ(motor.btnCmd->geometry().topLeft(), QPoint(144, 68));
  // Both buttons carry their block's index in Tag, which has to be renumbered when blocks above
  // them go.
  EXPECT_EQ(motor.btnStruct->Tag, 2);
  EXPECT_EQ(motor.btnCmd->Tag, 2);
  EXPECT_EQ(motor.lblNo->text(), QStringLiteral("003"));
  EXPECT_EQ(page->Blocks.size(), 5u);
  // Blocks and Controls run in parallel, one entry per block, so both must shrink by the same
  // count.
  EXPECT_EQ(page->Controls.size(), 5u);
  EXPECT_TRUE(page->Modified);
}

TEST_F(BlockOps, DeleteQueryMarksAndAsks) {
  ASSERT_TRUE(main_->mmDelQuery->isChecked());
  TfrmProg* page = Fill(MainPage(), {kWhile, kWait, kEnd, kWait});
  QueueAnswer(IDNO);
  Choose(page, 0, page->pmDel);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 123"));
  EXPECT_EQ(Boxes()[0].caption, QStringLiteral("message 45"));
  // 52 is MB_YESNO (4) plus MB_ICONWARNING (48).
  EXPECT_EQ(Boxes()[0].flags, 52);
  EXPECT_EQ(page->BlockCount(), 4);
  // After No, the buttons of the three blocks that were to go must be up again, as must the one
  // outside the structure.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(page->Controls[i].btnStruct->isChecked()) << i;

  QueueAnswer(IDYES);
  Choose(page, 0, page->pmDel);
  EXPECT_EQ(Kinds(page), std::vector<int>{kWait});
}

TEST_F(BlockOps, EndsAndElsesOfferNoCutOrCopy) {
  TfrmProg* page = Fill(MainPage(), {kIf, kWait, kElse, kEnd});
  ClickBlock(page, 2);
  EXPECT_FALSE(page->pmCut->isEnabled());
  EXPECT_FALSE(page->pmCopy->isEnabled());
  EXPECT_TRUE(page->pmDel->isEnabled());
  EXPECT_FALSE(page->pmPaste->isEnabled());
  EXPECT_EQ(page->pmDel->text(), Msg(119));
  // Closes the popup before the next click, so that the check below sees only what the END's own
  // click does.
  page->ppEditMenu->hide();
  ClickBlock(page, 3);  // END with nothing to paste: no menu
  EXPECT_FALSE(page->ppEditMenu->isVisible());
}

// --- Clipboard -----------------------------------------------------------------------------

TEST_F(BlockOps, CutsOnOnePageAccumulateACutOnAnotherStartsAfresh) {
  TfrmProg* mainPage = Fill(MainPage(), {kWait, kMotorFwd, kWhile, kWait, kEnd, kLcd});
  Choose(mainPage, 0, mainPage->pmCut);
  EXPECT_TRUE(mainPage->pmCut->isChecked());
  EXPECT_EQ(ScreenCursor(), crMultiDrag);
  Choose(mainPage, 1, mainPage->pmCut);  // the WHILE, now at index 1
  // One wait block plus the WHILE, its wait block and its END make four records, kept in the order
  // they were cut.
  ASSERT_EQ(ClipCount, 4);
  EXPECT_EQ(ClipBlocks[0].sno, kWait);
  EXPECT_EQ(ClipBlocks[1].sno, kWhile);
  EXPECT_EQ(ClipBlocks[3].cno, kEndOfWhile);
  EXPECT_EQ(Kinds(mainPage), (std::vector<int>{kMotorFwd, kLcd}));

  TfrmProg* sub = Fill(OpenSub(2), {kVar, kCode});
  Choose(sub, 1, sub->pmCut);
  ASSERT_EQ(ClipCount, 1);
  EXPECT_EQ(ClipBlocks[0].sno, kCode);
  // Starting afresh on the sub page also takes the cut state off the page the earlier blocks came
  // from.
  EXPECT_FALSE(mainPage->pmCut->isChecked());

  Choose(sub, 0, sub->pmCopy);  // a copy after a cut starts afresh too
  ASSERT_EQ(ClipCount, 1);
  EXPECT_EQ(ClipBlocks[0].sno, kVar);
}

TEST_F(BlockOps, CopiesAccumulateAndAPasteClearsTheCopyMarksEverywhere) {
  TfrmProg* mainPage = Fill(MainPage(), {kWait, kIf, kWait, kEnd, kLcd});
  mainPage->Blocks[0]->val1 = 250;
  mainPage->Blocks[0]->cmt = QStringLiteral("short");
  Choose(mainPage, 0, mainPage->pmCopy);
  Choose(mainPage, 1, mainPage->pmCopy);
  // The wait block adds one record and the IF three. Copying leaves the blocks where they are, so
  // the indexes do not shift between the two choices.
  ASSERT_EQ(ClipCount, 4);
  EXPECT_TRUE(Marked(mainPage->Controls[0]));
  EXPECT_TRUE(Marked(mainPage->Controls[3]));
  EXPECT_FALSE(Marked(mainPage->Controls[4]));
  // Marked buttons get separate groups worked out from the index: block 1 has 12 for its structure
  // button and 13 for its command button.
  EXPECT_EQ(mainPage->Controls[1].btnStruct->GroupIndex, 10 + 2 * 1);
  EXPECT_EQ(mainPage->Controls[1].btnCmd->GroupIndex, 10 + 2 * 1 + 1);

  TfrmProg* sub = Fill(OpenSub(3), {kWait});
  // Values that match no pasted block; if pasting went through this shared buffer, the checks
  // below would find it changed.
  EditBuf = TEditBuf{.sno = kWhile, .cno = 13, .val1 = 1, .val2 = 2, .val3 = 3, .cmt = QStringLiteral("handed off")};
  Choose(sub, 1, sub->pmPaste);  // below the last block
  // The pasted END takes its kind from its own record; the block last handed
  // to a dialog stays as it was.
  EXPECT_EQ(EditBuf.sno, kWhile);
  EXPECT_EQ(EditBuf.cno, 13);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("handed off"));
  EXPECT_EQ(Kinds(sub), (std::vector<int>{kWait, kWait, kIf, kWait, kEnd}));
  EXPECT_EQ(sub->Blocks[1]->val1, 250);
  EXPECT_EQ(sub->Blocks[1]->cmt, QStringLiteral("short"));
  EXPECT_EQ(sub->Blocks[4]->cno, kEndOfIf);
  // Levels are worked out at the destination: only the wait block inside the pasted IF is at level
  // 1.
  EXPECT_EQ(Levels(sub), (std::vector<int>{0, 0, 0, 1, 0}));
  EXPECT_EQ(ClipCount, 4);  // the clipboard stays for another paste
  // The paste was on the sub page, yet the marks must vanish on the Main page that the copies came
  // from.
  EXPECT_FALSE(mainPage->pmCopy->isChecked());
  for (int i = 0; i < mainPage->BlockCount(); ++i) EXPECT_FALSE(Marked(mainPage->Controls[i])) << i;

  Choose(sub, 0, sub->pmPaste);  // again, at the top
  EXPECT_EQ(sub->BlockCount(), 9);
  // The four pasted blocks take indexes 0 to 3, so index 4 is the wait block that was at the top,
  // and the last block lands in row 8.
  EXPECT_EQ(sub->Blocks[4]->sno, kWait);
  EXPECT_EQ(sub->Controls[8].btnStruct->y(), 8 * 30 + 8);
  EXPECT_EQ(sub->Controls[8].btnStruct->Tag, 8);
  EXPECT_EQ(sub->Blocks.size(), 9u);
}

TEST_F(BlockOps, ACopyAfterTheMarksAreGoneStartsANewClipboard) {
  // Each step takes every mark off the page; the copies made before it are
  // no longer what a paste brings.
  struct Step {
    const char* name;
    std::function<void(TfrmProg*)> run;
  };
  const Step steps[] = {
      {"Edit > Cancel", [](TfrmProg* page) { Choose(page, 4, page->pmCancel); }},
      {"No to the delete question on another block",
       [this](TfrmProg* page) {
         QueueAnswer(IDNO);
         Choose(page, 4, page->pmDel);
       }},
      {"a build, which reloads the Main page",
       [this](TfrmProg* page) {
         // The reload reads the page from a file, so the page is saved first and comes back with
         // the same five blocks but without marks.
         ASSERT_TRUE(page->SavePage(dir_->file("Loop.Qwf")));
         ASSERT_TRUE(main_->ReloadMainPage());
         Pump();
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    TfrmProg* page = Fill(MainPage(), {kWhile, kMotorFwd, kEnd, kWait, kLcd});
    Choose(page, 0, page->pmCopy);  // the WHILE with its block and END
    ASSERT_EQ(ClipCount, 3);
    step.run(page);
    ASSERT_EQ(page->BlockCount(), 5);
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(Marked(page->Controls[i])) << i;

    Choose(page, 3, page->pmCopy);  // the wait block
    // Had the copy been added to the earlier three records, the count would be 4 and the paste
    // below would bring the WHILE back too.
    EXPECT_EQ(ClipCount, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Marked(page->Controls[i]), i == 3) << i;
    Choose(page, 5, page->pmPaste);
    EXPECT_EQ(Kinds(page), (std::vector<int>{kWhile, kMotorFwd, kEnd, kWait, kLcd, kWait}));

    // The next step starts on the same page object, so both the clipboard and the blocks have to
    // be emptied.
    main_->ClipClear();
    page->ClearPage();
  }
}

TEST_F(BlockOps, PastePositionCountsTheWholePage) {
  TfrmProg* page = Fill(MainPage(), {kWait, kWait, kWait, kWait, kWait, kWhile, kWait, kEnd, kWait, kWait});
  Choose(page, 0, page->pmCut);
  ASSERT_EQ(page->BlockCount(), 9);
  Choose(page, 6, page->pmPaste);  // before the END of the WHILE
  ASSERT_EQ(page->BlockCount(), 10);
  // The status shows the last pasted block, counted from 1 over the whole page: index 6 is the
  // seventh of ten.
  EXPECT_EQ(page->StatusText(0), QStringLiteral("P:7/10"));

  // The WHILE now holds two wait blocks, so four records go to indexes 10 to 13, and the last one
  // reads 14 of 14.
  Choose(page, 4, page->pmCopy);    // the WHILE with its three blocks
  Choose(page, 10, page->pmPaste);  // below the last block
  ASSERT_EQ(page->BlockCount(), 14);
  EXPECT_EQ(page->StatusText(0), QStringLiteral("P:14/14"));
}

TEST_F(BlockOps, EraseAndCancelOfTheEditMenu) {
  TfrmProg* page = Fill(MainPage(), {kWait, kLcd});
  Choose(page, 0, page->pmCopy);
  Choose(page, 1, page->pmCancel);
  EXPECT_FALSE(Marked(page->Controls[0]));
  // Cancel takes the marks off but leaves the record for pasting; Erase, further down, empties the
  // clipboard as well.
  EXPECT_EQ(ClipCount, 1);
  Choose(page, 0, page->pmCopy);
  Choose(page, 1, page->pmErase);
  EXPECT_EQ(ClipCount, 0);
  EXPECT_FALSE(page->pmCopy->isChecked());
  EXPECT_FALSE(Marked(page->Controls[0]));
  EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(BlockOps, PlacingABlockKeepsACutThatWasNotPasted) {
  TfrmProg* page = Fill(MainPage(), {kWait, kIf, kMotorFwd, kElse, kMotorBwd, kEnd, kLcd});
  Choose(page, 1, page->pmCut);  // the IF with its ELSE and END
  ASSERT_EQ(page->BlockCount(), 2);
  ASSERT_EQ(ClipCount, 5);
  ClickPalette(main_->btnWait);
  ClickLayout(page);
  EXPECT_EQ(Kinds(page), (std::vector<int>{kWait, kLcd, kWait}));
  // The cut blocks are no longer on any page, so arming a palette button must not drop the only
  // copy of them.
  EXPECT_EQ(ClipCount, 5);
  EXPECT_TRUE(Boxes().empty());

  Choose(page, 3, page->pmPaste);
  EXPECT_EQ(Kinds(page), (std::vector<int>{kWait, kLcd, kWait, kIf, kMotorFwd, kElse, kMotorBwd, kEnd}));
  // Pasted, the blocks stand on the page: a palette button may drop them.
  ClickPalette(main_->btnWait);
  EXPECT_EQ(ClipCount, 0);
  // Releases the button armed just before; left armed, it would turn the next click on a block
  // into a placement.
  ClickPalette(main_->btnWait);

  // Copies after a cut are on the page too.
  Choose(page, 0, page->pmCut);
  // A copy after a cut starts the clipboard afresh. What it holds now still stands on the page, so
  // the palette button clears it.
  Choose(page, 0, page->pmCopy);
  ClickPalette(main_->btnWait);
  EXPECT_EQ(ClipCount, 0);
}

TEST_F(BlockOps, ClipboardStartingWithAnIfOffersNoCutOrCopyOnAnElseIf) {
  TfrmProg* page = Fill(MainPage(), {kIf, kWait, kElseIf, kWait, kEnd, kIf, kEnd});
  // Copies the second IF with its END. The clipboard then starts with an IF, the state in which
  // the menu on the ELSE IF is checked.
  Choose(page, 5, page->pmCopy);
  ClickBlock(page, 2);
  EXPECT_TRUE(page->pmCnd->isEnabled());
  EXPECT_FALSE(page->pmCut->isEnabled());
  EXPECT_FALSE(page->pmCopy->isEnabled());
  EXPECT_TRUE(page->pmPaste->isEnabled());
  page->ppEditMenu->hide();
}

TEST_F(BlockOps, PastedCallOfItsOwnPageBecomesCommentedCode) {
  TfrmProg* mainPage = Fill(MainPage(), {kSubCall});
  // For a call, val1 is the number of the page it opens, so pasting this one onto page 2 would
  // make that page call itself.
  mainPage->Blocks[0]->val1 = 2;
  mainPage->Blocks[0]->cmt = QStringLiteral("Line");
  Choose(mainPage, 0, mainPage->pmCopy);
  TfrmProg* two = Fill(OpenSub(2), {kWait});
  Choose(two, 0, two->pmPaste);
  EXPECT_EQ(two->Blocks[0]->sno, kCode);
  EXPECT_EQ(two->Blocks[0]->cno, kCode);
  EXPECT_EQ(two->Blocks[0]->cmt, QStringLiteral("// Line"));
  TfrmProg* three = Fill(OpenSub(3), {kWait});
  // The change made on page 2 applied to the pasted block alone: the clipboard record is still a
  // call and can be pasted as one here.
  Choose(three, 0, three->pmPaste);
  EXPECT_EQ(three->Blocks[0]->sno, kSubCall);
  EXPECT_EQ(three->Blocks[0]->val1, 2);
  EXPECT_EQ(three->Blocks[0]->cmt, QStringLiteral("Line"));
}

// A cut call's number may have gone to another file before it is pasted back.
TEST_F(BlockOps, PastedCallTakesTheNumberOfItsFileOrAFreeOne) {
  TfrmProg* page = MainPage();
  // Appends a call by itself, with the page number in val1 and the file name in cmt.
  const auto addCall = [page](int number, const QString& file) {
    Fill(page, {kSubCall});
    page->Blocks[page->BlockCount() - 1]->val1 = number;
    page->Blocks[page->BlockCount() - 1]->cmt = file;
  };
  const auto numbers = [page] {
    std::vector<std::pair<QString, int>> calls;
    for (int i = 0; i < page->BlockCount(); ++i) calls.push_back({page->Blocks[i]->cmt, page->Blocks[i]->val1});
    return calls;
  };
  using Calls = std::vector<std::pair<QString, int>>;
  addCall(1, "A");
  addCall(2, "B");
  Choose(page, 1, page->pmCut);
  addCall(2, "C");  // the call added next takes the number set free
  Choose(page, 2, page->pmPaste);
  // B left with number 2, which C has taken since, so it comes back with 3, the first number free.
  EXPECT_EQ(numbers(), (Calls{{"A", 1}, {"C", 2}, {"B", 3}}));

  Choose(page, 0, page->pmCopy);
  Choose(page, 3, page->pmPaste);
  // The page already calls A under number 1, so the second call of the same file shares that
  // number instead of taking a new one.
  EXPECT_EQ(numbers(), (Calls{{"A", 1}, {"C", 2}, {"B", 3}, {"A", 1}}));

  // No number left for it: the paste is refused.
  TfrmProg* sub = Fill(OpenSub(2), {kSubCall});
  sub->Blocks[0]->val1 = 2;
  sub->Blocks[0]->cmt = QStringLiteral("New");
  // Numbers 4 to 29 join 1, 2 and 3, so 1 to 29 are all in use. The copied call's own number 2
  // belongs to C, a different file.
  for (int k = 4; k <= 29; ++k) addCall(k, QStringLiteral("F%1").arg(k));
  Choose(sub, 0, sub->pmCopy);
  ClearBoxes();
  Choose(page, page->BlockCount(), page->pmPaste);
  // Four calls from before plus the 26 just added; the refused one did not arrive.
  EXPECT_EQ(page->BlockCount(), 30);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_TRUE(sub->pmCopy->isChecked());  // nothing changed, marks included
}

TEST_F(BlockOps, RefusedPastes) {
  TfrmProg* page = Fill(MainPage(), {kWhile, kBreak, kEnd, kWait, kIf, kWait, kEnd});
  Choose(page, 1, page->pmCopy);  // a BREAK
  ClearBoxes();
  Choose(page, 5, page->pmPaste);  // inside an IF after the loop
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 124"));
  EXPECT_EQ(Boxes()[0].caption, QStringLiteral("message 44"));
  EXPECT_EQ(Boxes()[0].flags, 48);
  EXPECT_EQ(page->BlockCount(), 7);
  EXPECT_TRUE(page->pmCopy->isChecked());  // nothing changed, marks included
  EXPECT_TRUE(Marked(page->Controls[1]));

  // A statement followed by a BREAK: the first record fits anywhere, the
  // second only inside a loop.
  Choose(page, 3, page->pmErase);
  Choose(page, 3, page->pmCopy);
  Choose(page, 1, page->pmCopy);
  ASSERT_EQ(ClipCount, 2);
  ClearBoxes();
  Choose(page, 5, page->pmPaste);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 124"));
  // The paste is refused as a whole: the wait block, which would fit here, is not left behind.
  EXPECT_EQ(page->BlockCount(), 7);
  Choose(page, 2, page->pmPaste);  // before the loop's END
  EXPECT_EQ(Kinds(page), (std::vector<int>{kWhile, kBreak, kWait, kBreak, kEnd, kWait, kIf, kWait, kEnd}));
  EXPECT_EQ(Levels(page), (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 1, 0}));
}

TEST_F(BlockOps, PasteNeverTakesAPageBeyond1000Blocks) {
  TfrmProg* page = Fill(MainPage(), {kWhile, kWait, kWait, kEnd});
  // Fills up to 998 blocks, so the four records of the WHILE would make 1002.
  for (int i = 4; i < 998; ++i) page->CreateBlock(i, kWait);
  Choose(page, 0, page->pmCopy);
  ClearBoxes();
  Choose(page, 0, page->pmPaste);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 122"));
  EXPECT_EQ(page->BlockCount(), 998);
}

TEST_F(BlockOps, ClipboardNeverHoldsMoreThan1000Records) {
  TfrmProg* page = MainPage();
  Fill(page, {kWhile});
  for (int i = 1; i < 600; ++i) page->CreateBlock(i, kWait);
  // Closes the WHILE at index 600: the opening block, 599 wait blocks and the END make 601
  // records.
  page->CreateBlock(600, kEnd, kEndOfWhile);
  Choose(page, 0, page->pmCopy);
  ASSERT_EQ(ClipCount, 601);
  ClearBoxes();
  Choose(page, 0, page->pmCopy);  // the same structure once more would make 1202
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("message 122"));
  EXPECT_EQ(ClipCount, 601);
}

// --- Calls of sub-programs ----------------------------------------------------------------

class CalledPage : public BlockOps {
 protected:
  void SetUp() override {
    BlockOps::SetUp();
    main_->mmDelQuery->setChecked(false);
    mainPage_ = Fill(MainPage(), {kWait, kIf, kSubCall, kEnd, kSubCall});
    mainPage_->Blocks[2]->val1 = 4;
    mainPage_->Blocks[4]->val1 = 5;
    sub_ = Fill(OpenSub(4), {kWait});
    sub_->SetModified(true);
    // Drops boxes raised during the set-up, so each test counts only its own.
    ClearBoxes();
  }
  TfrmProg* mainPage_ = nullptr;
  TfrmProg* sub_ = nullptr;
};

TEST_F(CalledPage, CancelKeepsTheCallAndTheModifiedPage) {
  QueueAnswer(IDCANCEL);
  Choose(mainPage_, 1, mainPage_->pmDel);  // the IF holding the call
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(Boxes()[0].text.startsWith(sub_->windowTitle()));
  // Cancel stops the whole deletion: the IF and its END stay along with the call between them.
  EXPECT_EQ(mainPage_->BlockCount(), 5);
  EXPECT_TRUE(PageOpen[4]);

  QueueAnswer(IDCANCEL);
  Choose(mainPage_, 1, mainPage_->pmCut);
  EXPECT_EQ(mainPage_->BlockCount(), 5);
  // The question comes before the clipboard is touched, so a cancelled cut leaves no records and
  // no marks.
  EXPECT_EQ(ClipCount, 0);
  EXPECT_FALSE(mainPage_->pmCut->isChecked());
  EXPECT_FALSE(Marked(mainPage_->Controls[1]));
  EXPECT_TRUE(PageOpen[4]);
}

TEST_F(CalledPage, YesSavesThePageFirst) {
  // An empty path is what a cancelled file dialog returns. Answering Yes without a completed save
  // must count as a cancel, or the changes would be lost.
  SetFileDialogHandler([](const FileDialogCall&) { return QString(); });
  QueueAnswer(IDYES);  // the save dialog is cancelled: the page stays modified and open
  Choose(mainPage_, 1, mainPage_->pmCut);
  EXPECT_EQ(mainPage_->BlockCount(), 5);
  EXPECT_TRUE(PageOpen[4]);
  // Whatever happened to page 4 in between, the Main page is the current one again.
  EXPECT_EQ(CurPage, 0);

  const QString path = dir_->file("Turns.Qwf");
  SetFileDialogHandler([&](const FileDialogCall&) { return path; });
  QueueAnswer(IDYES);
  Choose(mainPage_, 1, mainPage_->pmCut);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_FALSE(PageOpen[4]);
  EXPECT_EQ(Kinds(mainPage_), (std::vector<int>{kWait, kSubCall}));
}

TEST_F(CalledPage, NoClosesThePageAndTheCutGoesAhead) {
  QueueAnswer(IDNO);
  Choose(mainPage_, 1, mainPage_->pmCut);
  EXPECT_EQ(Kinds(mainPage_), (std::vector<int>{kWait, kSubCall}));
  // The IF, the call and the END.
  EXPECT_EQ(ClipCount, 3);
  EXPECT_FALSE(PageOpen[4]);
}

TEST_F(CalledPage, UnmodifiedOrEmptyPagesCloseWithoutAQuestion) {
  sub_->SetModified(false);
  Choose(mainPage_, 1, mainPage_->pmDel);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(PageOpen[4]);

  TfrmProg* five = OpenSub(5);
  five->SetModified(true);  // modified but without blocks
  // After the first deletion the call of page 5 has moved up from index 4 to 1.
  Choose(mainPage_, 1, mainPage_->pmDel);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(PageOpen[5]);
  EXPECT_EQ(Kinds(mainPage_), std::vector<int>{kWait});
}


// A sub-program file that comes from another program may call the number its
// page has here (Spin, whose call of Turn was numbered 2 there, opened as
// Sub-2). Deleting or cutting that call takes the block; the page is the one
// being edited and stays open, whether the file came by its call or by Open.
TEST_F(BlockOps, ACallOfThePagesOwnNumberGoesAndThePageStays) {
  const QString spin = dir_->file("Spin.Qwf");
  {
    // Writes the file from a spare page, with a call numbered 2, then closes that page so it takes
    // no part in the cases.
    TfrmProg* other = Fill(OpenSub(9), {kWait, kSubCall});
    other->Blocks[1]->val1 = 2;
    other->Blocks[1]->cmt = QStringLiteral("Turn");
    ASSERT_TRUE(other->SavePage(spin));
    main_->ClosePage(9);
  }
  TfrmProg* mainPage = Fill(MainPage(), {kSubCall, kSubCall});
  // In this program Turn has number 1 and the file itself number 2, so the 2 inside the file now
  // names the page it is opened on.
  mainPage->Blocks[0]->val1 = 1;
  mainPage->Blocks[0]->cmt = QStringLiteral("Turn");
  mainPage->Blocks[1]->val1 = 2;
  mainPage->Blocks[1]->cmt = spin;
  SetFileDialogHandler([&](const FileDialogCall&) { return spin; });
  main_->mmDelQuery->setChecked(true);

  struct Case {
    const char* name;
    bool byOpen;  // else by the call
    bool cut;     // else Edit > Delete, answered Yes
  };
  for (const Case& c : {Case{"delete, opened by its call", false, false}, Case{"cut, opened by its call", false, true},
                        Case{"delete, opened into the page", true, false}, Case{"cut, opened into the page", true, true}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from a closed page and an empty clipboard, since the earlier case left page
    // 2 modified and may have left a cut.
    main_->ClosePage(2);
    main_->ClipClear();
    if (c.byOpen) {
      OpenSub(2);
      ASSERT_TRUE(main_->OpenFlowFile());
    } else {
      ASSERT_TRUE(main_->LoadSubProgram(2, spin));
    }
    TfrmProg* sub = ProgPages[2];
    Pump();
    ASSERT_EQ(Kinds(sub), (std::vector<int>{kWait, kSubCall}));
    // Loading keeps the number as stored; this equality of call number and page number is the
    // situation under test.
    ASSERT_EQ(sub->Blocks[1]->val1, 2);
    ClearBoxes();
    if (c.cut) {
      Choose(sub, 1, sub->pmCut);
      EXPECT_EQ(ClipCount, 1);
    } else {
      QueueAnswer(IDYES);
      Choose(sub, 1, sub->pmDel);
      EXPECT_EQ(Boxes().size(), 1u);  // the deletion's question, none about the page itself
    }
    Pump();
    ASSERT_TRUE(PageOpen[2]);
    // The same page object has to remain: a page closed and opened again would pass the check
    // above but lose the edit.
    EXPECT_EQ(ProgPages[2], sub);
    EXPECT_EQ(Kinds(sub), std::vector<int>{kWait});
    EXPECT_TRUE(sub->Modified);
    EXPECT_EQ(CurPage, 2);
  }
}

}  // namespace
