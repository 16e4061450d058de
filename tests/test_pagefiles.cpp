// Pages and their files: SavePage and LoadPage on page windows, and the main
// window's New, Open, Save, sub-program numbers, save folders and the file of
// the command line.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <tuple>

#include "tests/support/TestEnv.h"
#include "editor/BlockButton.h"
#include "core/FileNames.h"
#include "editor/PageWidgets.h"
#include "core/FlowFile.h"
#include "core/PageLoad.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The fields a flow file stores for a block. The level is left out because it follows from the
// kinds and is worked out again on loading.
struct Rec {
  int sno, cno, v1, v2, v3;
  QString cmt;
};

// Gives each test a work folder, numbered message texts, empty connectors and a file dialog that
// answers from dialogAnswer_ and logs its calls in dialogs_. Tests set the answer before the
// command, then check what the dialog was offered.
class PageFileTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Replaces the texts in both tables by their numbers, so an expectation such as "M42" names
    // the message and does not depend on its wording.
    for (int n = 1; n < kMsgCount; ++n) MsgTbl[0][n] = MsgTbl[1][n] = QStringLiteral("M%1").arg(n);
    work_ = dir_->path() + QStringLiteral("work/");
    QDir().mkpath(work_);
    DatPath_ = work_;
    // Connector names, modes and the set-up record are globals that outlast a test, so values left
    // by the previous one are wiped.
    for (int k = 0; k < kConnCount; ++k) ConnName[k].clear(), ConnMode[k] = 0;
    SetupRec = TSetupRec{};
    // Stands in for the real file dialog, which would wait for a user. An empty answer counts as
    // cancelled.
    SetFileDialogHandler([this](const FileDialogCall& call) {
      dialogs_.push_back(call);
      return dialogAnswer_;
    });
  }
  void TearDown() override {
    // Open and the command line move the process's current directory into the test's folder; it is
    // moved out before the base class cleans up.
    QDir::setCurrent(QDir::tempPath());
    MainWindowTest::TearDown();
  }

  // Appends the records at the end of the page. Kinds without a command button keep what
  // CreateBlock gave them, so the values listed for an ELSE or END, apart from the cno passed on,
  // have no effect.
  static void Fill(TfrmProg* page, std::initializer_list<Rec> recs) {
    for (const Rec& r : recs) {
      const int i = page->BlockCount();
      page->CreateBlock(i, r.sno, r.cno);
      QWEAVE* b = page->Blocks[i];
      if (HasCommandButton(r.sno)) {
        b->cno = r.cno, b->val1 = r.v1, b->val2 = r.v2, b->val3 = r.v3, b->cmt = r.cmt;
        // The fields were written straight into the record, behind the page's back, so the block
        // has to be redrawn.
        page->RedrawBlock(i);
      }
    }
  }
  // Copies the blocks into plain values, which can still be compared after the page has been
  // cleared or closed.
  static std::vector<Rec> Contents(const TfrmProg* page) {
    std::vector<Rec> out;
    for (int i = 0; i < page->BlockCount(); ++i) {
      const QWEAVE* b = page->Blocks[i];
      out.push_back({b->sno, b->cno, b->val1, b->val2, b->val3, b->cmt});
    }
    return out;
  }
  // A flow file written by a page of this program.
  QString WriteFile(const QString& name, bool main, std::initializer_list<Rec> recs, const TSetupRec& setup = {}) {
    // Ends the title line with the main window's own title. A title with an older version text
    // makes loading ask about a conversion, as the Older files in the tests below do.
    QByteArray bytes = main ? "Title:Main - [ " : "Title:Sub-1 [ ";
    bytes += name.toLatin1() + " ] " + main_->windowTitle().toLatin1() + "\r\n";
    // Connector k is written as CN with two digits and named N with its number, so ConnName[9]
    // reads "N10" after loading.
    for (int k = 1; k <= 10; ++k) bytes += QByteArray("CN") + QByteArray::number(k).rightJustified(2, '0') + ":N" +
                                          QByteArray::number(k) + "\r\n";
    // The set-up goes in as record 0, ahead of the blocks, which are numbered from 1.
    bytes += FlowRecordLine(0, kSetup, setup.cno, setup.val1, setup.val2, setup.val3, setup.cmt);
    int n = 1;
    for (const Rec& r : recs) bytes += FlowRecordLine(n++, r.sno, r.cno, r.v1, r.v2, r.v3, r.cmt);
    const QString path = work_ + name + QStringLiteral(".Qwf");
    WriteFileBytes(path, bytes);
    return path;
  }
  // The common set-up of these files. Tests that need another one change single fields of the copy
  // they get.
  static TSetupRec Plain() {
    TSetupRec s;
    s.cno = 7, s.val1 = 111111, s.val2 = 110000, s.val3 = 0;
    return s;
  }
  // OpenPage also makes the page current, so a menu command that follows works on it. Tests that
  // want the Main page afterwards set CurPage to 0.
  TfrmProg* OpenSub(int page) {
    main_->OpenPage(page);
    return ProgPages[page];
  }

  QString work_;
  QString dialogAnswer_;
  std::vector<FileDialogCall> dialogs_;
};

// Lets a whole page be compared in one expectation through the vectors that Contents returns.
bool operator==(const Rec& a, const Rec& b) {
  return a.sno == b.sno && a.cno == b.cno && a.v1 == b.v1 && a.v2 == b.v2 && a.v3 == b.v3 && a.cmt == b.cmt;
}
// Found by GoogleTest through the argument's type; a failed comparison then prints the fields
// instead of raw bytes.
void PrintTo(const Rec& r, std::ostream* os) {
  *os << "{" << r.sno << "," << r.cno << "," << r.v1 << "," << r.v2 << "," << r.v3 << ",\"" << r.cmt.toStdString()
      << "\"}";
}

// Lets no file grow beyond `limit` bytes while it lives (root is not stopped by
// file permissions, this stops every writer).

const std::initializer_list<Rec> kSample = {
    {kIf, 14, 101050, 2, 0, QString::fromUtf8("前進")},
    {kMotorFwd, kMotorFwd, 50, -50, 0, ""},
    {kElse, 0, 0, 0, 0, ""},
    {kLedRedOn, kLedRedOn, 1, 1, 0, "led"},
    {kEnd, kEndOfIf, 0, 0, 0, ""},
    {kWhile, 1, 0, 0, 0, ""},
    {kBreak, 0, 0, 0, 0, ""},
    {kEnd, kEndOfWhile, 0, 0, 0, ""},
    {kSubCall, kSubCall, 1, 0, 0, "Turn"},
};

// ------------------------------------------------------------------ SavePage, LoadPage

TEST_F(PageFileTest, SaveAndLoadRoundTripByteIdentical) {
  TfrmProg* page = MainPage();
  Fill(page, kSample);
  SetupRec = Plain();
  SetupRec.cmt = QString::fromUtf8("設定");
  ConnName[0] = QStringLiteral("Ball");
  const QString path = work_ + QStringLiteral("Robot.Qwf");
  ASSERT_TRUE(page->SavePage(path));
  EXPECT_EQ(page->StatusText(2), path);
  EXPECT_EQ(page->windowTitle(), "Main - [ Robot ]");
  const QByteArray first = ReadFileBytes(path);
  EXPECT_TRUE(first.startsWith("Title:Main - [ Robot ] " + main_->windowTitle().toLatin1() + "\r\nCN01:Ball\r\n"));
  // The record of the first block: number 1, the values in six digits each, and the text in code
  // page 932, where the two characters take four bytes.
  EXPECT_TRUE(first.contains("[0001]:sno:01,cno:14,val:101050-000002-000000,cmt:\x91\x4F\x90\x69\r\n"));

  // Empties everything the file should bring back, so the values checked after loading can't be
  // left over from before the save.
  ConnName[0].clear();
  SetupRec = TSetupRec{};
  page->ClearPage();
  ASSERT_TRUE(page->LoadPage(work_ + QStringLiteral("Robot")));  // extension added
  EXPECT_EQ(Contents(page), std::vector<Rec>(kSample));
  // Levels are not in the file. Block 4 is the END of the IF and returns to 0; block 3 stands
  // inside the ELSE and gets 1.
  EXPECT_EQ(page->Blocks[4]->level, 0);
  EXPECT_EQ(page->Blocks[3]->level, 1);
  EXPECT_EQ(ConnName[0], "Ball");
  EXPECT_EQ(SetupRec.cmt, QString::fromUtf8("設定"));
  EXPECT_EQ(page->StatusText(0), "P:9/9");
  EXPECT_FALSE(page->Modified);
  // Saving what was loaded and comparing the bytes catches a field lost or changed on either way,
  // including ones not checked above.
  ASSERT_TRUE(page->SavePage(path));
  EXPECT_EQ(ReadFileBytes(path), first);
}

