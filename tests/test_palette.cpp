// The block palette, the edit-style switches, the set-up button and the
// placement of the set-up dialog.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "blocks/V_Code.h"
#include "blocks/V_Setup.h"
#include "editor/BlockButton.h"
#include "editor/BlockHandOff.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Forms.h"
#include "platform/ScreenCursor.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Fixture for the palette tests. It adds to the main window fixture a known text for the discard
// question and a reset of the screen cursor, which is shared state that would outlast a test.
class Palette : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The box texts are compared against this entry, so it has to be set before a test triggers a
    // style switch.
    MsgTbl[0][42] = QStringLiteral("discard?");
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // A test may end with a palette button still armed, which leaves crDrag set. The next test
    // expects to start from crDefault.
    SetScreenCursor(crDefault);
    MsgTbl[0][42].clear();
  }
  // A set-up of the given options, shown with the set-up button on.
  void ShowWithSetup(bool adv, bool lcd) {
    // setChecked changes the state without emitting triggered, whereas the set-up button test uses
    // trigger to go through the menu command and its dialog.
    main_->mmSetupButton->setChecked(true);
    // All flags are cleared first, so a second call in the same test inherits nothing from the
    // first.
    SetupFlags = TSetupFlags{};
    SetupFlags.adv = adv;
    SetupFlags.useLcd = lcd;
    // One argument drives the whole advanced group: (true, false) turns on everything set here
    // except the LCD, (false, true) the LCD alone.
    SetupFlags.useMcb = SetupFlags.useUss = SetupFlags.anyOut = SetupFlags.anyServo = adv;
    main_->ShowPaletteOptions();
  }
  // A button can be shown and still lie beyond the panel's right edge, because the panel is
  // narrowed rather than each button hidden. On a panel 136 wide, a button 56 wide fits at x = 72
  // (72 + 56 = 128) but not at x = 136. isHidden reads the button's own state, whether or not its
  // parents are on screen.
  static bool Reachable(const TfrmMain* m, const TPaletteButton* b) {
    return !b->isHidden() && b->x() + b->width() <= m->pnlButton->width();
  }
  // Fills the main page with wait blocks at positions 0 to count - 1, in ascending order, and
  // leaves the Modified flag for the test to set.
  TfrmProg* WithBlocks(int count) {
    TfrmProg* page = MainPage();
    for (int i = 0; i < count; ++i) page->CreateBlock(i, kWait);
    return page;
  }
};

TEST_F(Palette, ContentsPerEditionWithTheSetupButtonOff) {
  for (int edition = 0; edition <= 4; ++edition) {
    ProductNo = edition;
    // The flags and subIoId start with values the simple set-up must not keep. Otherwise the
    // checks below would pass even if nothing were reset.
    SetupFlags.adv = SetupFlags.useMcb = SetupFlags.anyOut = true;
    subIoId = 3;
    main_->mmSetupButton->setChecked(false);
    main_->ShowPaletteOptions();
    EXPECT_FALSE(SetupFlags.adv);
    EXPECT_FALSE(SetupFlags.anyOut);
    EXPECT_EQ(subIoId, 0);
    // The LCD option follows from the edition alone: 2 gives false, 3 gives true. The streamed
    // number tells which round failed.
    EXPECT_EQ(SetupFlags.useLcd, edition >= 3) << edition;
    EXPECT_EQ(!main_->btnLcd->isHidden(), edition >= 3) << edition;
    for (TPaletteButton* b : {main_->btnMcb, main_->btnOut, main_->btnServo, main_->btnUss, main_->btnCode})
      EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(main_->btnSetup->isHidden());
    EXPECT_FALSE(main_->mmEditStyle->menuAction()->isVisible());
    // Two columns: CONTINUE, call and return lie outside the panel.
    EXPECT_EQ(main_->pnlButton->width(), 72 + 56 + 8);
    EXPECT_EQ(main_->pnlFunction->width(), main_->pnlButton->width() + 16);
    for (TPaletteButton* b : {main_->btnContinue, main_->btnSubProg, main_->btnReturn})
      EXPECT_FALSE(Reachable(main_, b)) << b->objectName().toStdString();
    EXPECT_TRUE(Reachable(main_, main_->btnBreak));
  }
}

