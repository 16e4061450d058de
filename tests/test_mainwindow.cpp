// The main window and its pages: editions, layout of blocks, status texts,
// activation rules, resizing and the close query.
#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include "editor/PageWidgets.h"
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <climits>

#include "editor/BlockButton.h"
#include "editor/Edition.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/StatusBar.h"
#include "core/CodeGen.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MainWindowFixture.h"

namespace {

TEST(Edition, TitleDecidesTheEdition) {
  struct Case {
    const char* title;
    int productNo;
    bool lcd;
  };
  const Case cases[] = {
      {"VELMOR Q-Weave for HX9P", 1, false},
      {"Q-Weave for p-Knit", 0, false},
      {"Q-Weave e-Nimbus CORE (K)", 4, true},  // the longer test comes first
      {"Q-Weave e-Nimbus CORE", 3, true},
      {"Q-Weave HX9P-RM", 2, false},
      {"p-Knit e-Nimbus CORE", 0, false},  // first match wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditionForTitle(QString::fromLatin1(c.title)).productNo, c.productNo) << c.title;
    EXPECT_EQ(EditionForTitle(QString::fromLatin1(c.title)).useLcd, c.lcd) << c.title;
  }
}

TEST(PageLayout, CommandButtonGrowsInStepsOf40) {
  // w = margin 8 + text width + 4
  struct Case {
    int w;
    int width;
  };
  for (const Case c : {Case{12, 240}, Case{239, 240}, Case{240, 280}, Case{279, 280}, Case{280, 320}, Case{400, 440}})
    EXPECT_EQ(TfrmProg::CommandButtonWidth(c.w - 12), c.width) << c.w;
}

TEST(PageLayout, TabMovesToTheNextMultipleOfTheTabWidth) {
  EXPECT_EQ(TfrmProg::TabSpaces(0, 2), 2);
  EXPECT_EQ(TfrmProg::TabSpaces(1, 2), 3);
  EXPECT_EQ(TfrmProg::TabSpaces(2, 2), 2);
  EXPECT_EQ(TfrmProg::TabSpaces(3, 2), 3);
  EXPECT_EQ(TfrmProg::TabSpaces(5, 4), 3);
  EXPECT_GE(TfrmProg::TabSpaces(3, 0), 1);  // a width below 1 still moves on
  EXPECT_EQ(TfrmProg::TabSpaces(0, 24), 24);  // any width a view can show
  EXPECT_EQ(TfrmProg::TabSpaces(23, 24), 25);
  EXPECT_EQ(TfrmProg::TabSpaces(0, INT_MAX), CodeGen::kMaxShownBlanks);
}

TEST(MainWindowResize, PageGrowsShrinksOrKeepsItsSize) {
  struct Case {
    int a, h;
    QSize page, expected;
  };
  const Case cases[] = {
      {1200, 700, {400, 300}, {1100, 600}},  // small page grows to 11/12 and 6/7
      {900, 700, {800, 650}, {800, 650}},    // in between: kept
      {600, 400, {800, 650}, {528, 320}},    // no longer fits: 8/9 and 4/5
      {1200, 400, {700, 500}, {1100, 320}},
  };
  for (const Case& c : cases) EXPECT_EQ(TfrmMain::FittedPageSize(c.a, c.h, c.page), c.expected);
}

class PageTest : public MainWindowTest {
 protected:
  TfrmProg* AddBlocks(TfrmProg* page, std::initializer_list<int> kinds) {
    for (int k : kinds) page->CreateBlock(page->BlockCount(), k, kEndOfIf);
    return page;
  }
};

TEST_F(PageTest, MainPageOpensAtFirstActivation) {
  ASSERT_TRUE(PageOpen[0]);
  ASSERT_NE(MainPage(), nullptr);
  EXPECT_EQ(MainPage()->Tag, 0);
  EXPECT_EQ(main_->Tag, 1);
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("VELMOR Q-Weave for HX9P  [ Ver.20190706 ]"));
  EXPECT_EQ(ProductNo, 1);
}

// A new page goes where a new child window goes by default: one title bar
// further down and right than the page opened before it, sized from there, so
// that it lies inside the frame's work area and leaves the pages before it in
// reach.
TEST_F(PageTest, NewPagesCascadeInsideTheWorkArea) {
  main_->OpenPage(4);
  main_->OpenPage(2);
  const QRect area = main_->mdiArea->viewport()->rect();
  QPoint before = MainPage()->pos();
  int step = 0;
  for (TfrmProg* page : {main_->Page(4), main_->Page(2)}) {
    const QRect frame = page->geometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QPoint offset = frame.topLeft() - before;
    EXPECT_GT(offset.x(), 0);
    EXPECT_EQ(offset.x(), offset.y());
    if (step) EXPECT_EQ(offset.x(), step);
    step = offset.x();
    before = frame.topLeft();
  }
}