TEST_F(PageFileTest, LoadedBlocksGetTheirControlsOnAShownPage) {
  const QString path = WriteFile("Shown", true, kSample, Plain());
  TfrmProg* page = MainPage();
  ASSERT_TRUE(page->LoadPage(path));
  EXPECT_EQ(page->Controls[1].btnCmd, nullptr);  // built when events are next handled
  Pump();
  ASSERT_NE(page->Controls[1].btnCmd, nullptr);
  EXPECT_TRUE(page->Controls[1].btnCmd->isVisibleTo(page->pnlLayout));
  EXPECT_EQ(page->Controls[2].btnCmd, nullptr);  // ELSE: structure button only
  // Block 3 is in the fourth row on level 1, so its button is three row heights down and one level
  // width in, plus the fixed margins.
  EXPECT_EQ(page->Controls[3].btnStruct->y(), 3 * kRowHeight + 8);
  EXPECT_EQ(page->Controls[3].btnStruct->x(), 1 * kLevelWidth + 24);

  // A sub page loaded and closed before events are handled builds nothing.
  main_->OpenPage(4);
  ASSERT_TRUE(ProgPages[4]->LoadPage(path));
  EXPECT_EQ(ProgPages[4]->Controls[0].btnStruct, nullptr);
  main_->ClosePage(4);
  // This call is the check itself: a build still pending for the closed page would run here and
  // reach for a window that is gone.
  Pump();
}

// Nested and neighbouring structures are mixed so that an END given the picture of the block
// before it, or of the outer structure, would show.
TEST_F(PageFileTest, EveryLoadedEndShowsThePictureOfItsOwnStructure) {
  const QString path = WriteFile("Ends", true,
                                 {{kIf, 14, 101050, 2, 0, ""},
                                  {kEnd, kEndOfIf, 0, 0, 0, ""},
                                  {kFor, kFor, 3, 0, 0, ""},
                                  {kWhile, 1, 0, 0, 0, ""},
                                  {kEnd, kEndOfWhile, 0, 0, 0, ""},
                                  {kEnd, kEndOfFor, 0, 0, 0, ""},
                                  {kWhile, 1, 0, 0, 0, ""},
                                  {kEnd, kEndOfWhile, 0, 0, 0, ""}},
                                 Plain());
  // Set to the IF's END on purpose: a picture taken from this record instead of the block would be
  // wrong on the END of each loop.
  EditBuf.cno = kEndOfIf;  // whatever the hand-off record holds
  TfrmProg* page = MainPage();
  ASSERT_TRUE(page->LoadPage(path));
  Pump();  // the controls, with their pictures, are made now
  const auto picture = [this](int cno) { return main_->KindGlyph(kEnd, cno).toImage(); };
  // If the pictures were alike, the comparisons in the loop below would pass with the wrong one.
  ASSERT_NE(picture(kEndOfIf), picture(kEndOfWhile));
  ASSERT_NE(picture(kEndOfWhile), picture(kEndOfFor));
  // Block 4 closes the WHILE inside the FOR and block 5 the FOR itself; 1 and 7 close structures
  // that stand alone.
  const struct {
    int index, cno;
  } ends[] = {{1, kEndOfIf}, {4, kEndOfWhile}, {5, kEndOfFor}, {7, kEndOfWhile}};
  for (const auto& e : ends) {
    const QWEAVE* end = page->Blocks[e.index];
    ASSERT_NE(page->Controls[e.index].btnStruct, nullptr) << e.index;
    EXPECT_EQ(end->cno, e.cno) << e.index;
    EXPECT_EQ(page->Controls[e.index].btnStruct->Glyph().toImage(), picture(e.cno)) << e.index;
  }
  EXPECT_EQ(EditBuf.cno, kEndOfIf);  // loading hands no block to a dialog
}

TEST_F(PageFileTest, SetUpLineOfMainAndSubFiles) {
  TSetupRec own = Plain();
  own.val2 = 333332;  // CN7..CN10 PING, adv, sub-I/O 2
  own.cmt = "sub";
  SetupRec = Plain();
  SetupRec.cmt = "main";
  SetupDef = 1;
  // Starts with the button unchecked, so its later state comes from loading.
  main_->ShowSetupButton(false);
  // A file opened into a sub page brings none of its set-up, whatever its
  // title line says: not the record, not the connectors, names or options,
  // nor the options its blocks would turn on.
  for (const bool mainTitle : {false, true}) {
    const QString sub = WriteFile(mainTitle ? "Titled" : "Sub", mainTitle, {{kLcd, kLcd, 1, 0, 0, "x"}}, own);
    // The second round loads over the page filled by the first, and the count of one block shows
    // that loading replaces and does not append.
    TfrmProg* page = OpenSub(2);
    ASSERT_TRUE(page->LoadPage(sub)) << mainTitle;
    EXPECT_EQ(page->BlockCount(), 1) << mainTitle;
    // Still the value of Plain(), not the 333332 written into the sub file.
    EXPECT_EQ(SetupRec.val2, 110000) << mainTitle;
    EXPECT_EQ(SetupRec.cmt, "main") << mainTitle;
    EXPECT_EQ(ConnMode[6], kModeOutL) << mainTitle;
    EXPECT_FALSE(SetupFlags.adv) << mainTitle;
    // The file holds an LCD block, which turns this option on when it is loaded into the Main
    // page.
    EXPECT_FALSE(SetupFlags.useLcd) << mainTitle;
    EXPECT_FALSE(main_->mmSetupButton->isChecked()) << mainTitle;
    EXPECT_TRUE(ConnName[0].isEmpty()) << mainTitle;
  }

  // The same set-up record in a file loaded into the Main page: now record, connector modes, names
  // and the state of the set-up button all follow the file.
  const QString main = WriteFile("Main", true, {{kOut, kOut, 1, 1, 0, ""}}, own);
  ASSERT_TRUE(MainPage()->LoadPage(main));
  EXPECT_EQ(SetupRec.val2, 333332);
  EXPECT_EQ(SetupRec.cmt, "sub");
  EXPECT_EQ(ConnMode[6], kModePing);
  EXPECT_EQ(ConnName[9], "N10");
  EXPECT_TRUE(main_->mmSetupButton->isChecked());
  // A set-up line in the current form needs no conversion, so the page still equals its file.
  EXPECT_FALSE(MainPage()->Modified);
}