TEST_F(Palette, ContentsFollowTheSetup) {
  ShowWithSetup(true, false);
  // The third column adds 64 to the two-column width: 136 + 56 + 8 = 200 against 136.
  EXPECT_EQ(main_->pnlButton->width(), 136 + 56 + 8);
  for (TPaletteButton* b : {main_->btnMcb, main_->btnOut, main_->btnServo, main_->btnUss, main_->btnCode,
                            main_->btnContinue, main_->btnSubProg, main_->btnReturn})
    EXPECT_TRUE(Reachable(main_, b)) << b->objectName().toStdString();
  EXPECT_TRUE(main_->btnLcd->isHidden());
  EXPECT_FALSE(main_->btnSetup->isHidden());
  EXPECT_TRUE(main_->mmEditStyle->menuAction()->isVisible());
  EXPECT_TRUE(main_->btnRS232C->isHidden());

  // Same window, opposite options: the panel must shrink again, not only grow.
  ShowWithSetup(false, true);
  EXPECT_FALSE(main_->btnLcd->isHidden());
  EXPECT_TRUE(main_->btnCode->isHidden());
  EXPECT_EQ(main_->pnlButton->width(), 72 + 56 + 8);
}

TEST_F(Palette, ButtonsPerPage) {
  // Every option is on, so the differences below come from the page and not from the set-up.
  ShowWithSetup(true, true);
  MainPage()->FormActivate();
  EXPECT_TRUE(main_->btnSubProg->isEnabled());
  EXPECT_FALSE(main_->btnReturn->isEnabled());
  EXPECT_TRUE(main_->btnWhile->isEnabled());
  main_->OpenPage(30);
  ProgPages[30]->FormActivate();
  // Main may call but not return; page 30 may return but not call. FormActivate is what switches
  // the buttons over to the page.
  EXPECT_FALSE(main_->btnSubProg->isEnabled());
  EXPECT_TRUE(main_->btnReturn->isEnabled());
  // The set-up has turned this block on, yet the page still disables it.
  EXPECT_FALSE(main_->btnMcb->isEnabled());
  EXPECT_TRUE(main_->btnWait->isEnabled());
}

