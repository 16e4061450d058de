// The main window with its settings file and message lists: start-up reads
// both, shut-down writes the settings, the language editor applies its edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "editor/AppForms.h"
#include "editor/V_Language.h"
#include "core/FlowFile.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "core/ComSettings.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestEnv.h"

namespace {

class MainSettingsTest : public ::testing::Test {
 protected:
  TestProgramDir dir;
  TfrmMain* main = nullptr;
  std::vector<MessageBoxCall> boxes;
  QString savedTable[2][kMsgCount];

  void SetUp() override {
    ResetGlobals();
    for (int l = 0; l < 2; ++l)
      for (int n = 0; n < kMsgCount; ++n) savedTable[l][n] = MsgTbl[l][n];
    SetMessageBoxHandler([this](const MessageBoxCall& call) {
      boxes.push_back(call);
      return (call.flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
    });
  }
  void TearDown() override {
    DeleteForms();
    delete main;
    SetMessageBoxHandler(nullptr);
    SetModalHandler(nullptr);
    SetFileDialogHandler(nullptr);
    for (int l = 0; l < 2; ++l)
      for (int n = 0; n < kMsgCount; ++n) MsgTbl[l][n] = savedTable[l][n];
  }
  // Starts the program with its settings file holding `ini` and with the
  // file `startFile` named on the command line.
  void Start(const QByteArray& ini, const QString& startFile = QString()) {
    if (!ini.isEmpty()) {
      ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), ini));
    }
    main = new TfrmMain;
    main->StartFile = startFile;
    main->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    main->FormActivate();
  }
  // The settings file's text: UTF-8 after its BOM.
  QString Ini() const {
    const QByteArray bytes = ReadFileBytes(ProgramIniPath());
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
  }
};

TEST_F(MainSettingsTest, StartReadsSettingsAndBothLists) {
  Start("[LANGUAGE]\r\nLANG_NO_=1\r\n[PRJ]\r\nDefPath_=/robots/\r\nBuildJob=2\r\n");
  EXPECT_EQ(LangNo, 1);
  EXPECT_TRUE(main->mmEng->isChecked());
  EXPECT_EQ(DefPath_, "/robots/");
  EXPECT_EQ(BuildJob, 2);
  EXPECT_EQ(MsgTbl[0][1], QString::fromUtf8("ファイル(&F)"));
  EXPECT_EQ(MsgTbl[1][1], "&File");
  EXPECT_EQ(main->mmFile->title(), "&File");
  EXPECT_EQ(main->btnBuild->text(), "Build");
  EXPECT_EQ(main->mmSetDefPath->text(), "Back to the default folder >> /robots/");
  EXPECT_FALSE(main->mmLangEdit->isVisible());
}

// A file named at start opens in the style of its kind, whatever style the
// settings name: a flow file with its blocks and its set-up, a C file as text.
TEST_F(MainSettingsTest, FileNamedAtStartOpensInItsOwnStyle) {
  const QString flow = dir.file("Robot.Qwf");
  QByteArray bytes = "Title:Main - [ Robot ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]\r\n";
  for (int k = 1; k <= kConnCount; ++k) bytes += QString::asprintf("CN%02d:N%d\r\n", k, k).toLatin1();
  bytes += FlowRecordLine(0, kSetup, 8, 101111, 110000, 4, "");
  bytes += FlowRecordLine(1, kWait, kWait, 500, 0, 0, "");
  ASSERT_TRUE(WriteFileBytes(flow, bytes));
  const QString code = dir.file("Line.c");
  ASSERT_TRUE(WriteFileBytes(code, "// SetupVal:000111-110020-001001,cmt:\r\n// CN01:Ball\r\n#include \"V_Main.h\"\r\n"
                                   "void user_main(void)\r\n"));
  struct Case {
    const char* name;
    const char* savedStyle;
    QString file;
    bool flowStyle;
    int setupVal1;
  };
  const Case cases[] = {
      {"a flow file in the C-Code style", "1", flow, true, 101111},
      {"a C file in the flow style", "0", code, false, 111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("[LANGUAGE]\r\nLANG_NO_=0\r\n[PRJ]\r\nSetupDef=1\r\nEdtStyle=" + QByteArray(c.savedStyle) + "\r\n", c.file);
    TfrmProg* page = ProgPages[0];
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main->mmQWeave->isChecked(), c.flowStyle);
    EXPECT_EQ(EdtStyle, !c.flowStyle);
    EXPECT_EQ(page->StatusText(2), c.file);
    EXPECT_FALSE(page->Modified);
    EXPECT_EQ(SetupRec.val1, c.setupVal1);
    if (c.flowStyle) {
      ASSERT_EQ(page->Doc.Count(), 1);
      EXPECT_EQ(page->Doc.Blocks()[0]->val1, 500);
      EXPECT_EQ(SetupRec.val3, 4);
    } else {
      EXPECT_EQ(page->memoCode->toPlainText(), FromAnsi(ReadFileBytes(code)).replace("\r\n", "\n"));
      EXPECT_EQ(ConnName[0], "Ball");
    }
    DeleteForms();
    delete main;
    main = nullptr;
  }
}