TEST_F(PageFileTest, OlderSetUpLineMarksThePageModifiedAndBlocksSetFlags) {
  QByteArray bytes = "Title:Main - [ Old ] " + main_->windowTitle().toLatin1() + "\r\n";
  // An older form of the set-up line, with two values instead of three and a record number of 1
  // instead of 0.
  bytes += "[0001]:sno:08,cno:07,val:111111-110000,cmt:\r\n";
  bytes += "[0002]:sno:41,cno:41,val:000001-000000,cmt:Hello\r\n";
  WriteFileBytes(work_ + "Old.Qwf", bytes);
  SetupDef = 0;
  // Hidden first, so finding it shown afterwards proves that loading the LCD block did it.
  main_->btnLcd->hide();
  TfrmProg* page = MainPage();
  ASSERT_TRUE(page->LoadPage(work_ + "Old.Qwf"));
  // Converting the old set-up line makes the page differ from the file on disk, so it counts as
  // changed without an edit.
  EXPECT_TRUE(page->Modified);
  // Two records give one block, because the set-up line goes into the set-up and not onto the
  // page.
  ASSERT_EQ(page->BlockCount(), 1);
  EXPECT_EQ(page->Blocks[0]->cmt, "Hello");
  EXPECT_TRUE(SetupFlags.useLcd);
  EXPECT_TRUE(SetupFlags.adv);
  EXPECT_FALSE(main_->btnLcd->isHidden());
  EXPECT_TRUE(main_->mmSetupButton->isChecked());  // adv wants the set-up button
}

TEST_F(PageFileTest, FlowFileLoadsIntoADocumentWithoutAPageWindow) {
  QByteArray bytes = "Title:Sub-4 [ Doc ] " + main_->windowTitle().toLatin1() + "\r\n";
  bytes += "[0001]:sno:08,cno:07,val:411111-110000,cmt:\r\n";  // older numbering
  bytes += "[0002]:sno:01,cno:14,val:000050-000061-000000,cmt:if\r\n";
  bytes += "[0003]:sno:03,cno:05,val:000007-000008-000009,cmt:stray\r\n";  // ELSE keeps no fields
  bytes += "[0004]:sno:29,cno:29,val:000250-000000-000000,cmt:wait\r\n";
  bytes += "[0005]:sno:00,cno:02,val:000001-000000-000000,cmt:x\r\n";  // END keeps its kind only
  bytes += "[0006]:sno:41,cno:41,val:000001-000000,cmt:Hello\r\n";
  WriteFileBytes(work_ + "Doc.Qwf", bytes);
  main_->btnLcd->hide();

  TPageDoc doc;
  // The path is given without its extension, which is added for reading, while doc.Path below
  // keeps the path as it was given. The main window is passed because loading also shows palette
  // buttons.
  ASSERT_EQ(LoadFlowDocument(work_ + "Doc", doc, *main_, LoadSetup::Take), PageLoad::Loaded);
  EXPECT_EQ(doc.Path, work_ + "Doc");
  EXPECT_TRUE(doc.Modified);
  struct Expected {
    int sno, level, cno, v1, v2, v3;
    const char* cmt;
  };
  // The values and texts of the ELSE and END records are dropped, though the file has them; the
  // END keeps cno 2, which tells what it closes. The wait block is on level 1 because it follows
  // the ELSE.
  const Expected expected[] = {{kIf, 0, 14, 50, 61, 0, "if"},     {kElse, 0, 0, 0, 0, 0, ""},
                               {kWait, 1, kWait, 250, 0, 0, "wait"}, {kEnd, 0, kEndOfIf, 0, 0, 0, ""},
                               {kLcd, 0, kLcd, 1, 0, 0, "Hello"}};
  ASSERT_EQ(doc.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    const QWEAVE& b = doc.At(i);
    const Expected& e = expected[i];
    // Compares the six numbers in one go; the text is checked apart because its expected value is
    // a C string.
    EXPECT_EQ(std::tie(b.sno, b.level, b.cno, b.val1, b.val2, b.val3),
              std::tie(e.sno, e.level, e.cno, e.v1, e.v2, e.v3))
        << i;
    EXPECT_EQ(b.cmt, e.cmt) << i;
  }
  // Loading into a document must not open a sub page, even though the title line says Sub-4.
  for (int p = 1; p < kMaxPages; ++p) EXPECT_FALSE(PageOpen[p]) << p;
  // What loading does besides the blocks: the set-up and the LCD button.
  EXPECT_EQ(ConnMode[0], 4);
  EXPECT_TRUE(SetupFlags.useLcd);
  EXPECT_FALSE(main_->btnLcd->isHidden());

  // A file that is not read leaves the document as it was; a declined older
  // file leaves it empty.
  WriteFileBytes(work_ + "Junk.Qwf", "no title\r\n");
  // NotRead covers both a file without a title line and one that does not exist; the five blocks
  // loaded above must still be there.
  EXPECT_EQ(LoadFlowDocument(work_ + "Junk", doc, *main_, LoadSetup::Take), PageLoad::NotRead);
  EXPECT_EQ(LoadFlowDocument(work_ + "Missing", doc, *main_, LoadSetup::Take), PageLoad::NotRead);
  EXPECT_EQ(doc.Count(), 5);
  WriteFileBytes(work_ + "Older.Qwf", "Title:Sub-4 [ Older ] Q-Weave [ Ver.20130101 ]\r\n"
                                      "[0001]:sno:29,cno:29,val:000250-000000,cmt:\r\n");
  QueueAnswer(IDNO);
  // The question comes after the old blocks have been dropped, so declining leaves no blocks,
  // unlike a file that could not be read.
  EXPECT_EQ(LoadFlowDocument(work_ + "Older", doc, *main_, LoadSetup::Take), PageLoad::Declined);
  EXPECT_EQ(doc.Count(), 0);
}