TEST_F(Palette, ArmingReleasingAndTheCursor) {
  QTest::mouseClick(main_->btnIf, Qt::LeftButton);
  EXPECT_TRUE(main_->btnIf->isChecked());
  // Three signs of arming must agree: the checked button, ArmedButton and the drag cursor. Only
  // one button can be armed at a time.
  EXPECT_EQ(ArmedButton, main_->btnIf);
  EXPECT_EQ(ScreenCursor(), crDrag);

  QTest::mouseClick(main_->btnWhile, Qt::LeftButton);  // another button takes over
  EXPECT_FALSE(main_->btnIf->isChecked());
  EXPECT_TRUE(main_->btnWhile->isChecked());
  EXPECT_EQ(ArmedButton, main_->btnWhile);

  QTest::mouseClick(main_->btnWhile, Qt::LeftButton);  // pressed again: released
  EXPECT_FALSE(main_->btnWhile->isChecked());
  EXPECT_EQ(ScreenCursor(), crDefault);
  // With no button armed, a click on the layout must place nothing, which shows that the release
  // was real and not just a change of looks.
  QTest::mouseClick(MainPage()->pnlLayout, Qt::LeftButton, {}, QPoint(300, 40));
  EXPECT_EQ(MainPage()->BlockCount(), 0);

  QTest::mouseClick(main_->btnWait, Qt::LeftButton);
  QTest::mouseClick(MainPage()->pnlLayout, Qt::LeftButton, {}, QPoint(300, 40));
  // One press places one block; placing it releases the button and restores the cursor.
  EXPECT_EQ(MainPage()->BlockCount(), 1);
  EXPECT_FALSE(main_->btnWait->isChecked());
  EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_F(Palette, PressingAPaletteButtonDropsTheClipboard) {
  TfrmProg* page = WithBlocks(2);
  // The edit menu commands act on the block with this number, so the copy marks Controls[0].
  page->ppEditMenuTag = 0;
  page->pmCopyClick();
  // These two are preconditions: without a filled clipboard and a marked block, the checks after
  // the click would prove nothing.
  ASSERT_EQ(ClipCount, 1);
  ASSERT_TRUE(page->Controls[0].btnStruct->isChecked());
  QTest::mouseClick(main_->btnVar, Qt::LeftButton);
  EXPECT_EQ(ClipCount, 0);
  EXPECT_FALSE(page->pmCopy->isChecked());
  EXPECT_FALSE(page->Controls[0].btnStruct->isChecked());
  EXPECT_EQ(ScreenCursor(), crDrag);
}

// --- Edit styles -----------------------------------------------------------------------------

TEST_F(Palette, FlowStyleChosenInTheFlowStyleChangesNothing) {
  TfrmProg* page = WithBlocks(3);
  // Blocks and a modified page are what make a real switch ask, so an empty list of boxes here
  // means that choosing the current style is recognised as no switch.
  page->SetModified(true);
  main_->mmQWeave->trigger();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(page->BlockCount(), 3);
  EXPECT_TRUE(page->Modified);
  EXPECT_TRUE(main_->mmQWeave->isChecked());
  EXPECT_FALSE(EdtStyle);
}

TEST_F(Palette, SwitchToCCodeAsksAboutAModifiedPageWithBlocks) {
  TfrmProg* page = WithBlocks(2);
  page->SetModified(true);
  // A second open page shows whether the answer reaches beyond Main: No leaves it open, Yes closes
  // it.
  main_->OpenPage(2);
  // The answer must be queued before the trigger, since the box is raised and answered inside that
  // call.
  QueueAnswer(IDNO);
  main_->mmCode->trigger();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("discard?"));
  EXPECT_EQ(Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
  // Choosing the item has already moved the check mark to it, so a refusal has to move it back.
  EXPECT_TRUE(main_->mmQWeave->isChecked());
  EXPECT_FALSE(EdtStyle);
  EXPECT_EQ(page->BlockCount(), 2);
  EXPECT_TRUE(PageOpen[2]);

  QueueAnswer(IDYES);
  main_->mmCode->trigger();
  EXPECT_TRUE(EdtStyle);
  EXPECT_TRUE(main_->mmCode->isChecked());
  EXPECT_TRUE(page->memoCode->toPlainText().contains(QStringLiteral("void user_main(void)")));  // a new C page
  // In the C style the block count holds the number of text lines, not of blocks.
  EXPECT_EQ(page->BlockCount(), MemoLineCount(page->memoCode));
  EXPECT_FALSE(page->Modified);
  EXPECT_FALSE(PageOpen[2]);
  EXPECT_TRUE(main_->pnlFunction->isHidden());
  EXPECT_FALSE(page->memoCode->isHidden());
  EXPECT_TRUE(page->pnlBase->isHidden());
  EXPECT_FALSE(main_->btnCLib->isHidden());
  EXPECT_FALSE(main_->btnSetup->isHidden());
  // The C style turns the set-up button on by itself and, as the loop below checks, locks the menu
  // item that could turn it off.
  EXPECT_TRUE(main_->mmSetupButton->isChecked());
  for (QAction* item : {main_->mmGrid, main_->mmDelQuery, main_->mmCodeView, main_->mmSetupButton})
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(Palette, SwitchToCCodeAsksAboutAModifiedSubPageToo) {
  // Main must not be a reason to ask, so that the single box can only come from the sub page.
  WithBlocks(1)->SetModified(false);  // Main saved
  main_->OpenPage(1);
  TfrmProg* sub = ProgPages[1];
  sub->CreateBlock(0, kWait);
  sub->SetModified(true);
  QueueAnswer(IDNO);
  main_->mmCode->trigger();
  ASSERT_EQ(Boxes().size(), 1u);
  // For a sub page the question is preceded by the page's title and a line break; for Main it
  // stands alone.
  EXPECT_EQ(Boxes()[0].text, sub->windowTitle() + QStringLiteral("\r\ndiscard?"));
  EXPECT_FALSE(EdtStyle);
  ASSERT_TRUE(PageOpen[1]);
  EXPECT_EQ(sub->BlockCount(), 1);
  EXPECT_TRUE(sub->Modified);

  QueueAnswer(IDYES);
  main_->mmCode->trigger();
  EXPECT_TRUE(EdtStyle);
  EXPECT_FALSE(PageOpen[1]);
}

TEST_F(Palette, SwitchToCCodeWithoutBlocksAsksNothing) {
  // Modified alone is not enough for a question: without blocks there is nothing to lose.
  MainPage()->SetModified(true);
  main_->mmCode->trigger();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(EdtStyle);
}

TEST_F(Palette, SwitchBackToTheFlowStyle) {
  // No answer is queued, because the empty page switches without asking.
  main_->mmCode->trigger();
  TfrmProg* page = MainPage();
  page->memoCode->setPlainText(QStringLiteral("void user_main(void)\n{\n}\n"));
  // Replacing the text has to mark the page as modified by itself; the question below depends on
  // it.
  ASSERT_TRUE(page->Modified);
  QueueAnswer(IDNO);
  main_->mmQWeave->trigger();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(EdtStyle);
  EXPECT_TRUE(main_->mmCode->isChecked());
  // The text has three line breaks, so three lines count; the empty rest after the last break does
  // not.
  EXPECT_EQ(page->BlockCount(), 3);

  QueueAnswer(IDYES);
  main_->mmQWeave->trigger();
  EXPECT_FALSE(EdtStyle);
  EXPECT_TRUE(main_->mmQWeave->isChecked());
  EXPECT_EQ(page->BlockCount(), 0);
  EXPECT_FALSE(page->Modified);
  EXPECT_TRUE(page->memoCode->toPlainText().isEmpty());
  EXPECT_TRUE(page->memoCode->isHidden());
  EXPECT_FALSE(page->pnlBase->isHidden());
  EXPECT_FALSE(main_->pnlFunction->isHidden());
  EXPECT_TRUE(main_->btnCLib->isHidden());
  EXPECT_FALSE(page->pmPaste->isEnabled());
  for (QAction* item : {main_->mmGrid, main_->mmDelQuery, main_->mmSetupButton}) EXPECT_TRUE(item->isEnabled());
}

// --- Set-up button --------------------------------------------------------------------------

TEST_F(Palette, SetupButtonSwitch) {
  int dialogs = 0;
  SetModalHandler([&](QWidget* form) {
    // The comparison adds 1 for the set-up dialog and 0 for another form.
    dialogs += form == frmSetup;
    return mrOk;
  });
  // Edition 3 has the LCD in its simple set-up, which the useLcd check after switching off relies
  // on.
  ProductNo = 3;
  main_->mmSetupButton->setChecked(false);
  main_->mmSetupButton->trigger();  // on: the set-up dialog opens at once
  EXPECT_TRUE(main_->mmSetupButton->isChecked());
  EXPECT_FALSE(main_->btnSetup->isHidden());
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(MainPage()->Modified);  // the set-up belongs to the program file

  // Set by hand, as if chosen in the dialog, to show that switching off discards them.
  SetupFlags.adv = SetupFlags.useUss = true;
  main_->mmSetupButton->trigger();  // off: back to the simple set-up
  EXPECT_FALSE(main_->mmSetupButton->isChecked());
  EXPECT_TRUE(main_->btnSetup->isHidden());
  EXPECT_FALSE(SetupFlags.adv);
  EXPECT_FALSE(SetupFlags.useUss);
  EXPECT_TRUE(SetupFlags.useLcd);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(Palette, CancelledSetupDialogChangesNothing) {
  SetModalHandler([](QWidget*) { return mrCancel; });
  // The flag is cleared first, so that a wrongly accepted cancel would show.
  MainPage()->SetModified(false);
  main_->btnSetupClick();
  EXPECT_FALSE(MainPage()->Modified);
}

TEST_F(Palette, ConfirmedSetupRewritesTheHeaderOfACPage) {
  main_->mmCode->trigger();
  TfrmProg* page = MainPage();
  // Taken before the text is replaced, since the expected header is cut from it.
  const QString fresh = page->memoCode->toPlainText();
  // A text without the header's includes holds no header: it is the user's
  // and stays whole below the new header.
  const QString own = QStringLiteral("#include \"old.h\"\n//--------\nint x;");
  page->memoCode->setPlainText(own);
  SetModalHandler([](QWidget*) { return mrOk; });
  main_->btnSetupClick();
  const QString text = page->memoCode->toPlainText();
  const int headerEnd = fresh.indexOf(QStringLiteral("// Program Name"));
  // The header is everything before the program name line. It is put in front of the user's text
  // with nothing added between, and even the old include and the dashed line survive.
  EXPECT_EQ(text, fresh.left(headerEnd) + own);
}

TEST_F(Palette, LibraryButtonShowsAndClosesTheLibraryWindow) {
  main_->mmCode->trigger();
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  EXPECT_TRUE(frmCode->isVisible());
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  EXPECT_FALSE(frmCode->isVisible());
  // Opened a third time so that the style switch has a window to close.
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  main_->mmQWeave->trigger();  // the flow style closes it
  EXPECT_FALSE(frmCode->isVisible());
  EXPECT_TRUE(main_->btnCLib->isHidden());
}

// The library window opens below the top bar (the main window's frame top,
// plus what lies above its client area, plus the bar), at the left edge of its
// button, moved left only as far as the screen's right edge needs.
TEST_F(Palette, LibraryWindowOpensBelowTheTopBarAtItsButton) {
  main_->mmCode->trigger();
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  ASSERT_TRUE(frmCode->isVisible());
  const QRect mainFrame = main_->frameGeometry();
  const QRect library = frmCode->frameGeometry();
  const int screenWidth = main_->screen()->geometry().width();
  // QRect's bottom is top + height - 1, hence the + 1. With top 50, height 800, client height 770
  // and a bar of 41: 849 + 1 - 770 + 41 = 121. The button's x counts from the window's left edge.
  const QPoint below(mainFrame.left() + main_->btnCLib->x(),
                     mainFrame.bottom() + 1 - main_->ClientHeight() + main_->pnlTop->height());
  EXPECT_EQ(library.top(), below.y());
  // At least 8 pixels stay free on the right: on a screen 1920 wide, a window of 600 starts at
  // 1312 at most.
  EXPECT_EQ(library.left(), std::min(below.x(), screenWidth - library.width() - 8));
}

TEST_F(Palette, TopBarKeepsTheSetupButtonsAtItsRightEnd) {
  main_->mmSetupButton->setChecked(true);
  main_->ShowPaletteOptions();
  const int width = main_->pnlTop->width();
  // For a bar 1000 wide, the set-up button is at 920 and the library button at 852, 4 pixels
  // apart.
  EXPECT_EQ(main_->btnSetup->x(), width - 64 - 16);
  EXPECT_EQ(main_->btnCLib->x(), width - 64 - 16 - 64 - 4);
  // The path field starts at 440 and ends 8 pixels before the set-up button: 920 - 440 - 8 = 472.
  EXPECT_EQ(main_->pnlUserPath->width(), main_->btnSetup->x() - 440 - 8);  // CLib hidden
  EXPECT_EQ(main_->pnlUserPath->text(), DatPath_);
  main_->btnSetup->hide();
  // The bar is laid out again after the button is hidden, and the path field then takes over its
  // room: 1000 - 440 - 16 = 544.
  main_->LayoutTopBar();
  EXPECT_EQ(main_->pnlUserPath->width(), width - 440 - 16);
}

// The placement is a static calculation on plain numbers, so no window is needed. The dialog's
// right edge goes to the set-up button's left edge and its top just below the bar, unless the
// screen forbids it.
TEST(SetupDialogPlace, StaysOnTheScreen) {
  struct Case {
    QRect frame;
    int setupLeft;
    QSize screen;
    QPoint expected;
  };
  // The full size aligns the dialog with the button; the slightly smaller base size is used when
  // it is pushed back from the screen's edges.
  const QSize dialog(400, 500), base(396, 496);
  // Frame 30 px taller than the client area; top bar 41.
  const Case cases[] = {
      {{100, 50, 1000, 800}, 900, {1920, 1080}, {100 + 900 - 400, 50 + 30 + 41}},
      {{0, 0, 1000, 800}, 200, {1920, 1080}, {100, 71}},                  // negative left becomes 100
      {{900, 600, 1000, 800}, 900, {1280, 1024}, {1280 - 396 - 100, 1024 - 496 - 50}},  // bottom right
  };
  for (const Case& c : cases)
    EXPECT_EQ(TfrmMain::SetupDialogPlace(c.frame, c.frame.height() - 30, 41, c.setupLeft, dialog, base, c.screen),
              c.expected);
}

}  // namespace