// The message-list editor is made on first use and does not empty its form
// variable when it goes: DeleteForms must take it, so that a later use makes
// a new one instead of showing a deleted window.
TEST_F(MainSettingsTest, DeleteFormsTakesTheEditorMadeOnFirstUse) {
  Start("[LANGUAGE]\r\nLANG_NO_=1\r\n");
  main->mmLangEdit->setVisible(true);
  SetModalHandler([](QWidget*) { return 0; });
  main->mmLangEdit->trigger();
  ASSERT_NE(frmLanguage, nullptr);
  const QPointer<QWidget> editor = frmLanguage;
  DeleteForms();
  EXPECT_TRUE(editor.isNull());
  EXPECT_EQ(frmLanguage, nullptr);
  EXPECT_TRUE(main->isVisible());  // the main window stays

  int shown = 0;
  SetModalHandler([&shown](QWidget* form) {
    EXPECT_NE(qobject_cast<TfrmLanguage*>(form), nullptr);
    ++shown;
    return 0;
  });
  main->mmLangEdit->trigger();
  EXPECT_EQ(shown, 1);
}

// Pictures named in the settings file whose headers claim 65000 x 65000 count
// as missing: the edition's wallpaper, the design product picture, no logo.
TEST_F(MainSettingsTest, PicturesLargerThanAnyScreenCountAsMissing) {
  const QString huge = dir.file("huge.jpg");
  ASSERT_TRUE(WriteFileBytes(huge, JpegClaiming(65000, 65000)));
  const QByteArray name = huge.toUtf8();
  Start("[LANGUAGE]\r\nLANG_NO_=0\r\n[FRM]\r\nWPAPER=" + name + "\r\nPRODUCT=" + name + "\r\nLOGOIMG=" + name +
        "\r\n");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(WallpaperImage, "HX9P_Wallpaper.jpg");  // as for a missing file
  EXPECT_NE(main->imgProduct->pixmap().size(), QSize(65000, 65000));
  EXPECT_TRUE(main->imgLogo->pixmap().isNull());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainSettingsTest, MissingListsLeaveTheTableEmptyButTheMenusUsable) {
  QFile::remove(dir.file("Japanese.Txt"));
  QFile::remove(dir.file("English.Txt"));
  Start("[LANGUAGE]\r\nLANG_NO_=0\r\nLANG_0__=/elsewhere/Japanese.Txt\r\n");
  for (int l = 0; l < 2; ++l)
    for (const QString& t : MsgTbl[l]) EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(main->mmFile->title(), "&File");
  EXPECT_EQ(main->mmQuit->text(), "E&xit");
  EXPECT_EQ(main->btnNew->text(), "New");
  EXPECT_TRUE(boxes.empty());

  main->close();
  EXPECT_TRUE(Ini().contains("LANG_0__=" + dir.file("Japanese.Txt") + "\r\n"));
  EXPECT_TRUE(Ini().contains("LANG_1__=" + dir.file("English.Txt") + "\r\n"));
}

TEST_F(MainSettingsTest, CloseWritesTheSettingsAndReportsInTheStatusBar) {
  Start("; kept\r\n[LANGUAGE]\r\nLANG_NO_=0\r\n");
  FuncPnl = 4;
  main->close();
  const QString ini = Ini();
  EXPECT_TRUE(ini.startsWith("; kept\r\n[LANGUAGE]\r\nLANG_NO_=0\r\nLANG_0__="));
  EXPECT_TRUE(ini.contains("[FRM]\r\nFuncPnl=4\r\n"));
  EXPECT_EQ(main->sBar->Text(0), ComSet.PortName + ":OK");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainSettingsTest, UnwritableSettingsAtCloseAreToldInABox) {
  Start("[LANGUAGE]\r\nLANG_NO_=0\r\n");
  // The settings path turns into a folder: nothing can be saved there.
  ASSERT_TRUE(QFile::remove(ProgramIniPath()));
  ASSERT_TRUE(QDir().mkpath(ProgramIniPath()));
  main->close();
  EXPECT_EQ(main->sBar->Text(0), "Ini:NG");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_TRUE(boxes[0].text.contains(ProgramIniPath()));
  EXPECT_EQ(boxes[0].caption, MsgTbl[0][44]);
}

TEST_F(MainSettingsTest, LanguageEditorAppliesItsEditsToTheWindow) {
  Start("[LANGUAGE]\r\nLANG_NO_=1\r\n");
  main->mmLangEdit->setVisible(true);  // as the serial dialog's expert mode does
  SetModalHandler([](QWidget* form) {
    auto* editor = qobject_cast<TfrmLanguage*>(form);
    EXPECT_NE(editor, nullptr);
    if (!editor) return 0;
    editor->SetCell(2, 1, "&Files");
    editor->mmQuitClick();
    return editor->result();
  });
  main->mmLangEdit->trigger();
  EXPECT_EQ(MsgTbl[1][1], "&Files");
  EXPECT_EQ(main->mmFile->title(), "&Files");
  EXPECT_FALSE(main->mmLangEdit->isVisible());
}

}  // namespace