TEST_F(PageFileTest, LoadFailuresLeaveTheRightPage) {
  TfrmProg* page = MainPage();
  Fill(page, {{kWait, kWait, 10, 0, 0, "keep"}});
  // Gives the page a file name of its own, to check that a failed load does not replace it.
  page->ShowPath(work_ + "Kept.Qwf");
  // Missing file: the page is unchanged; the panel tells, the page keeps its file.
  EXPECT_FALSE(page->LoadPage(work_ + "Missing"));
  // The status panel shows the path that was tried, with the extension added, while Doc.Path still
  // holds the page's own file.
  EXPECT_EQ(page->StatusText(2), "Can't Open ... " + work_ + "Missing.Qwf");
  EXPECT_EQ(page->Doc.Path, work_ + "Kept.Qwf");
  EXPECT_EQ(page->BlockCount(), 1);
  EXPECT_TRUE(Boxes().empty());
  // Not a flow file: unchanged, and said so.
  WriteFileBytes(work_ + "Junk.Qwf", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
  EXPECT_FALSE(page->LoadPage(work_ + "Junk.Qwf"));
  EXPECT_EQ(page->BlockCount(), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  // An older file whose conversion is declined: the page is left empty.
  ClearBoxes();
  WriteFileBytes(work_ + "Older.Qwf", "Title:Main - [ Older ] Q-Weave [ Ver.20120101 ]\r\n"
                                      "[0001]:sno:31,cno:31,val:010170-000000-000000,cmt:\r\n");
  // Answers are queued before the call, since the question is asked while LoadPage is still
  // running.
  QueueAnswer(IDNO);
  EXPECT_FALSE(page->LoadPage(work_ + "Older.Qwf"));
  EXPECT_EQ(page->BlockCount(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "M44");
  QueueAnswer(IDYES);
  EXPECT_TRUE(page->LoadPage(work_ + "Older.Qwf"));
  ASSERT_EQ(page->BlockCount(), 1);
  // Agreeing converts the block's values too: the file holds 10170, the page 10270.
  EXPECT_EQ(page->Blocks[0]->val1, 10270);
}

TEST_F(PageFileTest, DamagedAndOverlongFilesLoadWhatTheyCan) {
  QByteArray bytes = "Title:Main - [ Big ] " + main_->windowTitle().toLatin1() + "\r\n";
  // Writes one record more than a page holds. Each carries its own number as val1, so the last
  // block shows which records were kept.
  for (int i = 1; i <= 1001; ++i) bytes += FlowRecordLine(i, kWait, kWait, i, 0, 0, "");
  bytes += "[1002]:sno:21,cno:2";  // cut off in the middle
  WriteFileBytes(work_ + "Big.Qwf", bytes);
  TfrmProg* page = MainPage();
  ASSERT_TRUE(page->LoadPage(work_ + "Big.Qwf"));
  EXPECT_EQ(page->BlockCount(), kMaxBlocks);
  // The first 1000 records stay in order and record 1001 is left out.
  EXPECT_EQ(page->Blocks[kMaxBlocks - 1]->val1, 1000);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  EXPECT_TRUE(Boxes()[0].text.contains("1003"));
}

TEST_F(PageFileTest, FailedSaveKeepsThePreviousFileAndThePageModified) {
  TfrmProg* page = MainPage();
  const QString path = WriteFile("Keep", true, {{kWait, kWait, 1, 0, 0, ""}}, Plain());
  const QByteArray before = ReadFileBytes(path);
  ASSERT_TRUE(page->LoadPage(path));
  // The text alone is longer than the 1024 bytes allowed below, so the new file can't be written
  // in full.
  Fill(page, {{kCode, kCode, 0, 0, 0, QString(4000, 'x')}});
  page->SetModified(true);
  dialogAnswer_ = path;
  {
    // The limit holds for the whole process, so it lives in a block of its own and ends before the
    // checks read files again.
    FileSizeLimit limit(1024);
    main_->mmSaveClick();
  }
  // The bytes are the same as before the attempt, so a failed write never reached the old file.
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_TRUE(page->Modified);
  EXPECT_EQ(page->StatusText(2), path);  // still the page's file
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  EXPECT_TRUE(Boxes()[0].text.startsWith("Can't Save ... " + path));
  // The folder holds that one file, so no half-written or temporary file was left beside it.
  EXPECT_EQ(QDir(work_).entryList(QDir::Files), QStringList{"Keep.Qwf"});
}

TEST_F(PageFileTest, TextAFlowFileCannotHoldIsToldAndNotSaved) {
  TfrmProg* page = MainPage();
  // Code page 932 has no ü or ß. The faulty block is the second, which the message counts from 1
  // as 002.
  Fill(page, {{kWait, kWait, 1, 0, 0, ""}, {kCode, kCode, 0, 0, 0, QString::fromUtf8("// Grüße")}});
  page->SetModified(true);
  dialogAnswer_ = work_ + "Robot.Qwf";
  main_->mmSaveClick();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  EXPECT_TRUE(Boxes()[0].text.contains(QString::fromUtf8("ブロック 002"))) << Boxes()[0].text.toStdString();
  EXPECT_TRUE(Boxes()[0].text.contains(QString::fromUtf8("// Grüße")));
  EXPECT_TRUE(page->Modified);
  // The texts are checked before a file is made, so a refused save leaves none behind.
  EXPECT_FALSE(QFile::exists(dialogAnswer_));

  page->Blocks[1]->cmt = "// Gruesse";
  // With the block put right, a connector name is the next obstacle; index 2 is reported as CN03.
  ConnName[2] = QString::fromUtf8("Grüße");
  ClearBoxes();
  main_->mmSaveClick();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.contains("CN03")) << Boxes()[0].text.toStdString();
  EXPECT_TRUE(page->Modified);

  ConnName[2] = "Gruesse";
  // Once both texts fit, the same command saves and clears the modified flag, which the two
  // refusals had left set.
  main_->mmSaveClick();
  EXPECT_FALSE(page->Modified);
  EXPECT_TRUE(QFile::exists(dialogAnswer_));
}

// ------------------------------------------------------------------ Save

TEST_F(PageFileTest, SaveOfANewMainPageOffersTheDefaultName) {
  TfrmProg* page = MainPage();
  page->SetModified(false);  // an empty page takes its default name
  // The offered name is formed from this number in two digits, so 4 gives NewFile-04.
  NewFileNo = 4;
  Fill(page, {{kWait, kWait, 1, 0, 0, ""}});
  page->SetModified(true);
  dialogAnswer_ = work_ + "sub/Robot";  // no extension typed
  QDir().mkpath(work_ + "sub");
  QTest::mouseClick(main_->btnSave, Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  // The offer has no extension; the dialog gets it separately as its default suffix.
  EXPECT_EQ(dialogs_[0].fileName, work_ + "NewFile-04");
  EXPECT_EQ(dialogs_[0].folder, work_);
  EXPECT_EQ(dialogs_[0].defaultSuffix, "Qwf");
  EXPECT_TRUE(QFileInfo::exists(work_ + "sub/Robot.Qwf"));
  // The name was typed without an extension, and the file, the dialog's remembered name and the
  // page all go by the completed one.
  EXPECT_EQ(main_->dlgSaveFileName, work_ + "sub/Robot.Qwf");
  EXPECT_FALSE(page->Modified);
  EXPECT_EQ(page->windowTitle(), "Main - [ Robot ]");
  // Saving into another folder makes that folder the current save folder, and the panel follows.
  EXPECT_EQ(DatPath_, work_ + "sub/");
  EXPECT_EQ(main_->pnlUserPath->text(), DatPath_);

  dialogAnswer_.clear();  // cancelled: nothing changes
  page->SetModified(true);
  main_->mmSaveClick();
  EXPECT_TRUE(page->Modified);
}

TEST_F(PageFileTest, HistorySaveAndSubPageSaveRenameTheCalls) {
  TfrmProg* main = MainPage();
  // val1 holds the number of the sub page a call goes to, so the first block calls Sub-3 and the
  // second Sub-2.
  Fill(main, {{kSubCall, kSubCall, 3, 0, 0, "SubFile-03"}, {kSubCall, kSubCall, 2, 0, 0, "Other"}});
  TfrmProg* sub = OpenSub(3);
  Fill(sub, {{kWait, kWait, 5, 0, 0, ""}});
  sub->SetModified(true);
  main_->mmBuildHistory->setChecked(true);
  dialogAnswer_ = work_ + "Turn.Qwf";
  main_->mmSaveClick();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0].fileName, work_ + "SubFile-03");
  const QStringList files = QDir(work_).entryList(QDir::Files);
  // With the history on, the typed name is not used as it stands: the one file present is Turn
  // with a counter added.
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("Turn_#001-")) << files[0].toStdString();
  // The call takes the name really written, counter included. The call of Sub-2 keeps its text
  // because another page was saved.
  EXPECT_EQ(main->Blocks[0]->cmt, BaseFileName(files[0]));
  EXPECT_EQ(main->Blocks[1]->cmt, "Other");
  EXPECT_EQ(CurPage, 3);
  EXPECT_FALSE(sub->Modified);
}