// Window > Cascade keeps every page a working size: the pages keep their
// order front to back, the page in front last, each one title bar below and
// right of the page behind it (starting again at the top left when the work
// area is used up), at least half the work area wide and high, and inside it.
TEST_F(PageTest, CascadeKeepsEveryPageAWorkingSizeInsideTheWorkArea) {
  struct Case {
    const char* name;
    std::vector<int> open;  // pages opened before the cascade, in this order
    int front;              // the page shown last, in front
    bool mainMinimised;     // the cascade shows it again
  };
  std::vector<int> rest;
  for (int page = 3; page < kMaxPages; ++page) rest.push_back(page);
  const Case cases[] = {
      {"three pages, Sub-1 in front", {2, 1}, 1, false},
      {"every page, Main minimised", rest, 7, true},
  };
  const int titleBar = MainPage()->widget()->y();  // where the page below its title bar begins
  for (const Case& c : cases) {
    for (int page : c.open) main_->OpenPage(page);
    main_->mmProgClick(c.front);
    if (c.mainMinimised) MainPage()->showMinimized();
    Pump();
    const QList<QMdiSubWindow*> before = main_->mdiArea->subWindowList(QMdiArea::StackingOrder);
    main_->mmCascadeClick();
    Pump();
    const QList<QMdiSubWindow*> pages = main_->mdiArea->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(pages.size(), before.size()) << c.name;
    if (!c.mainMinimised) {
      EXPECT_EQ(pages, before) << c.name;
    }
    EXPECT_EQ(main_->mdiArea->activeSubWindow(), pages.back()) << c.name;
    const QRect area = main_->mdiArea->viewport()->rect();
    QPoint behind(-titleBar, -titleBar);
    for (const QMdiSubWindow* page : pages) {
      const QRect frame = page->geometry();
      const QString at = QStringLiteral("%1: %2 at %3,%4 %5x%6")
                             .arg(QLatin1String(c.name), page->windowTitle())
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(frame.width())
                             .arg(frame.height());
      EXPECT_TRUE(page->isVisible() && !page->isMinimized() && !page->isMaximized()) << at.toStdString();
      EXPECT_TRUE(area.contains(frame)) << at.toStdString();
      EXPECT_GE(frame.width(), area.width() / 2) << at.toStdString();
      EXPECT_GE(frame.height(), area.height() / 2) << at.toStdString();
      if (frame.topLeft() != QPoint(0, 0)) {  // else the cascade starts again
        EXPECT_EQ(frame.topLeft() - behind, QPoint(titleBar, titleBar)) << at.toStdString();
      }
      behind = frame.topLeft();
    }
  }
}

// The resize rule weighs the current page against the frame's whole client
// area, top bar and status bar included. A frame that ends up a little lower
// than the page (as the first page, made before a window manager maximised
// the frame, finds it) keeps the current page inside the work area all the
// same; with no other page open, the work area does not scroll.
TEST_F(PageTest, CurrentPageStaysInsideTheWorkAreaWhenTheFrameShrinks) {
  struct Case {
    const char* name;
    int page;    // the current page
    int tooLow;  // how far the work area ends above the page's bottom edge
  };
  const Case cases[] = {
      {"Main, the only page, at the top left", 0, 7},
      {"a sub page placed one title bar down", 3, 7},
      {"a sub page, the work area much lower", 3, 40},
  };
  for (const Case& c : cases) {
    if (!main_->Page(c.page)) main_->OpenPage(c.page);
    main_->mmProgClick(c.page);
    TfrmProg* page = main_->Page(c.page);
    main_->showNormal();
    Pump();
    const QSize before = page->size();
    const int below = page->geometry().bottom() - main_->mdiArea->contentsRect().bottom();
    main_->resize(main_->width(), main_->height() + below - c.tooLow);
    Pump();
    ASSERT_EQ(TfrmMain::FittedPageSize(main_->ClientWidth() - main_->pnlFunction->width(), main_->ClientHeight(), before), before)
        << c.name << ": the resize rule keeps the page's size";
    const QRect area = main_->mdiArea->viewport()->rect();
    const QRect frame = page->geometry();
    EXPECT_TRUE(area.contains(frame)) << c.name << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " in " << area.width() << "x" << area.height();
    if (c.page == 0) {
      EXPECT_FALSE(main_->mdiArea->verticalScrollBar()->isVisible()) << c.name;
    }
  }
}