// Every path that changes the name a call of the Main page holds marks the
// Main page modified, so that its file comes to name the sub page's file;
// saving or opening the same file again changes nothing.
TEST_F(PageFileTest, ACallRenamedBySaveOrOpenMarksTheMainPageModified) {
  const QString turn = WriteFile("Turn", false, {{kSpinLeft, kSpinLeft, 30, 30, 0, ""}}, Plain());
  TfrmProg* main = MainPage();
  // Sub-1 is called without a name and Sub-2 under an old one; both must end up with the name of
  // the file their page holds.
  Fill(main, {{kSubCall, kSubCall, 1, 0, 0, ""}, {kSubCall, kSubCall, 2, 0, 0, "Old"}});
  ASSERT_TRUE(main->SavePage(work_ + "prog1.Qwf"));
  main->SetModified(false);

  TfrmProg* sub1 = OpenSub(1);
  Fill(sub1, {{kWait, kWait, 1, 0, 0, ""}});
  sub1->SetModified(true);
  dialogAnswer_ = work_ + "subA.Qwf";
  main_->mmSaveClick();
  EXPECT_EQ(main->Blocks[0]->cmt, "subA");
  EXPECT_TRUE(main->Modified);
  EXPECT_EQ(main->StatusText(1), Msg(kMsgChanged));

  ASSERT_TRUE(main->SavePage(work_ + "prog1.Qwf"));
  main->SetModified(false);
  sub1->SetModified(true);
  // Save works on the current page, so Sub-1 is made current after the work on the Main page.
  CurPage = 1;
  main_->mmSaveClick();  // the same name again
  EXPECT_FALSE(sub1->Modified);
  // The call already read subA, so nothing in the Main page changed.
  EXPECT_FALSE(main->Modified);

  OpenSub(2);
  dialogAnswer_ = turn;
  main_->mmOpenClick();
  // Open writes the file's full path into the call, where the save above wrote the bare name.
  EXPECT_EQ(main->Blocks[1]->cmt, turn);
  EXPECT_TRUE(main->Modified);
  main->SetModified(false);
  main_->mmOpenClick();  // the file the call names already
  EXPECT_FALSE(main->Modified);
}

// ------------------------------------------------------------------ closing

// A sub page's close box asks before a modified page with blocks goes, as the
// exit question does: Yes saves it through Save (a cancelled save keeps it
// open), No discards it, Cancel keeps it. A page without changes just goes.
TEST_F(PageFileTest, CloseBoxOfAModifiedSubPageAsksYesNoCancel) {
  TfrmProg* main = MainPage();
  Fill(main, {{kSubCall, kSubCall, 1, 0, 0, ""}});
  const QString turn = work_ + "Turn.Qwf";
  struct Case {
    const char* name;
    int answer;
    QString saveAs;  // the save dialog's answer
    bool closes;
  };
  const Case cases[] = {{"Cancel", IDCANCEL, "", false},
                        {"Yes, the save dialog cancelled", IDYES, "", false},
                        {"No", IDNO, "", true},
                        {"Yes", IDYES, turn, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have closed the page or kept it open, so it is reused if it is still
    // there and opened again otherwise.
    TfrmProg* sub = main_->Page(1) ? main_->Page(1) : OpenSub(1);
    if (sub->BlockCount() == 0) Fill(sub, {{kWait, kWait, 1, 0, 0, ""}});
    sub->SetModified(true);
    // Read before closing, since the page may be gone when the question's text is checked.
    const QString title = sub->windowTitle();
    ClearBoxes();
    dialogs_.clear();
    dialogAnswer_ = c.saveAs;
    QueueAnswer(c.answer);
    sub->close();
    // Events are handled before the checks, so that a close still under way is finished.
    Pump();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(Boxes()[0].text.startsWith(title));
    // Only Yes leads to the save dialog; with an empty answer that save is cancelled and the page
    // stays.
    EXPECT_EQ(dialogs_.size(), c.answer == IDYES ? 1u : 0u);
    EXPECT_EQ(main_->Page(1) == nullptr, c.closes);
    if (!c.closes) {
      EXPECT_TRUE(sub->Modified);
    }
  }
  EXPECT_TRUE(QFileInfo::exists(turn));
  EXPECT_EQ(main->Blocks[0]->cmt, "Turn");

  // The last case closed the page, so this is a new one, filled but without changes: it goes
  // without a question.
  TfrmProg* sub = OpenSub(1);
  Fill(sub, {{kWait, kWait, 1, 0, 0, ""}});
  sub->SetModified(false);
  ClearBoxes();
  sub->close();
  Pump();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(main_->Page(1), nullptr);
}

// The exit question asks about the sub pages first and the Main page last: a
// sub page saved under a new name renames its call, and the Main page is asked
// about with that change, also when it had none before. Answered Yes to every
// question, it leaves a Main file that names the new sub page.
TEST_F(PageFileTest, ExitQuestionAnsweredYesLeavesAMainFileThatNamesItsSubPage) {
  const QString robot = work_ + "Robot.Qwf";
  // Two files are saved in one run, so the answer depends on the name offered: a sub page without
  // a file is offered SubFile- and its number.
  SetFileDialogHandler([&](const FileDialogCall& call) {
    dialogs_.push_back(call);
    return call.fileName.contains("SubFile-") ? work_ + "Turn.Qwf" : robot;
  });
  for (const bool mainModified : {true, false}) {
    SCOPED_TRACE(mainModified ? "Main page modified" : "Main page saved");
    TfrmProg* main = MainPage();
    main->ClearPage();
    Fill(main, {{kWait, kWait, 1, 0, 0, ""}, {kSubCall, kSubCall, 1, 0, 0, ""}});
    ASSERT_TRUE(main->SavePage(robot));
    main->SetModified(mainModified);
    TfrmProg* sub = main_->Page(1) ? main_->Page(1) : OpenSub(1);
    sub->ClearPage();
    // Takes away the file name that the first round gave the page, so that the dialog offers
    // SubFile- again.
    sub->ShowPath(QString());
    Fill(sub, {{kWait, kWait, 2, 0, 0, ""}});
    sub->SetModified(true);
    // Removes the file of the first round; finding it later proves that this round saved it.
    QFile::remove(work_ + "Turn.Qwf");
    ClearBoxes();
    QueueAnswer(IDYES);
    QueueAnswer(IDYES);
    EXPECT_TRUE(main_->FormCloseQuery());
    // Two questions also in the round where the Main page had no changes: saving the sub page
    // renamed its call, and that modified the Main page.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Boxes()[0].text.startsWith("Sub-1"));
    EXPECT_TRUE(Boxes()[1].text.startsWith("Main"));
    EXPECT_TRUE(QFileInfo::exists(work_ + "Turn.Qwf"));
    // Read from disk: the new name can be in the file only if the Main page was saved after the
    // sub page.
    EXPECT_TRUE(ReadFileBytes(robot).contains(",cmt:Turn\r\n"));
    EXPECT_FALSE(main->Modified);
  }
}

// ------------------------------------------------------------------ New

TEST_F(PageFileTest, NewOnMainEmptiesItAndClosesEverySubPage) {
  Fill(MainPage(), {{kSubCall, kSubCall, 1, 0, 0, "A"}});
  Fill(OpenSub(1), {{kWait, kWait, 1, 0, 0, ""}});
  OpenSub(5);
  // Opening Sub-5 made it current; New has to start from the Main page to close the sub pages.
  CurPage = 0;
  MainPage()->ShowPath(work_ + "NewFile-07.Qwf");
  // Takes the name with number 0, so New has to go on to 1, the first one free in the folder.
  WriteFileBytes(work_ + "NewFile-00.Qwf", "x");
  QTest::mouseClick(main_->btnNew, Qt::LeftButton);
  EXPECT_EQ(MainPage()->BlockCount(), 0);
  EXPECT_FALSE(PageOpen[1]);
  EXPECT_FALSE(PageOpen[5]);
  // New also drops the page's file, so a later save can't go back to the old one.
  EXPECT_EQ(MainPage()->StatusText(2), "");
  EXPECT_EQ(NewFileNo, 1);
  EXPECT_EQ(MainPage()->windowTitle(), "Main - [ NewFile-01 ]");
  EXPECT_TRUE(Boxes().empty());  // nothing was modified
}

TEST_F(PageFileTest, NewOnASubPageResetsItAndThePagesAfterIt) {
  TfrmProg* main = MainPage();
  Fill(main, {{kWait, kWait, 1, 0, 0, ""}});
  TfrmProg* sub2 = OpenSub(2);
  Fill(sub2, {{kWait, kWait, 2, 0, 0, ""}});
  TfrmProg* sub4 = OpenSub(4);
  Fill(sub4, {{kWait, kWait, 4, 0, 0, ""}});
  OpenSub(7);
  // Opened last, though its number lies between the others, so that it is current and the pages
  // are told apart by number and not by order of opening.
  TfrmProg* sub3 = OpenSub(3);
  Fill(sub3, {{kWait, kWait, 3, 0, 0, ""}});
  main_->mmNewClick();
  EXPECT_EQ(main->BlockCount(), 1);
  ASSERT_TRUE(PageOpen[2]);
  EXPECT_EQ(sub2->BlockCount(), 1);
  ASSERT_TRUE(PageOpen[3]);
  EXPECT_EQ(sub3->BlockCount(), 0);
  EXPECT_EQ(sub3->windowTitle(), "Sub-3 [ SubFile-03 ]");
  // Sub-4 and Sub-7 have higher numbers than the current page and close; the Main page and Sub-2
  // keep their blocks.
  EXPECT_FALSE(PageOpen[4]);
  EXPECT_FALSE(PageOpen[7]);
}

TEST_F(PageFileTest, NewAsksBeforeDiscardingEdits) {
  TfrmProg* main = MainPage();
  Fill(main, {{kWait, kWait, 1, 0, 0, ""}});
  main->ShowPath(work_ + "Robot.Qwf");
  main->SetModified(true);
  QueueAnswer(IDNO);
  main_->mmNewClick();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "M42");
  EXPECT_EQ(Boxes()[0].caption, "M44");
  EXPECT_EQ(Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
  // Refusing keeps the blocks, the modified flag and the file name together.
  EXPECT_EQ(main->BlockCount(), 1);
  EXPECT_TRUE(main->Modified);
  EXPECT_EQ(main->StatusText(2), work_ + "Robot.Qwf");

  // An unmodified Main page with a modified sub page that New would close.
  main->SetModified(false);
  TfrmProg* sub = OpenSub(2);
  Fill(sub, {{kWait, kWait, 2, 0, 0, ""}});
  sub->SetModified(true);
  // New is to start from the Main page, which has no changes itself; the question is about Sub-2
  // and opens with its window title.
  CurPage = 0;
  ClearBoxes();
  QueueAnswer(IDNO);
  main_->mmNewClick();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.startsWith(sub->windowTitle()));
  EXPECT_TRUE(PageOpen[2]);
  QueueAnswer(IDYES);
  main_->mmNewClick();
  // Agreeing discards the edits: Sub-2 closes and the Main page is emptied in the same command.
  EXPECT_FALSE(PageOpen[2]);
  EXPECT_EQ(main->BlockCount(), 0);
}

TEST_F(PageFileTest, NewAppliesTheDefaultSetUpBySetupDef) {
  struct Case {
    int setupDef, answer;
    bool reset;
  };
  // SetupDef 2 asks in the settings message box (set-up mode).
  int asked = 0;
  int answer = mrCancel;
  // Answers the form in place of a user and counts how often it is shown, which must happen for
  // SetupDef 2 alone.
  SetModalHandler([&](QWidget* form) {
    ++asked;
    EXPECT_EQ(form, frmMsgBox);
    EXPECT_EQ(frmMsgBox->MsgBoxMode, TfrmMsgBox::kSetupDefMode);
    return answer;
  });
  // 0 keeps the present set-up and 1 resets it, both without asking; with 2 the answer decides.
  // The answer given with 0 and 1 is not used.
  for (const Case& c : {Case{0, IDNO, false}, Case{1, IDNO, true}, Case{2, IDYES, true}, Case{2, IDNO, false}}) {
    SetupDef = c.setupDef;
    // A marker: if the name is still there after New, the default set-up was not applied.
    ConnName[0] = "Mine";
    asked = 0;
    answer = c.answer == IDYES ? mrOk : mrCancel;
    main_->mmNewClick();
    EXPECT_EQ(ConnName[0] == "Mine", !c.reset) << c.setupDef;
    EXPECT_EQ(asked, c.setupDef == 2 ? 1 : 0);
  }
}

// ------------------------------------------------------------------ Open

TEST_F(PageFileTest, OpenOnMainClosesTheSubPagesAndMovesTheFolder) {
  QDir().mkpath(work_ + "other");
  const QString path = work_ + "other/Robot.Qwf";
  {
    const QString written = WriteFile("Robot", true, kSample, Plain());
    QFile::rename(written, path);
  }
  OpenSub(1);
  OpenSub(2);
  // Makes the Main page current again, since Open loads into the current page and closes the sub
  // pages only from there.
  CurPage = 0;
  dialogAnswer_ = path;
  QTest::mouseClick(main_->btnOpen, Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_FALSE(dialogs_[0].save);
  // The dialog starts in the save folder as it was before; the folder of the chosen file takes its
  // place afterwards.
  EXPECT_EQ(dialogs_[0].folder, work_);
  EXPECT_EQ(dialogs_[0].filter, main_->FileFilter());
  EXPECT_FALSE(PageOpen[1]);
  EXPECT_FALSE(PageOpen[2]);
  EXPECT_EQ(Contents(MainPage()), std::vector<Rec>(kSample));
  EXPECT_FALSE(MainPage()->Modified);
  EXPECT_EQ(DatPath_, work_ + "other/");
  EXPECT_EQ(QDir::currentPath() + "/", work_ + "other/");
  EXPECT_EQ(main_->pnlUserPath->text(), DatPath_);
}

TEST_F(PageFileTest, OpenShowsThePaletteButtonsTheFileNeeds) {
  // Hidden beforehand, so it can only be visible later because the PWM block in the file asked for
  // it.
  main_->btnMcb->hide();
  dialogAnswer_ = WriteFile("Pwm", true, {{kPwm, kPwm, 1, 50, 0, ""}}, Plain());
  main_->mmOpenClick();
  EXPECT_TRUE(SetupFlags.useMcb);
  EXPECT_FALSE(main_->btnMcb->isHidden());
}

TEST_F(PageFileTest, OpenIntoASubPageTakesTheFileFromAnotherSubPage) {
  const QString turn = WriteFile("Turn", false, {{kSpinLeft, kSpinLeft, 30, 30, 0, ""}}, Plain());
  TfrmProg* main = MainPage();
  Fill(main, {{kSubCall, kSubCall, 1, 0, 0, "Turn"}, {kSubCall, kSubCall, 2, 0, 0, "Old"}});
  TfrmProg* sub1 = OpenSub(1);
  Fill(sub1, {{kWait, kWait, 1, 0, 0, ""}});
  sub1->SetModified(true);
  // Opened last and left empty, so Open loads into this page, while the call of Sub-1 already
  // names the same file.
  TfrmProg* sub2 = OpenSub(2);
  dialogAnswer_ = turn;

  // Sub-1 holds unsaved edits: declining keeps everything.
  QueueAnswer(IDNO);
  main_->OpenFlowFile();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.startsWith(sub1->windowTitle()));
  EXPECT_TRUE(PageOpen[1]);
  // Declining stops the command before anything is changed: Sub-1 stays open, the call keeps its
  // name and Sub-2 stays empty.
  EXPECT_EQ(main->Blocks[1]->cmt, "Old");
  EXPECT_EQ(sub2->BlockCount(), 0);

  QueueAnswer(IDYES);
  main_->OpenFlowFile();
  // A file belongs to one sub page at a time, so Sub-1 closes and its edits go before the file
  // appears in Sub-2.
  EXPECT_FALSE(PageOpen[1]);
  ASSERT_EQ(sub2->BlockCount(), 1);
  EXPECT_EQ(sub2->Blocks[0]->sno, kSpinLeft);
  EXPECT_EQ(main->Blocks[1]->cmt, turn);  // the call of Sub-2 names the file now
  EXPECT_EQ(sub2->windowTitle(), "Sub-2 [ Turn ]");
}