TEST_F(PageTest, BlocksStandWhereTheirIndexAndLevelSay) {
  TfrmProg* page = AddBlocks(MainPage(), {kWhile, kWait, kEnd, kElse});
  EditBuf.cno = kEndOfWhile;  // the hand-off record is not the END's
  ASSERT_EQ(page->BlockCount(), 4);
  EXPECT_EQ(page->Blocks[1]->level, 1);
  const TBlockControls& wait = page->Controls[1];
  EXPECT_EQ(wait.btnStruct->geometry(), QRect(1 * 40 + 24, 1 * 30 + 8, 80, 30));
  ASSERT_NE(wait.btnCmd, nullptr);
  EXPECT_EQ(wait.btnCmd->geometry().topLeft(), QPoint(64 + 80, 38));
  EXPECT_GE(wait.btnCmd->width(), 240);
  EXPECT_EQ(wait.lblNo->text(), QStringLiteral("002"));
  EXPECT_EQ(wait.lblNo->pos(), QPoint(4, 48));
  EXPECT_EQ(page->Controls[2].btnCmd, nullptr);  // END shows one button
  EXPECT_EQ(page->Blocks[2]->btnCount, 1);
  EXPECT_EQ(page->Controls[3].btnCmd, nullptr);  // ELSE too
  EXPECT_EQ(page->Blocks.size(), 4u);
  EXPECT_EQ(page->Blocks[2]->cno, kEndOfIf);

  page->ShiftBlocksDown(0);  // the wait's controls step one row down
  EXPECT_EQ(page->Controls[1].btnStruct->y(), 2 * 30 + 8);
  EXPECT_EQ(page->Controls[1].btnStruct->x(), 1 * 40 + 24);  // levels are not touched
  EXPECT_EQ(page->Controls[1].btnStruct->Tag, 2);
  EXPECT_EQ(page->Controls[1].lblNo->text(), QStringLiteral("003"));
  EXPECT_EQ(page->Blocks[1]->level, 1);
  page->CreateBlock(0, kWait);  // fills the row
  EXPECT_EQ(page->Controls[0].btnStruct->y(), 8);
  EXPECT_EQ(page->Controls[4].btnStruct->Tag, 4);
}

// A block on a page is captioned in the current language, with the working
// set-up and, for a PING input, by the current page.
TEST_F(PageTest, CaptionsFollowTheLanguageTheSetUpAndTheCurrentPage) {
  MsgTbl[0][126] = QString::fromUtf8("秒");
  MsgTbl[1][126] = QStringLiteral("sec");
  TfrmProg* page = AddBlocks(MainPage(), {kWait, kIf, kIf});
  const auto set = [page](int i, int cno, int val1, int val2) {
    page->Blocks[i]->cno = cno, page->Blocks[i]->val1 = val1, page->Blocks[i]->val2 = val2;
  };
  set(0, kWait, 1500, 0);
  set(1, 14, 50, 20);        // CN3 < 50
  set(2, 15, 90010, 0);      // direction 90 +/- 10
  ConnMode[2] = kModePing;
  SetupFlags.useHmc = true;

  LangNo = 0;
  EXPECT_EQ(main_->BlockCaption(0, 0), QString::fromUtf8("Wait: 1.5 秒"));
  LangNo = 1;
  EXPECT_EQ(main_->BlockCaption(0, 0), QStringLiteral("Wait: 1.5 sec"));
  EXPECT_EQ(main_->BlockCaption(0, 1), QStringLiteral("CN3 < 50cm"));
  EXPECT_EQ(main_->BlockCaption(0, 2), QStringLiteral("Dir(HMC) ==  90 Deg (+/-) 10"));
  CurPage = kTimerPage;
  EXPECT_EQ(main_->BlockCaption(0, 1), QStringLiteral("CN3 < 50%"));
}

TEST_F(PageTest, PositionTexts) {
  TfrmProg* page = MainPage();
  page->ShowBlockPos(0);
  EXPECT_EQ(page->StatusText(0), QStringLiteral("P:0/0"));
  AddBlocks(page, {kWait, kWait, kWait, kWait, kWait});
  page->ShowBlockPos(7);
  EXPECT_EQ(page->StatusText(0), QStringLiteral("P:5/5"));
  page->ShowBlockPos(2);
  EXPECT_EQ(page->StatusText(0), QStringLiteral("P:3/5"));
}

TEST_F(PageTest, SaveButtonFollowsThePagesModifiedState) {
  TfrmProg* mainPage = MainPage();
  main_->OpenPage(3);
  TfrmProg* sub = ProgPages[3];
  ASSERT_NE(sub, nullptr);
  sub->SetModified(true);
  sub->FormActivate();
  EXPECT_TRUE(main_->btnSave->isEnabled());
  EXPECT_EQ(main_->sBar->Text(1), QStringLiteral("Sub-3"));

  mainPage->FormActivate();  // Main unmodified, Sub-3 modified
  EXPECT_TRUE(main_->btnSave->isEnabled());
  EXPECT_EQ(main_->sBar->Text(1), QStringLiteral("Main"));

  sub->SetModified(false);
  mainPage->FormActivate();
  EXPECT_FALSE(main_->btnSave->isEnabled());
  mainPage->SetModified(true);
  EXPECT_TRUE(main_->btnSave->isEnabled());

  sub->FormActivate();  // a sub page looks at itself only
  EXPECT_FALSE(main_->btnSave->isEnabled());
}

TEST_F(PageTest, FreshPageGetsItsDefaultName) {
  MainPage()->SetModified(false);
  EXPECT_EQ(MainPage()->windowTitle(), QStringLiteral("Main - [ NewFile-00 ]"));
  main_->OpenPage(5);
  ProgPages[5]->SetModified(false);
  EXPECT_EQ(ProgPages[5]->windowTitle(), QStringLiteral("Sub-5 [ SubFile-05 ]"));
  ASSERT_TRUE(WriteFileBytes(DatPath_ + "NewFile-00.Qwf", "x"));
  MainPage()->SetModified(false);
  EXPECT_EQ(MainPage()->windowTitle(), QStringLiteral("Main - [ NewFile-01 ]"));
  EXPECT_EQ(NewFileNo, 1);
}

TEST_F(PageTest, TimerInterruptPageHasNoDeviceButtons) {
  main_->OpenPage(30);
  ProgPages[30]->FormActivate();
  EXPECT_EQ(CurPage, 30);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(main_->btnMotor), static_cast<QAbstractButton*>(main_->btnLcd),
                             static_cast<QAbstractButton*>(main_->btnMcb), static_cast<QAbstractButton*>(main_->btnUss),
                             static_cast<QAbstractButton*>(main_->btnRS232C), static_cast<QAbstractButton*>(main_->btnServo)})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_FALSE(main_->btnSubProg->isEnabled());
  EXPECT_TRUE(main_->btnReturn->isEnabled());

  MainPage()->FormActivate();
  EXPECT_TRUE(main_->btnMotor->isEnabled());
  EXPECT_TRUE(main_->btnServo->isEnabled());
  EXPECT_TRUE(main_->btnSubProg->isEnabled());
  EXPECT_FALSE(main_->btnReturn->isEnabled());
}

TEST_F(PageTest, WheelScrollsOnlyTheFocusedBar) {
  TfrmProg* page = MainPage();
  main_->activateWindow();
  const int before = page->scrVerBar->value();
  QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(page, &down);
  EXPECT_EQ(page->scrVerBar->value(), before);

  page->scrVerBar->setFocus();
  QApplication::sendEvent(page, &down);
  EXPECT_EQ(page->scrVerBar->value(), before + 1);
  EXPECT_EQ(page->pnlLayout->y(), -30);
}

TEST_F(PageTest, ClosingAPageWindowClosesTheSubPageButOnlyMinimisesMain) {
  main_->OpenPage(2);
  TfrmProg* sub = ProgPages[2];
  sub->close();
  Pump();
  EXPECT_FALSE(PageOpen[2]);
  EXPECT_EQ(ProgPages[2], nullptr);
  for (QAction* a : main_->mmWind->actions()) EXPECT_NE(a->text(), QStringLiteral("Sub-2"));

  MainPage()->close();
  Pump();
  EXPECT_TRUE(PageOpen[0]);
  EXPECT_TRUE(MainPage()->isMinimized());
}