// The Main program in a sub page would call itself: Open refuses it, as the
// call dialog does, and the page stays as it was.
TEST_F(PageFileTest, OpenIntoASubPageRefusesTheMainProgramsFile) {
  const QString robot = WriteFile("Robot", true, {{kSubCall, kSubCall, 1, 0, 0, "Turn"}}, Plain());
  WriteFile("Turn", false, {{kSpinLeft, kSpinLeft, 30, 30, 0, ""}}, Plain());
  dialogAnswer_ = robot;
  ASSERT_TRUE(main_->OpenFlowFile());
  ASSERT_TRUE(main_->LoadSubProgram(1, "Turn"));
  TfrmProg* sub = ProgPages[1];
  // Moves the save folder away from the Main program's, so the refusal can't depend on the two
  // being the same; the last check shows that the refused Open did not move it either.
  DatPath_ = work_ + "elsewhere/";
  ASSERT_EQ(CurPage, 1);
  ClearBoxes();
  QTest::mouseClick(main_->btnOpen, Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Can't Open MAIN as SUB");
  EXPECT_EQ(Boxes()[0].caption, "Warning");
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONWARNING);
  // The page still holds what LoadSubProgram gave it, so the file was turned down before the old
  // blocks were dropped.
  EXPECT_EQ(Contents(sub), (std::vector<Rec>{{kSpinLeft, kSpinLeft, 30, 30, 0, ""}}));
  EXPECT_EQ(sub->StatusText(2), work_ + "Turn");
  EXPECT_EQ(MainPage()->Blocks[0]->cmt, "Turn");
  EXPECT_EQ(DatPath_, work_ + "elsewhere/");
}

// A command that works on a page or picks one shows it to the user: restored
// when it was minimised, the active page above the others and the current
// one, with the status bar naming it, also once the main window gets the
// activation back after the command's dialog.
TEST_F(PageFileTest, CommandsShowThePageTheyWorkOn) {
  const QString turn = WriteFile("Turn", false, {{kWait, kWait, 1, 0, 0, ""}}, Plain());
  const auto windowEntry = [this](int page) {
    // Entries without data are passed over first: an invalid value converts to 0 and would be
    // taken for the Main page.
    for (QAction* entry : main_->mmWind->actions())
      if (entry->data().isValid() && entry->data().toInt() == page) entry->trigger();
  };
  struct Case {
    const char* name;
    int shown;    // the page the command shows
    int current;  // the page current before, minimised when it is the shown one
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Open into a sub page", 2, 2, [&] { dialogAnswer_ = turn, QTest::mouseClick(main_->btnOpen, Qt::LeftButton); }},
      {"Open into the Main page", 0, 0, [&] { dialogAnswer_ = turn, QTest::mouseClick(main_->btnOpen, Qt::LeftButton); }},
      {"New on a sub page", 2, 2, [&] { QTest::mouseClick(main_->btnNew, Qt::LeftButton); }},
      // The set-up that New on the sub page reset changed the Main program:
      // New on the Main page asks before it discards it.
      {"New on the Main page", 0, 0,
       [&] {
         QueueAnswer(IDYES);
         QTest::mouseClick(main_->btnNew, Qt::LeftButton);
       }},
      {"Window menu entry of a minimised page", 2, 1, [&] { windowEntry(2); }},
      {"Window menu entry of the Main page", 0, 2, [&] { windowEntry(0); }},
      {"C-Code style", 0, 1, [&] { main_->mmCode->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The C-Code case and the commands that close sub pages change the window, so each round first
    // restores the style and the two pages it needs.
    if (!main_->mmQWeave->isChecked()) main_->mmQWeave->trigger();
    for (int p = 1; p <= 2; ++p)
      if (!main_->Page(p)) OpenSub(p);
    main_->mdiArea->setActiveSubWindow(main_->Page(c.current));
    ASSERT_EQ(CurPage, c.current);
    // Minimised after the current page was set, so the command has to restore the page as well as
    // pick it.
    main_->Page(c.shown)->showMinimized();
    // The command's dialog takes the activation away from the main window.
    auto* other = new QWidget(nullptr, Qt::Dialog);
    other->show();
    other->activateWindow();
    Pump();
    c.act();
    // Removing the other window and handing the activation back comes before the checks, because
    // the main window might bring another page to the front at that moment.
    delete other;
    HandBackActivation();

    TfrmProg* page = main_->Page(c.shown);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isMinimized());
    EXPECT_EQ(main_->mdiArea->activeSubWindow(), page);
    // The last window in stacking order is the topmost.
    EXPECT_EQ(main_->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), page);
    EXPECT_EQ(CurPage, c.shown);
    EXPECT_EQ(main_->sBar->Text(1), c.shown ? QStringLiteral("Sub-%1").arg(c.shown) : QStringLiteral("Main"));
  }
}

// A sub-program opened from another folder stays reachable from its call:
// after the Main page is saved and loaded again, and after it is saved there.
TEST_F(PageFileTest, SubProgramInAnotherFolderIsFoundByItsCall) {
  const QString other = dir_->path() + QStringLiteral("other/");
  const QString turn = other + QStringLiteral("Turn.Qwf");
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QFile::rename(WriteFile("Turn", false, {{kSpinLeft, kSpinLeft, 30, 30, 0, ""}}, Plain()), turn));
  TfrmProg* main = MainPage();
  Fill(main, {{kSubCall, kSubCall, 1, 0, 0, "SubFile-01"}});
  OpenSub(1);
  dialogAnswer_ = turn;
  ASSERT_TRUE(main_->OpenFlowFile());
  // The file is outside the program's folder, so the bare name would not find it and the call
  // holds the whole path.
  EXPECT_EQ(main->Blocks[0]->cmt, turn);

  const QString robot = work_ + QStringLiteral("Robot.Qwf");
  ASSERT_TRUE(main->SavePage(robot));
  // Closing the sub page, emptying the Main page and moving the save folder back leave the path in
  // the saved file as the one way to find the sub-program.
  main_->ClosePage(1);
  main->ClearPage();
  DatPath_ = work_;
  ASSERT_TRUE(main->LoadPage(robot));
  ASSERT_EQ(main->Blocks[0]->cmt, turn);
  ASSERT_TRUE(main_->LoadSubProgram(1, main->Blocks[0]->cmt));
  EXPECT_EQ(ProgPages[1]->StatusText(2), turn);
  ASSERT_EQ(ProgPages[1]->BlockCount(), 1);
  EXPECT_EQ(ProgPages[1]->Blocks[0]->sno, kSpinLeft);

  // Saved as another file of that folder: the call follows it there; saved
  // into the program folder: the call holds the name alone.
  CurPage = 1;
  dialogAnswer_ = other + QStringLiteral("Turn2.Qwf");
  ASSERT_TRUE(main_->SaveFlowFile());
  // The folder is still foreign to the Main program, so the call gets a whole path again, now with
  // the new file name.
  EXPECT_EQ(main->Blocks[0]->cmt, other + QStringLiteral("Turn2.Qwf"));
  CurPage = 1;
  dialogAnswer_ = work_ + QStringLiteral("Turn3.Qwf");
  ASSERT_TRUE(main_->SaveFlowFile());
  EXPECT_EQ(main->Blocks[0]->cmt, QStringLiteral("Turn3"));
}

TEST_F(PageFileTest, OpenAsksAboutTheCurrentPage) {
  TfrmProg* main = MainPage();
  Fill(main, {{kWait, kWait, 1, 0, 0, ""}});
  main->SetModified(true);
  dialogAnswer_ = WriteFile("X", true, {}, Plain());
  QueueAnswer(IDNO);
  main_->mmOpenClick();
  // The question about unsaved edits comes before the dialog, so after No the dialog was never
  // shown.
  EXPECT_TRUE(dialogs_.empty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "M43");
  EXPECT_EQ(main->BlockCount(), 1);
}