TEST_F(PageTest, CloseQueryAsksPageByPage) {
  TfrmProg* mainPage = AddBlocks(MainPage(), {kWait});
  mainPage->SetModified(true);
  main_->OpenPage(4);
  TfrmProg* sub = AddBlocks(ProgPages[4], {kWait});
  sub->SetModified(true);
  main_->OpenPage(6);
  ProgPages[6]->SetModified(true);  // modified, but no blocks: never asked

  // The sub pages first, the Main page last.
  QueueAnswer(IDNO);
  QueueAnswer(IDCANCEL);
  EXPECT_FALSE(main_->FormCloseQuery());
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(Boxes()[0].text.startsWith(sub->windowTitle()));
  EXPECT_TRUE(Boxes()[1].text.startsWith(mainPage->windowTitle()));
  EXPECT_EQ(CurPage, 0);

  ClearBoxes();
  QueueAnswer(IDNO);
  QueueAnswer(IDNO);
  EXPECT_TRUE(main_->FormCloseQuery());
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PageTest, CloseQueryBreaksTheLineBeforeTheYesWord) {
  MsgTbl[0][41] = QString::fromUtf8("を保存しますか？「はい」で保存します。");
  AddBlocks(MainPage(), {kWait});
  MainPage()->SetModified(true);
  QueueAnswer(IDCANCEL);
  EXPECT_FALSE(main_->FormCloseQuery());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.contains(QString::fromUtf8("？\r\n「はい」")));
  MsgTbl[0][41].clear();
}

TEST_F(PageTest, SidePanelSwitchesSides) {
  EXPECT_EQ(FuncPnl, 3);
  EXPECT_LT(main_->pnlFunction->x(), main_->mdiArea->x());
  main_->mmFuncPnlPosClick();
  Pump();
  EXPECT_EQ(FuncPnl, 4);
  EXPECT_TRUE(main_->mmFuncPnlPos->isChecked());
  EXPECT_GT(main_->pnlFunction->x(), main_->mdiArea->x());
  main_->mmFuncPnlPosClick();
  EXPECT_EQ(FuncPnl, 3);
}

TEST_F(PageTest, PaletteStandsAtItsPlaces) {
  EXPECT_EQ(main_->btnMotor->geometry(), QRect(8, 8, 56, 36));
  EXPECT_EQ(main_->btnReturn->geometry(), QRect(136, 232, 56, 36));
  EXPECT_EQ(main_->btnTimer->Tag, kTimer);
  EXPECT_EQ(main_->pnlButton->width(), main_->btnTimer->geometry().right() + 1 + 8);
  EXPECT_EQ(main_->pnlButton->height(), main_->btnBreak->geometry().bottom() + 1 + 8);
  EXPECT_EQ(main_->pnlFunction->width(), main_->pnlButton->width() + 16);
  EXPECT_FALSE(main_->btnServo->isVisible());
  EXPECT_FALSE(main_->btnRS232C->isVisible());
  EXPECT_EQ(main_->btnMotor->focusPolicy(), Qt::NoFocus);
}

}  // namespace

namespace {

TEST_F(PageTest, PageNeverHoldsMoreThanAThousandBlocks) {
  TfrmProg* page = MainPage();
  for (int i = 0; i < 1005; ++i) page->CreateBlock(page->BlockCount(), kWait);
  EXPECT_EQ(page->BlockCount(), kMaxBlocks);
  EXPECT_EQ(page->Blocks.size(), static_cast<size_t>(kMaxBlocks));
  page->CreateBlock(kMaxBlocks, kWait);
  EXPECT_EQ(page->BlockCount(), kMaxBlocks);
}

TEST_F(PageTest, CodePageLineCountNeverWalksTheBlockArray) {
  TfrmProg* page = MainPage();
  EdtStyle = true;
  page->memoCode->show();
  QString text;
  for (int i = 0; i < 1500; ++i) text += QStringLiteral("x++;\n");
  page->memoCode->setPlainText(text);
  EXPECT_EQ(page->BlockCount(), 1500);
  EXPECT_EQ(page->FlowCount(), 0);
  page->ClearPage();  // must not touch 1500 entries of a 1001-entry array
  page->ShowLineNumbers();
  EXPECT_EQ(page->BlockCount(), 0);
  EdtStyle = false;
}

TEST_F(PageTest, PageCannotBeClosedWhileBlocksAreBeingCreated) {
  main_->OpenPage(7);
  TfrmProg* sub = ProgPages[7];
  QTest::qWait(40);  // let the pacing allow event processing inside the next block
  // A close request waiting in the queue while blocks are made.
  QMetaObject::invokeMethod(sub, [sub] { sub->close(); }, Qt::QueuedConnection);
  sub->CreateBlock(0, kWait);
  Pump();
  EXPECT_TRUE(PageOpen[7]);
  EXPECT_EQ(ProgPages[7], sub);
  EXPECT_EQ(sub->BlockCount(), 1);
}

}  // namespace