// ------------------------------------------------------------------ sub-programs

TEST_F(PageFileTest, SubNumberForFileRefusesWhenEveryNumberIsTaken) {
  TfrmProg* main = MainPage();
  // Uses up each plain sub page number with a call of its own file name.
  for (int k = 1; k <= kLastPlainSubPage; ++k) Fill(main, {{kSubCall, kSubCall, k, 0, 0, QString("F%1").arg(k)}});
  // A call with number 0 and no name must neither match a file nor count as a number in use.
  Fill(main, {{kSubCall, kSubCall, 0, 0, 0, ""}});
  // A file that a call already names gets that call's number, even when no number is free.
  EXPECT_EQ(main_->SubNumberForFile("F12"), 12);
  EXPECT_TRUE(Boxes().empty());
  // 0 means that no number could be given, and the user is warned.
  EXPECT_EQ(main_->SubNumberForFile("New"), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "M44");
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONWARNING);
  // The search goes by cno, so changing that field is enough to stop the block counting as a call;
  // 4 is then the only free number.
  main->Blocks[3]->cno = kWait;  // the call of F4 goes
  EXPECT_EQ(main_->SubNumberForFile("New"), 4);
}

TEST_F(PageFileTest, LoadSubProgramFindsTheFileInTheProgramFolderAndKeepsEdits) {
  WriteFile("Turn", false, {{kSpinRight, kSpinRight, 40, 40, 0, ""}}, Plain());
  // A call written on Windows: only the name counts.
  ASSERT_TRUE(main_->LoadSubProgram(3, "C:\\Users\\pupil\\Q-Weave\\Turn"));
  TfrmProg* sub = ProgPages[3];
  ASSERT_EQ(sub->BlockCount(), 1);
  EXPECT_EQ(sub->StatusText(2), work_ + "Turn");
  // Nothing outside the program folder is reached through a call.
  WriteFileBytes(dir_->path() + "Outside.Qwf", ReadFileBytes(work_ + "Turn.Qwf"));
  EXPECT_FALSE(main_->LoadSubProgram(3, "../Outside"));
  // The path part was cut from the name: the file looked for is Outside.Qwf in the program folder,
  // which does not exist.
  EXPECT_EQ(sub->StatusText(2), "Can't Open ... " + work_ + "Outside.Qwf");

  ASSERT_TRUE(main_->LoadSubProgram(3, "Turn"));
  // Adds a second block, so the count tells the edited page (2) from the one freshly loaded (1).
  Fill(sub, {{kWait, kWait, 9, 0, 0, "mine"}});
  sub->SetModified(true);
  ClearBoxes();
  QueueAnswer(IDNO);
  // A refused reload reports failure, so a caller can't take the edited page for the file it asked
  // for.
  EXPECT_FALSE(main_->LoadSubProgram(3, "Turn"));
  EXPECT_EQ(sub->BlockCount(), 2);
  EXPECT_TRUE(sub->Modified);
  ASSERT_EQ(Boxes().size(), 1u);
  QueueAnswer(IDYES);
  EXPECT_TRUE(main_->LoadSubProgram(3, "Turn"));
  EXPECT_EQ(sub->BlockCount(), 1);
}

// A bare call name means a file of the Main program's folder, wherever the
// last page was saved or opened: its page loads that file, and a file of the
// same name elsewhere is another sub-program.
TEST_F(PageFileTest, BareCallNamesAreTakenInTheMainProgramsFolder) {
  const QString robot = WriteFile("Robot", true, {{kSubCall, kSubCall, 1, 0, 0, "Turn"}}, Plain());
  WriteFile("Turn", false, {{kSpinRight, kSpinRight, 40, 40, 0, ""}}, Plain());
  const QString elsewhere = work_ + "B/";
  // This Turn holds a wait block, the other a spin block, so the contents show which of the two
  // was loaded.
  WriteFile("B/Turn", false, {{kWait, kWait, 7, 0, 0, ""}}, Plain());
  dialogAnswer_ = robot;
  ASSERT_TRUE(main_->OpenFlowFile());
  DatPath_ = elsewhere;  // a sub page was saved there last

  ASSERT_TRUE(main_->LoadSubProgram(1, "Turn"));
  EXPECT_EQ(ProgPages[1]->StatusText(2), work_ + "Turn");
  EXPECT_EQ(Contents(ProgPages[1]), (std::vector<Rec>{{kSpinRight, kSpinRight, 40, 40, 0, ""}}));
  CurPage = 0;
  // The same name in another folder is another sub-program and gets the next free number; the file
  // beside the Main program matches the bare call and keeps 1.
  EXPECT_EQ(main_->SubNumberForFile(elsewhere + "Turn.Qwf"), 2);
  EXPECT_EQ(main_->SubNumberForFile(work_ + "Turn.Qwf"), 1);
}

// ------------------------------------------------------------------ folders, command line

TEST_F(PageFileTest, SaveFolderCommands) {
  const QString install = ProgramDir() + NativePath(CommonText::UserDir[ProductNo]);
  DefPath_ = work_;
  DatPath_ = work_ + "elsewhere/";
  // The signal is raised by hand, since the menu brings its entries up to date when it is about to
  // open.
  main_->mmSaveFolder->aboutToShow();
  EXPECT_TRUE(main_->mmInitDefPath->isVisible());
  EXPECT_EQ(main_->mmInitDefPath->text(), "M20 >> " + install);
  // Sends the save folder back to the default one; the default itself is unchanged.
  main_->mmSetDefPath->trigger();
  EXPECT_EQ(DatPath_, work_);
  EXPECT_EQ(main_->pnlUserPath->text(), work_);
  // Resets the default folder to the installed one and moves the save folder with it. The entry
  // then has nothing left to do, so it is hidden the next time the menu opens.
  main_->mmInitDefPath->trigger();
  EXPECT_EQ(DefPath_, install);
  EXPECT_EQ(DatPath_, install);
  main_->mmSaveFolder->aboutToShow();
  EXPECT_FALSE(main_->mmInitDefPath->isVisible());

  DatPath_ = work_;
  QueueAnswer(IDYES);
  // Works the other way round: after a Yes, the folder shown in the panel becomes the default.
  QTest::mouseDClick(main_->pnlUserPath, Qt::LeftButton);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "M46 : M14\r\n" + work_);
  EXPECT_EQ(Boxes()[0].caption, "M45");
  EXPECT_EQ(Boxes()[0].flags, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(DefPath_, work_);
  // The menu text changes at once, without the menu being opened again.
  EXPECT_EQ(main_->mmSetDefPath->text(), "M19 >> " + work_);
}

TEST_F(PageFileTest, CommandLineFileLoadsIntoTheMainPage) {
  const QString path = WriteFile("Start", true, kSample, Plain());
  // Starts in another folder, so the checks below show that loading moved both the save folder and
  // the current directory.
  DatPath_ = dir_->path();
  main_->LoadCommandLineFile(path);
  EXPECT_EQ(Contents(MainPage()), std::vector<Rec>(kSample));
  EXPECT_FALSE(MainPage()->Modified);
  EXPECT_EQ(CurPage, 0);
  EXPECT_EQ(DatPath_, work_);
  EXPECT_EQ(QDir::currentPath() + "/", work_);
}

TEST_F(PageFileTest, FileMenuIsEnabled) {
  for (QAction* a : {main_->mmNew, main_->mmOpen, main_->mmSave, main_->mmSetDefPath, main_->mmInitDefPath})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(main_->btnNew->isEnabled());
  EXPECT_TRUE(main_->btnOpen->isEnabled());
  // The first filter lists three spellings of the extension, because file names may be matched by
  // case.
  EXPECT_EQ(main_->FileFilter().section(";;", 0, 0), "Q-Weave (*.Qwf *.qwf *.QWF)");
}

}  // namespace
