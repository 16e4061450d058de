// The build dialog and the main window's build commands, run offscreen with
// the installation's stand-in build scripts.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <tuple>

#include "core/SetupCodec.h"
#include "blocks/V_Build.h"
#include "blocks/V_Setup.h"
#include "blocks/V_SubProg.h"
#include "blocks/V_Variable.h"
#include "core/DefaultSetup.h"
#include "editor/BlockButton.h"
#include "core/FileNames.h"
#include "core/FlowFile.h"
#include "core/Settings.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/HostBuild.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SimBoard.h"

namespace {

class BuildTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Texts the tests tell apart, whether or not the message lists were read.
    const std::pair<int, const char*> texts[] = {{53, "Start Build"}, {54, "Cancel"}, {55, "Close"},
                                                 {57, "No build folder"}, {58, "Done"}, {59, "Failed"}};
    for (const auto& [n, text] : texts)
      if (Msg(n).isEmpty()) MsgTbl[0][n] = MsgTbl[1][n] = QString::fromLatin1(text);
    Mcu2620 = 1;
    BuildJob = 0;
    // The board has its LCD: the programs below show lines on it.
    SetupFlags.useLcd = true;
    EncodeSetupVal();
    buildDir_ = dir_->path() + "Build/Build_V190617/";
    BatFile_ = buildDir_ + "BuildPath.Bat";
    DatPath_ = dir_->path() + "User_HX9P/";
    QDir().mkpath(DatPath_);
    QDir::setCurrent(dir_->path());
    ASSERT_NE(frmBuild, nullptr);
  }

  void TearDown() override {
    SetModalHandler(nullptr);
    MainWindowTest::TearDown();
  }

  QWEAVE* Add(TfrmProg* page, int sno, int cno, int val1 = 0, int val2 = 0, int val3 = 0,
              const QString& cmt = QString()) {
    page->CreateBlock(page->BlockCount(), sno, cno);
    QWEAVE* b = page->Blocks[page->BlockCount() - 1];
    b->cno = cno;
    b->val1 = val1;
    b->val2 = val2;
    b->val3 = val3;
    b->cmt = cmt;
    return b;
  }

  // A Main page saved as `name` in the program folder, not modified.
  TfrmProg* SavedMain(const QString& name, const std::function<void(TfrmProg*)>& fill) {
    TfrmProg* main = MainPage();
    fill(main);
    EXPECT_TRUE(main->SavePage(DatPath_ + name));
    main->SetModified(false);
    return main;
  }

  // Runs Build; inside the dialog `inDialog` acts and the dialog's result is
  // what ShowModal returns. Returns how often the dialog was shown.
  int Build(const std::function<void(TfrmBuild*)>& inDialog) {
    int shown = 0;
    SetModalHandler([&](QWidget* form) -> int {
      ++shown;
      auto* dialog = static_cast<TfrmBuild*>(form);
      inDialog(dialog);
      return dialog->result();
    });
    main_->mmBuildClick();
    SetModalHandler(nullptr);
    return shown;
  }

  static void ClickOk(TfrmBuild* d) { QTest::mouseClick(d->btnOk, Qt::LeftButton); }

  // A sub-program file saved from page `page` with the set-up in force; the
  // Main page is current again afterwards.
  void SavedSub(int page, const QString& name, const std::function<void(TfrmProg*)>& fill) {
    main_->OpenPage(page);
    fill(ProgPages[page]);
    EXPECT_TRUE(ProgPages[page]->SavePage(DatPath_ + name));
    main_->ClosePage(page);
    main_->ShowPage(MainPage());
  }

  // Runs the set-up dialog from the main window's set-up button; `act` works
  // the dialog and ends it. The question before a default set-up is answered
  // Yes.
  void SetUpDialog(const std::function<void(TfrmSetup*)>& act) {
    SetModalHandler([&](QWidget* form) -> int {
      if (form == frmMsgBox) {
        QTest::mouseClick(frmMsgBox->btnOk, Qt::LeftButton);
        return frmMsgBox->result();
      }
      act(frmSetup);
      return frmSetup->result();
    });
    main_->btnSetupClick();
    SetModalHandler(nullptr);
  }
  // A choice of connector i's menu in the set-up dialog.
  static void Choose(TfrmSetup* d, int i, QAction* item) {
    QTest::mouseRelease(d->pnlCN[i], Qt::LeftButton);
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->objectName().toStdString();
    item->trigger();
    d->ppCnMenu->hide();
  }
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  static void Ok(TfrmSetup* d) { QTest::mouseClick(d->btnOk, Qt::LeftButton); }
  static void Cancel(TfrmSetup* d) { QTest::mouseClick(d->btnCancel, Qt::LeftButton); }

  // An empty Main page, no sub page open, the board in its default set-up
  // with its LCD.
  void StartAgain() {
    main_->ShowPage(MainPage());
    main_->ResetPages();
    ResetBoardSetup(BoardSetup, ProductNo);
    SetupFlags.useLcd = true;
    EncodeSetupVal();
  }

  // A program the user left as `prepare` leaves it, built twice without a
  // change: both builds write the same V_Type.h and User.c, the two describe
  // the same board, and the set-up in force is the same after the builds.
  struct OneSetUp {
    const char* name;
    std::function<void()> prepare;
    QStringList defines;  // lines V_Type.h holds
    QStringList code;     // texts User.c holds
    QStringList absent;   // lines V_Type.h does not hold
  };
  void ExpectOneSetUp(const OneSetUp& c) {
    SCOPED_TRACE(c.name);
    StartAgain();
    c.prepare();
    const TBoardSetup before = BoardSetup;
    QByteArray typeH, userC;
    for (int build = 1; build <= 2; ++build) {
      ClearBoxes();
      Build([](TfrmBuild* d) { ClickOk(d); });
      EXPECT_TRUE(BoxShown("Complete!")) << build << BoxText(Msg(44)).toStdString();
      const QByteArray t = ReadFileBytes(buildDir_ + "V_Type.h");
      const QByteArray u = ReadFileBytes(buildDir_ + "User.c");
      const QStringList missing = MissingDefines(u, t);
      EXPECT_TRUE(missing.isEmpty()) << build << ": " << missing.join(", ").toStdString();
      EXPECT_TRUE(BoardSetup == before) << build << " set-up record " << SetupRec.val1 << "-" << SetupRec.val2 << "-"
                                        << SetupRec.val3 << "," << SetupRec.cmt.toStdString();
      // The Main program's file holds the set-up it was built with.
      FlowFileData saved;
      ASSERT_EQ(ReadFlowFile(MainPage()->Doc.Path, saved), FlowReadResult::Ok) << build;
      const auto record = std::find_if(saved.records.begin(), saved.records.end(),
                                       [](const FlowRecord& r) { return r.isSetup(); });
      ASSERT_NE(record, saved.records.end()) << build;
      EXPECT_EQ(std::tie(record->val1, record->val2, record->val3, record->cmt),
                std::tie(SetupRec.val1, SetupRec.val2, SetupRec.val3, SetupRec.cmt))
          << build;
      if (build == 1) {
        typeH = t;
        userC = u;
      } else {
        EXPECT_EQ(t, typeH);
        EXPECT_EQ(u, userC);
      }
    }
    for (const QString& line : c.defines) EXPECT_TRUE(typeH.contains(ToAnsi(line + "\r\n"))) << line.toStdString();
    for (const QString& line : c.absent) EXPECT_FALSE(typeH.contains(ToAnsi(line + "\r\n"))) << line.toStdString();
    for (const QString& text : c.code) EXPECT_TRUE(FromAnsi(userC).contains(text)) << text.toStdString();
  }

  bool BoxShown(const QString& caption) const {
    for (const auto& b : Boxes())
      if (b.caption == caption) return true;
    return false;
  }
  QString BoxText(const QString& caption) const {
    for (const auto& b : Boxes())
      if (b.caption == caption) return b.text;
    return {};
  }

  QString buildDir_;
  // A good build with its download box ticked goes on to the download, which
  // searches the ports: here there are none.
  ScopedPortMap noPorts_{QMap<QString, QString>{}};
};

void SimpleProgram(TfrmProg* page) {
  // The blocks of a small program: a loop with a motor, a wait and the LCD.
  page->CreateBlock(0, kFor);
  page->Blocks[0]->cno = 5;
  page->Blocks[0]->val1 = 3;
  page->CreateBlock(1, kMotorFwd);
  page->Blocks[1]->cno = kMotorFwd;
  page->Blocks[1]->val1 = 50;
  page->Blocks[1]->val2 = 50;
  page->CreateBlock(2, kWait);
  page->Blocks[2]->cno = kWait;
  page->Blocks[2]->val1 = 500;
  page->CreateBlock(3, kEnd, kEndOfFor);
  page->CreateBlock(4, kLcd);
  page->Blocks[4]->cno = kLcd;
  page->Blocks[4]->cmt = QStringLiteral("ソ\"\\");
}

TEST_F(BuildTest, GoodBuildWithDownloadClosesAtOnceAndCopiesTheHex) {
  SavedMain("Robot.Qwf", SimpleProgram);
  const QByteArray path = qgetenv("PATH");
  bool resultViewShown = true;
  const int shown = Build([&](TfrmBuild* d) {
    EXPECT_EQ(d->sBar->Text(0), QStringLiteral("18F2620"));
    EXPECT_EQ(d->sBar->Text(1), buildDir_);
    EXPECT_TRUE(d->ckDownLoad->isChecked());
    EXPECT_FALSE(d->ckDownLoad->isEnabled());
    ClickOk(d);
    resultViewShown = d->memoErr->isVisible();
    EXPECT_EQ(d->HexReady, 1);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(resultViewShown);
  EXPECT_TRUE(BoxShown("Complete!"));
  EXPECT_TRUE(BoxShown("Comport Search"));  // the download looked for the board
  EXPECT_EQ(frmBuild->HexReady, 0);  // reset once the dialog closed with 1

  std::map<unsigned, unsigned char> image;
  QString error;
  EXPECT_TRUE(ParseIntelHex(ReadFileBytes(buildDir_ + "User.Hex"), &image, &error)) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(DatPath_ + "Robot.Hex"), ReadFileBytes(buildDir_ + "User.Hex"));
  EXPECT_EQ(ReadFileBytes(DatPath_ + "Robot.c"), ReadFileBytes(buildDir_ + "User.c"));
  EXPECT_TRUE(ReadFileBytes(buildDir_ + "User.c").contains("lcd_putX(1, (ROMC *)\"\x83\x5C\x5C\\\"\\\\\");"));
  EXPECT_TRUE(HexImage(image).contains(QByteArray("\x83\x5C\"\\", 4) + QByteArray(1, '\0')));
  EXPECT_EQ(main_->dlgSaveFileName, DatPath_ + "Robot.Qwf");

  // The program's own environment and folder are as before.
  EXPECT_EQ(qgetenv("PATH"), path);
  EXPECT_EQ(QDir(QDir::currentPath()), QDir(DatPath_));
}

TEST_F(BuildTest, FailedBuildShowsTheErrorListAndItsLine) {
  SavedMain("Broken.Qwf", [](TfrmProg* page) {
    page->CreateBlock(0, kCode);
    page->Blocks[0]->cno = 33;
    page->Blocks[0]->cmt = QStringLiteral("no_such_function();");
  });
  WriteFileBytes(DatPath_ + "Broken.Hex", "older");
  int result = -1;
  Build([&](TfrmBuild* d) {
    ClickOk(d);
    EXPECT_EQ(d->HexReady, 0);
    EXPECT_FALSE(d->ckDownLoad->isChecked());
    EXPECT_TRUE(d->memoErr->isVisible());
    EXPECT_EQ(d->btnCancel->text(), Msg(54));

    // A click on the compiler's error line shows its number less one.
    QTextCursor cursor(d->memoErr->document());
    const QTextBlock line = d->memoErr->document()->find(QStringLiteral("Error:")).block();
    ASSERT_TRUE(line.isValid()) << d->memoErr->toPlainText().toStdString();
    const QString text = line.text();
    const int at = text.indexOf("User.c:") + 7;
    const int number = text.mid(at, text.indexOf(':', at) - at).toInt();
    cursor.setPosition(line.position() + 3);
    d->memoErr->setTextCursor(cursor);
    QTest::mouseClick(d->memoErr->viewport(), Qt::LeftButton, {}, d->memoErr->cursorRect().center());
    EXPECT_EQ(d->sBar->Text(1), QString::number(number - 1));
    EXPECT_EQ(d->sBar->Text(0), QString::asprintf("%6d:%3d", line.blockNumber() + 1, 4));
    EXPECT_TRUE(d->memoBuild->toPlainText().contains(
        QString::asprintf("%03d|  no_such_function();", number)));

    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    result = d->result();
  });
  EXPECT_TRUE(BoxShown("Warning!"));
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(QFile::exists(buildDir_ + "User.Hex"));
  EXPECT_EQ(ReadFileBytes(DatPath_ + "Broken.Hex"), QByteArray("older"));
}

// The two boxes, once PwrOn Run is shown, take the room their captions need
// and leave the buttons, the file name and the progress bar clear, in either
// language.
TEST_F(BuildTest, TopPanelControlsDoNotOverlap) {
  SavedMain("Robot.Qwf", SimpleProgram);
  for (const int lang : {0, 1}) {
    LangNo = lang;
    Build([&](TfrmBuild* d) {
      QTest::mouseDClick(d->sBar, Qt::LeftButton);
      ASSERT_TRUE(d->ckPwrOnRun->isVisible()) << lang;
      d->prgBar->show();  // as during a build
      const std::pair<const QWidget*, const char*> boxes[] = {{d->ckPwrOnRun, "PwrOn Run"},
                                                              {d->ckDownLoad, "DownLoad"}};
      const std::pair<const QWidget*, const char*> others[] = {
          {d->btnOk, "OK"}, {d->btnCancel, "Cancel"}, {d->pnlQwfFname, "file name"}, {d->prgBar, "progress"}};
      for (const auto& [box, name] : boxes) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << name << " " << lang;
        EXPECT_GE(box->height(), box->sizeHint().height()) << name << " " << lang;
        EXPECT_TRUE(d->pnlTop->rect().contains(box->geometry())) << name << " " << lang;
        for (const auto& [other, otherName] : others)
          EXPECT_FALSE(box->geometry().intersects(other->geometry())) << name << " / " << otherName << " " << lang;
      }
      EXPECT_FALSE(d->ckPwrOnRun->geometry().intersects(d->ckDownLoad->geometry())) << lang;
      QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
  }
}

TEST_F(BuildTest, Mcu2520RunsItsOwnScript) {
  Mcu2620 = 0;
  SavedMain("Robot.Qwf", SimpleProgram);
  Build([](TfrmBuild* d) {
    EXPECT_EQ(d->sBar->Text(0), QStringLiteral("18F2520"));
    ClickOk(d);
    EXPECT_EQ(d->BatName, QStringLiteral("cl2520.Bat"));
  });
  EXPECT_TRUE(ReadFileBytes(buildDir_ + "err.txt").startsWith("Host build for PIC18F2520"));
  EXPECT_TRUE(ReadFileBytes(buildDir_ + "V_Type.h").startsWith("#define MCU_2520\r\n#define HX9P\r\n"));
}

TEST_F(BuildTest, GoodBuildWithoutDownloadAndAfterAFailure) {
  SavedMain("Robot.Qwf", SimpleProgram);
  int result = -1;
  Build([&](TfrmBuild* d) {
    // The DownLoad box is reached by a double click on the status bar.
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    EXPECT_TRUE(d->ckDownLoad->isEnabled());
    EXPECT_FALSE(d->ckPwrOnRun->isHidden());
    d->ckPwrOnRun->setChecked(true);
    d->ckDownLoad->setChecked(false);
    ClickOk(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->btnCancel->text(), Msg(55));
    EXPECT_TRUE(ReadFileBytes(buildDir_ + "V_Type.h").contains("#define PWRON_RUN\r\n"));
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    result = d->result();
  });
  EXPECT_EQ(result, mrOk);
  frmBuild->ckPwrOnRun->setChecked(false);

  // A failure unticks DownLoad, so the good build after it stays open.
  QFile::rename(buildDir_ + "HostBuild.sh", buildDir_ + "HostBuild.off");
  Build([&](TfrmBuild* d) {
    EXPECT_TRUE(d->ckDownLoad->isChecked());  // ticked again at every show
    ClickOk(d);
    EXPECT_FALSE(d->ckDownLoad->isChecked());
    QFile::rename(buildDir_ + "HostBuild.off", buildDir_ + "HostBuild.sh");
    ClickOk(d);
    EXPECT_EQ(d->HexReady, 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->btnCancel->text(), Msg(55));
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
}

TEST_F(BuildTest, StatusBarDoubleClicksSwitchTheErrorPane) {
  SavedMain("Broken.Qwf", [](TfrmProg* page) {
    page->CreateBlock(0, kCode);
    page->Blocks[0]->cno = 33;
    page->Blocks[0]->cmt = QStringLiteral("oops");
  });
  Build([&](TfrmBuild* d) {
    QTest::mouseDClick(d->sBar, Qt::LeftButton);  // before the build: nothing to switch
    ClickOk(d);
    const QString errors = d->memoErr->toPlainText();
    EXPECT_TRUE(errors.contains("Error:"));
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    const QString defines = FromAnsi(ReadFileBytes(buildDir_ + "V_Type.h")).replace("\r\n", "\n");
    EXPECT_TRUE(defines.startsWith("#define MCU_2620\n#define HX9P\n"));
    EXPECT_EQ(d->memoErr->toPlainText().trimmed(), defines.trimmed());
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    EXPECT_EQ(d->memoErr->toPlainText(), errors);
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
}

TEST_F(BuildTest, BuildOutputIsReadAsUtf8OrAsCp932) {
  // A Linux toolchain writes paths in UTF-8, a Windows one in CP932; the
  // error pane shows either as the text it is.
  const QString line = QString::fromUtf8("/home/ユーザー/表示ソ/User.c:3:Error: [1000] 未定義");
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"UTF-8", line.toUtf8()},
      {"CP932", ToAnsi(line)},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + line.toUtf8()},
  };
  SavedMain("Robot.Qwf", SimpleProgram);
  for (const auto& c : cases) {
    // A build script that prints the bytes and fails.
    QString script = QStringLiteral("printf '");
    for (const char byte : c.bytes) script += QString::asprintf("\\%03o", static_cast<unsigned char>(byte));
    WriteFileBytes(buildDir_ + "cl2620.Bat", (script + QStringLiteral("\\n'\nexit 1\n")).toLatin1());
    Build([&](TfrmBuild* d) {
      ClickOk(d);
      EXPECT_EQ(d->memoErr->toPlainText().trimmed().toStdString(), line.toStdString()) << c.name;
      QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
  }
}

TEST_F(BuildTest, EmptyPageBuildsNothing) {
  MainPage()->SetModified(true);
  EXPECT_EQ(Build([](TfrmBuild*) {}), 0);
  EXPECT_TRUE(MainPage()->Modified);
}

TEST_F(BuildTest, PathEntryOfTheBuildFolderReachesOnlyTheBuild) {
  // A build script that shows its PATH and makes a HEX file.
  WriteFileBytes(buildDir_ + "cl2620.Bat", "echo \"PATH=$PATH\"\nprintf ':00000001FF\\r\\n' > User.Hex\n");
  const QString tools = "/opt/board-tools/" + QString(120, 'x') + "/bin:";
  SavedMain("Robot.Qwf", SimpleProgram);
  const QByteArray path = qgetenv("PATH");

  struct Case {
    QByteArray batFile;
    QString expectedPath;
  };
  const Case cases[] = {
      {("PATH=" + tools + "\r\nrem more\r\n").toLatin1(), tools + QString::fromLocal8Bit(path)},
      {("PATH=" + tools).toLatin1(), tools + QString::fromLocal8Bit(path)},  // no line end
      {"rem PATH=/elsewhere:\r\n", QString::fromLocal8Bit(path)},
      {"", QString::fromLocal8Bit(path)},
  };
  for (const Case& c : cases) {
    WriteFileBytes(buildDir_ + "BuildPath.Bat", c.batFile);
    Build([](TfrmBuild* d) { ClickOk(d); });
    EXPECT_EQ(QString::fromLocal8Bit(ReadFileBytes(buildDir_ + "err.txt")).trimmed(), "PATH=" + c.expectedPath)
        << c.batFile.toStdString();
    EXPECT_EQ(qgetenv("PATH"), path);
  }
  QFile::remove(buildDir_ + "BuildPath.Bat");
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_EQ(QString::fromLocal8Bit(ReadFileBytes(buildDir_ + "err.txt")).trimmed(),
            "PATH=" + QString::fromLocal8Bit(path));
  EXPECT_EQ(QDir(QDir::currentPath()), QDir(DatPath_));
}

TEST_F(BuildTest, StaleOrMissingInputFailsTheBuild) {
  SavedMain("Robot.Qwf", SimpleProgram);
  WriteFileBytes(buildDir_ + "err.txt", "");
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::function<void()> repair;
    QString named;
  };
  const QString typeH = buildDir_ + "V_Type.h";
  const QString userC = buildDir_ + "User.c";
  const QString hex = buildDir_ + "User.Hex";
  const Case cases[] = {
      {"V_Type.h not writable", [&] { QFile::remove(typeH); QDir().mkpath(typeH); },
       [&] { QDir().rmdir(typeH); }, typeH},
      {"User.c not writable", [&] { QFile::remove(userC); QDir().mkpath(userC); }, [&] { QDir().rmdir(userC); },
       userC},
      {"old User.Hex not deletable",
       [&] { QFile::remove(hex); QDir().mkpath(hex + "/keep"); },
       [&] { QDir(hex).removeRecursively(); }, hex},
  };
  for (const Case& c : cases) {
    c.breakIt();
    ClearBoxes();
    Build([&](TfrmBuild* d) {
      ClickOk(d);
      EXPECT_EQ(d->HexReady, 0) << c.name;
      EXPECT_TRUE(d->memoErr->isVisible()) << c.name;
      EXPECT_TRUE(d->memoErr->toPlainText().contains(c.named)) << c.name;
      QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(BoxText("File Error").contains(c.named)) << c.name;
    EXPECT_FALSE(BoxShown("Complete!")) << c.name;
    EXPECT_TRUE(ReadFileBytes(buildDir_ + "err.txt").isEmpty()) << c.name;  // the script never ran
    c.repair();
  }
}

TEST_F(BuildTest, MissingSubProgramFileFailsTheBuild) {
  SavedMain("Calls.Qwf", [&](TfrmProg* page) { Add(page, kSubCall, 9, 1, 0, 0, "Gone"); });
  Build([&](TfrmBuild* d) {
    ClickOk(d);
    EXPECT_EQ(d->HexReady, 0);
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
  EXPECT_TRUE(BoxText("File Error").contains("Gone")) << BoxText("File Error").toStdString();
  EXPECT_FALSE(BoxShown("Complete!"));
  EXPECT_FALSE(PageOpen[1]);
  EXPECT_EQ(CurPage, 0);
}

TEST_F(BuildTest, SubProgramsAreLoadedBuiltAndClosed) {
  // Sub-1's file, then a Main page that calls it.
  main_->OpenPage(1);
  TfrmProg* sub = ProgPages[1];
  Add(sub, kMotorBwd, kMotorBwd, -40, -40);
  ASSERT_TRUE(sub->SavePage(DatPath_ + "Back.Qwf"));
  main_->ClosePage(1);
  CurPage = 0;
  SavedMain("Calls.Qwf", [&](TfrmProg* page) {
    Add(page, kSubCall, 9, 1, 0, 0, "Back");
    Add(page, kWait, kWait, 100);
  });
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!"));
  const QString source = FromAnsi(ReadFileBytes(buildDir_ + "User.c"));
  EXPECT_TRUE(source.contains("void user_sub_1(void);\r\nvoid user_main(void);")) << source.toStdString();
  EXPECT_TRUE(source.contains("// Program Name : Back.C\r\n")) << source.toStdString();
  EXPECT_TRUE(source.contains("  motor(-40, -40);\r\n"));
  EXPECT_FALSE(PageOpen[1]);
  EXPECT_EQ(MainPage()->BlockCount(), 2);
}

// Counts the page windows that are shown.
class PageWindowCounter : public QObject {
 public:
  PageWindowCounter() { qApp->installEventFilter(this); }
  ~PageWindowCounter() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<TfrmProg*>(watched)) ++shown;
    return false;
  }
};

TEST_F(BuildTest, SubProgramsAreReadFromTheirFilesWithoutAPageWindow) {
  // Three sub-program files, saved with a set-up of their own (a servo on
  // CN2): nested structures, an LCD line, the timer interrupt.
  PageWindowCounter windows;
  const int mainModes[kConnCount] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  std::copy(std::begin(mainModes), std::end(mainModes), ConnMode);
  ConnMode[1] = kModeServo;
  EncodeSetupVal();
  const auto savedSub = [&](int page, const QString& name, const std::function<void(TfrmProg*)>& fill) {
    main_->OpenPage(page);
    fill(ProgPages[page]);
    ASSERT_TRUE(ProgPages[page]->SavePage(DatPath_ + name));
    main_->ClosePage(page);
  };
  savedSub(1, "Back.Qwf", [&](TfrmProg* p) {
    Add(p, kFor, 5, 2);
    Add(p, kIf, 14, 50, 61);
    Add(p, kMotorBwd, kMotorBwd, -40, -40);
    Add(p, kElse, 0);
    Add(p, kWait, kWait, 30);
    p->CreateBlock(p->BlockCount(), kEnd, kEndOfIf);
    p->CreateBlock(p->BlockCount(), kEnd, kEndOfFor);
  });
  savedSub(2, "Show.Qwf", [&](TfrmProg* p) {
    Add(p, kLcd, kLcd, 0, 0, 0, "Hello");
    Add(p, kWait, kWait, 250);
  });
  savedSub(kTimerPage, "Tick.Qwf", [&](TfrmProg* p) { Add(p, kVar, 31, 11, 1); });

  // The Main page with the set-up of its own.
  std::copy(std::begin(mainModes), std::end(mainModes), ConnMode);
  EncodeSetupVal();
  CurPage = 0;
  SavedMain("Calls.Qwf", [&](TfrmProg* page) {
    Add(page, kSubCall, 9, 1, 0, 0, "Back");
    Add(page, kSubCall, 9, kTimerPage, 0, 0, "Tick");
    Add(page, kWhile, 14, 50, 61);
    Add(page, kSubCall, 9, 2, 0, 0, "Show");
    page->CreateBlock(page->BlockCount(), kEnd, kEndOfWhile);
  });

  ASSERT_EQ(windows.shown, 3);  // the counter sees a page window open
  windows.shown = 0;
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!")) << BoxText("File Error").toStdString();
  EXPECT_EQ(windows.shown, 0);
  for (int p = 1; p < kMaxPages; ++p) EXPECT_FALSE(PageOpen[p]) << p;
  EXPECT_EQ(MainPage()->BlockCount(), 5);
  EXPECT_EQ(CurPage, 0);

  const QByteArray userC = ReadFileBytes(buildDir_ + "User.c");
  const QString golden = QStringLiteral(QWEAVE_SOURCE_DIR "/tests/data/codegen/build_sub_files.c");
  if (qEnvironmentVariableIsSet("QWEAVE_UPDATE_GOLDEN")) WriteFileBytes(golden, userC);
  EXPECT_EQ(userC, ReadFileBytes(golden)) << userC.toStdString();
}

TEST_F(BuildTest, OpenSubProgramPageIsBuiltAsItStandsAndClosed) {
  main_->OpenPage(1);
  Add(ProgPages[1], kMotorBwd, kMotorBwd, -40, -40);
  ASSERT_TRUE(ProgPages[1]->SavePage(DatPath_ + "Back.Qwf"));
  Add(ProgPages[1], kWait, kWait, 70);  // not saved
  CurPage = 0;
  SavedMain("Calls.Qwf", [&](TfrmProg* page) { Add(page, kSubCall, 9, 1, 0, 0, "Back"); });
  PageWindowCounter windows;
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!")) << BoxText("File Error").toStdString();
  EXPECT_EQ(windows.shown, 0);
  EXPECT_FALSE(PageOpen[1]);
  const QString source = FromAnsi(ReadFileBytes(buildDir_ + "User.c"));
  EXPECT_TRUE(source.contains("// Program Name : Back.C\r\n")) << source.toStdString();
  EXPECT_TRUE(source.contains("  motor(-40, -40);\r\n  wait_ms(70);\r\n")) << source.toStdString();
}

TEST_F(BuildTest, SubProgramInAnotherFolderIsBuiltFromThere) {
  const QString elsewhere = dir_->path() + "Elsewhere/";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  main_->OpenPage(1);
  Add(ProgPages[1], kMotorBwd, kMotorBwd, -40, -40);
  ASSERT_TRUE(ProgPages[1]->SavePage(elsewhere + "Back.Qwf"));
  main_->ClosePage(1);
  CurPage = 0;
  SavedMain("Calls.Qwf", [&](TfrmProg* page) { Add(page, kSubCall, 9, 1, 0, 0, elsewhere + "Back.Qwf"); });
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!")) << BoxText("File Error").toStdString();
  const QString source = FromAnsi(ReadFileBytes(buildDir_ + "User.c"));
  EXPECT_TRUE(source.contains("  motor(-40, -40);\r\n")) << source.toStdString();
  EXPECT_FALSE(PageOpen[1]);
}

// The body of user_sub_<n> in a generated source ("" when it has none).
QString SubBody(const QString& source, int n) {
  const QString head = QStringLiteral("void user_sub_%1(void)\r\n{\r\n").arg(n);
  const int from = source.indexOf(head);
  if (from < 0) return QString();
  const int to = source.indexOf(QStringLiteral("\r\n}\r\n"), from);
  return source.mid(from + head.size(), to - from - head.size());
}

// Every call builds the file it names: a file of the program folder (the
// Main page's) by its name, a file of another folder by its whole path,
// whatever page was saved or opened elsewhere last.
TEST_F(BuildTest, EveryCallBuildsTheFileItNames) {
  const QString a = DatPath_;  // the Main program's folder
  const QString b = dir_->path() + "B/";
  const QString lib = dir_->path() + "L/";
  // Each file waits for a time of its own.
  const std::pair<QString, int> files[] = {{a + "Turn.Qwf", 11}, {a + "Spin.Qwf", 22}, {b + "Turn.Qwf", 33},
                                           {b + "Dance.Qwf", 44}, {lib + "Dance.Qwf", 55}};
  const auto writeSub = [this](const QString& path, int wait) {
    ASSERT_TRUE(QDir().mkpath(ExtractFilePath(path)));
    main_->OpenPage(1);
    Add(ProgPages[1], kWait, kWait, wait);
    ASSERT_TRUE(ProgPages[1]->SavePage(path));
    main_->ClosePage(1);
    CurPage = 0;
  };
  for (const auto& [path, wait] : files) writeSub(path, wait);

  // A call added through the sub-program dialog, which chooses `file`; its
  // page opens when `open`.
  const auto addCall = [this](const QString& file, bool open) {
    SetModalHandler([&](QWidget* form) {
      SetFileDialogHandler([&](const FileDialogCall&) { return file; });
      QTest::mouseClick(frmSubProg->btnProg, Qt::LeftButton);
      SetFileDialogHandler(nullptr);
      frmSubProg->ckEdit->setChecked(open);
      return AcceptDialog(form);
    });
    TfrmProg* main = MainPage();
    QTest::mouseClick(main_->btnSubProg, Qt::LeftButton);
    QTest::mouseClick(main->pnlLayout, Qt::LeftButton, {}, QPoint(400, kRowHeight * main->BlockCount() + 20));
    SetModalHandler(AcceptDialog);
  };
  // Makes sub page `page` current, the file dialog answering `path`.
  const auto onSubPage = [this](int page, const QString& path) {
    CurPage = page;
    SetFileDialogHandler([path](const FileDialogCall&) { return path; });
  };

  struct Case {
    const char* name;
    std::function<void()> calls;  // the calls, on a Main page saved in the program folder after them
    std::function<void()> then;
    std::vector<int> waits;  // of Sub-1, Sub-2, ...
  };
  const Case cases[] = {
      {"same-named files of two folders",
       [&] { addCall(b + "Turn.Qwf", false), addCall(a + "Turn.Qwf", false); }, [] {}, {33, 11}},
      {"a sub page saved into another folder",
       [&] { addCall(a + "Turn.Qwf", false), addCall(a + "Spin.Qwf", true); },
       [&] { onSubPage(2, b + "Spin.Qwf"), main_->mmSaveClick(); }, {11, 22}},
      {"a file of another folder opened into a sub page",
       [&] { addCall(a + "Turn.Qwf", false), addCall(a + "Spin.Qwf", true); },
       [&] { onSubPage(2, b + "Dance.Qwf"), main_->mmOpenClick(); }, {11, 44}},
      {"a library file, none of its name in the program folder", [&] { addCall(lib + "Dance.Qwf", true); }, [] {},
       {55}},
      {"a library file, another of its name in the program folder",
       [&] {
         writeSub(a + "Dance.Qwf", 66);
         addCall(lib + "Dance.Qwf", true);
       },
       [] {}, {55}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurPage = 0;
    main_->ResetPages();
    MainPage()->ShowPath(QString());
    DatPath_ = a;
    ClearBoxes();
    c.calls();
    ASSERT_TRUE(MainPage()->SavePage(a + "Robot.Qwf"));
    MainPage()->SetModified(false);
    c.then();
    SetFileDialogHandler(nullptr);
    CurPage = 0;
    Build([](TfrmBuild* d) { ClickOk(d); });
    EXPECT_TRUE(BoxShown("Complete!")) << BoxText("File Error").toStdString();
    const QString source = FromAnsi(ReadFileBytes(buildDir_ + "User.c"));
    EXPECT_EQ(source.count("void user_sub_"), 2 * static_cast<int>(c.waits.size())) << source.toStdString();
    for (size_t i = 0; i < c.waits.size(); ++i)
      EXPECT_EQ(SubBody(source, static_cast<int>(i) + 1), QStringLiteral("  wait_ms(%1);").arg(c.waits[i])) << i;
  }
}

TEST_F(BuildTest, ModifiedPagesAreSavedFirst) {
  BuildJob = 0;
  TfrmProg* main = MainPage();
  SimpleProgram(main);
  main->SetModified(true);
  // Never saved: with build-job mode 0 the default name, no dialog.
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_FALSE(main->Modified);
  const QString saved = main->StatusText(2);
  EXPECT_TRUE(saved.startsWith(DatPath_ + "NewFile-")) << saved.toStdString();
  EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
  EXPECT_TRUE(QFileInfo::exists(RemoveFileExt(saved) + ".Hex"));

  // Mode 1 asks in the settings message box; No ends the command before the
  // dialog.
  main->SetModified(true);
  main_->SetBuildJob(1);
  std::vector<QWidget*> shown;
  SetModalHandler([&](QWidget* form) {
    shown.push_back(form);
    return static_cast<int>(mrCancel);
  });
  main_->mmBuildClick();
  SetModalHandler(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], frmMsgBox);
  EXPECT_EQ(frmMsgBox->MsgBoxMode, TfrmMsgBox::kBuildJobMode);
  EXPECT_TRUE(main->Modified);
}

// The save loop before a build saves a sub page under a new name, renames its
// call and saves the Main page after it: the Main file names the sub page.
TEST_F(BuildTest, TheSaveLoopSavesTheMainPageThatASubPageRenamed) {
  main_->SetBuildJob(0);
  TfrmProg* main = SavedMain("Robot.Qwf", [this](TfrmProg* page) {
    SimpleProgram(page);
    Add(page, kSubCall, kSubCall, 1);
  });
  main_->OpenPage(1);
  TfrmProg* sub = main_->Page(1);
  Add(sub, kWait, kWait, 100);
  sub->SetModified(true);
  main_->ShowPage(main);
  SetFileDialogHandler([this](const FileDialogCall&) { return DatPath_ + "Turn.Qwf"; });
  Build([](TfrmBuild*) {});
  EXPECT_FALSE(sub->Modified);
  EXPECT_EQ(main->Blocks[5]->cmt, "Turn");
  EXPECT_FALSE(main->Modified);
  EXPECT_TRUE(ReadFileBytes(DatPath_ + "Robot.Qwf").contains(",cmt:Turn\r\n"));
}

// With "overwrite without asking" a never-saved page takes its default name
// only when no file holds it, else the next free default name; with none
// free the save dialog asks. Another program's file is never replaced.
TEST_F(BuildTest, OverwriteWithoutAskingNeverReplacesAnotherProgramsFile) {
  struct Case {
    const char* name;
    int page;
    std::vector<QString> taken;  // files of another program in the save folder
    QString expected;            // the file the page is saved to; empty: the save dialog asks
  };
  std::vector<QString> allSubFiles;
  for (int k = 1; k <= 99; ++k) allSubFiles.push_back(QString::asprintf("SubFile-%02d.Qwf", k));
  const Case cases[] = {
      {"sub page, its name free", 1, {"SubFile-02.Qwf"}, "SubFile-01.Qwf"},
      {"sub page, its name taken", 1, {"SubFile-01.Qwf", "SubFile-02.qwf"}, "SubFile-03.Qwf"},
      {"sub page, every name taken", 1, allSubFiles, ""},
      {"Main page, its name taken", 0, {"NewFile-04.Qwf"}, "NewFile-05.Qwf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(DatPath_).removeRecursively();
    QDir().mkpath(DatPath_);
    for (const QString& file : c.taken) WriteFileBytes(DatPath_ + file, "another program\r\n");
    main_->SetBuildJob(0);
    NewFileNo = 4;
    TfrmProg* main = MainPage();
    main->ClearPage();
    main->ShowPath(c.page == 0 ? QString() : DatPath_ + "Robot.Qwf");
    Add(main, kSubCall, kSubCall, 1);
    main->SetModified(c.page == 0);
    TfrmProg* sub = main_->Page(1);
    if (!sub) {
      main_->OpenPage(1);
      sub = main_->Page(1);
    }
    sub->ClearPage();
    sub->ShowPath(QString());
    Add(sub, kWait, kWait, 100);
    sub->SetModified(c.page == 1);
    TfrmProg* page = c.page ? sub : main;
    main_->ShowPage(page);
    std::vector<FileDialogCall> dialogs;
    SetFileDialogHandler([&](const FileDialogCall& call) {
      dialogs.push_back(call);
      return QString();
    });
    Build([](TfrmBuild*) {});
    for (const QString& file : c.taken) EXPECT_EQ(ReadFileBytes(DatPath_ + file), "another program\r\n") << file.toStdString();
    if (c.expected.isEmpty()) {
      EXPECT_EQ(dialogs.size(), 1u);
      EXPECT_TRUE(page->Modified);
    } else {
      EXPECT_TRUE(dialogs.empty());
      EXPECT_EQ(page->StatusText(2), DatPath_ + c.expected);
      EXPECT_TRUE(QFileInfo::exists(DatPath_ + c.expected));
      EXPECT_FALSE(page->Modified);
    }
  }
}

TEST_F(BuildTest, BuildJobModes) {
  const std::pair<QAction*, int> items[] = {
      {main_->mmBuildOverWrite, 0}, {main_->mmBuildConfirm, 1}, {main_->mmBuildHistory, 2}};
  for (const auto& [item, mode] : items) {
    item->trigger();
    EXPECT_EQ(BuildJob, mode);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(main_->sBar->Text(2), "Mode : " + Msg(16 + mode));
  }
  main_->SetBuildJob(5);
  for (const auto& [item, mode] : items) EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(main_->sBar->Text(2), QStringLiteral("Mode : "));
}

TEST_F(BuildTest, MissingBuildFolderAsksForTheBuildPath) {
  SavedMain("Robot.Qwf", SimpleProgram);
  BatFile_ = dir_->path() + "Nowhere/BuildPath.Bat";
  const QString chosen = dir_->path() + "Elsewhere/BuildPath.Bat";
  QDir().mkpath(dir_->path() + "Elsewhere");
  std::vector<FileDialogCall> dialogs;
  SetFileDialogHandler([&](const FileDialogCall& call) {
    dialogs.push_back(call);
    return chosen;
  });
  Build([](TfrmBuild* d) {
    ClickOk(d);
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
  EXPECT_TRUE(BoxShown(Msg(44)));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, QStringLiteral("Build Path"));
  EXPECT_EQ(BatFile_, chosen);
  EXPECT_EQ(main_->mmBuildPathName->text(), dir_->path() + "Elsewhere/");
  EXPECT_EQ(frmBuild->sBar->Text(1), dir_->path() + "Elsewhere/");
  TIniFile ini(ProgramIniPath());
  EXPECT_EQ(ini.ReadString("PRJ", "BatFile_", QString()), chosen);
}

TEST_F(BuildTest, ABuildIsNotStartedTwice) {
  // A slow build script; clicks that arrive while it runs start nothing.
  WriteFileBytes(buildDir_ + "cl2620.Bat", "sleep 1\nprintf ':00000001FF\\r\\n' > User.Hex\n");
  SavedMain("Robot.Qwf", SimpleProgram);
  int shown = 0;
  bool tried = false;
  SetModalHandler([&](QWidget* form) -> int {
    ++shown;
    auto* d = static_cast<TfrmBuild*>(form);
    QTimer::singleShot(300, [&] {
      tried = true;
      EXPECT_TRUE(HiddenRunActive());
      EXPECT_FALSE(d->btnOk->isEnabled());
      main_->mmBuildClick();
      d->btnOkClick();
      d->reject();
      EXPECT_TRUE(d->isVisible());
    });
    ClickOk(d);
    return d->result();
  });
  main_->mmBuildClick();
  EXPECT_TRUE(tried);
  EXPECT_EQ(shown, 1);
}

TEST_F(BuildTest, ErrorLineNumbers) {
  struct Case {
    const char* line;
    const char* panel1;
  };
  const Case cases[] = {
      {"/b/User.c:25:Error: [1000] 'x' undeclared", "24"},
      {"C:\\Build\\User.c:1:Error: [1105] bad", "0"},
      {"User.c:x:Error: [1000] no number", "0"},
      {"/b/User.c:7:Warning: [2000] unused", ""},
      {"/b/V_Main.h:3:Error: [1000] broken", ""},
      {"BUILD FAILED", ""},
  };
  for (const Case& c : cases) {
    frmBuild->memoErr->setPlainText(QStringLiteral("first line\n") + QString::fromLatin1(c.line));
    QTextCursor cursor = frmBuild->memoErr->textCursor();
    cursor.movePosition(QTextCursor::End);
    frmBuild->memoErr->setTextCursor(cursor);
    frmBuild->ShowErrorLine();
    EXPECT_EQ(frmBuild->sBar->Text(1), QString::fromLatin1(c.panel1)) << c.line;
    EXPECT_EQ(frmBuild->sBar->Text(0),
              QString::asprintf("%6d:%3d", 2, static_cast<int>(strlen(c.line)) + 1));
  }
}

TEST_F(BuildTest, CopyCodeSourceListsTheCFile) {
  TAB_Spc_ = 3;
  const QString file = DatPath_ + "Hand.c";
  WriteFileBytes(file, "// \x95\x5C\x8E\xA6\r\nvoid user_main(void)\r\n{\r\n\tmotor(1, 1);\n}");
  MainPage()->ShowPath(file);
  frmBuild->BuildDir = buildDir_;
  ASSERT_TRUE(frmBuild->CopyCodeSource(frmBuild->memoBuild));
  EXPECT_EQ(frmBuild->memoBuild->toPlainText(),
            QStringLiteral("0001|// \\\n0002|void user_main(void)\n0003|{\n0004|   motor(1, 1);\n0005|}"));
  EXPECT_EQ(ReadFileBytes(buildDir_ + "User.c"), ReadFileBytes(file));
  EXPECT_TRUE(QFileInfo::exists(buildDir_ + "V_Type.h"));

  // A C file that cannot be read stops the build.
  MainPage()->ShowPath(DatPath_ + "Gone.c");
  ClearBoxes();
  EXPECT_FALSE(frmBuild->CopyCodeSource(frmBuild->memoBuild));
  ASSERT_TRUE(BoxShown("File Error"));
  EXPECT_EQ(Boxes().back().flags, MB_OKCANCEL);
  EXPECT_TRUE(Boxes().back().text.contains("Gone.c"));
}

TEST_F(BuildTest, CodeViewFollowsEveryEdit) {
  TfrmProg* main = MainPage();
  main->memoCodeView->show();
  Add(main, kWait, kWait, 250);
  main->SetModified(true);
  EXPECT_TRUE(main->memoCodeView->toPlainText().contains("|  wait_ms(250);"));
  EXPECT_TRUE(main->memoCodeView->toPlainText().startsWith("001|//---"));
  Add(main, kMotorStop, kMotorStop);
  main->SetModified(true);
  EXPECT_TRUE(main->memoCodeView->toPlainText().contains("|  motor(0, 0);"));
  // A hidden view is left alone.
  main->memoCodeView->hide();
  Add(main, kWait, kWait, 999);
  main->SetModified(true);
  EXPECT_FALSE(main->memoCodeView->toPlainText().contains("wait_ms(999)"));
}

TEST_F(BuildTest, SourceHeaderOfANewCodePage) {
  frmBuild->WriteSourceHeader(MainPage()->memoCode);
  const QStringList lines = MainPage()->memoCode->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[1], "// Title: " + MainPage()->windowTitle());
  EXPECT_TRUE(lines[2].startsWith("// Build:" + main_->windowTitle() + " - [ Build_V190617 ]"));
  frmBuild->AddCodeLine(0, "// Program Name : ", MainPage()->memoCode);
  EXPECT_TRUE(MainPage()->memoCode->toPlainText().endsWith("\n// Program Name : "));
}


// ---------------------------------------------------------------------------
// One set-up for the whole build

int Var(int target, int relation, int operand, int arith) {
  return target * 10000 + relation * 1000 + operand * 10 + arith;
}

void CloseIf(TfrmProg* page) { page->CreateBlock(page->BlockCount(), kEnd, kEndOfIf); }

// The board has one set-up, the Main program's: what the user does with sub
// pages and their files never changes it, and a change made on a sub page is
// a change of the Main program that the build saves.
TEST_F(BuildTest, SubPagesAndTheirFilesLeaveTheProgramsSetUpAlone) {
  const auto wait = [this](TfrmProg* p) { Add(p, kWait, kWait, 100); };
  const OneSetUp cases[] = {
      {"a called sub-program looked at",
       [&] {
         SavedSub(1, "Sub.Qwf", wait);  // with the default set-up
         ConnMode[2] = kModeOutL;
         EncodeSetupVal();
         SavedMain("Main.Qwf", [&](TfrmProg* p) {
           Add(p, kOut, kOut, 2, 1);
           Add(p, kSubCall, 9, 1, 0, 0, "Sub");
         });
         ASSERT_TRUE(main_->LoadSubProgram(1, "Sub"));  // opened through its call
         main_->ShowPage(MainPage());
       },
       {"#define CN3_OUT"},
       {"set_Lat(CN3, HIGH);"}},
      {"the set-up changed while a sub page is current",
       [&] {
         SavedSub(1, "Sub.Qwf", wait);
         SavedMain("Main.Qwf", [&](TfrmProg* p) { Add(p, kSubCall, 9, 1, 0, 0, "Sub"); });
         ASSERT_TRUE(main_->LoadSubProgram(1, "Sub"));
         ASSERT_EQ(CurPage, 1);
         SetUpDialog([](TfrmSetup* d) {
           Choose(d, 2, d->ppOutL);
           Ok(d);
         });
         EXPECT_TRUE(MainPage()->Modified);
         Add(ProgPages[1], kOut, kOut, 2, 1);
         ProgPages[1]->SetModified(true);
       },
       {"#define CN3_OUT"},
       {"set_Lat(CN3, HIGH);"}},
      {"the default set-up kept by Cancel",
       [&] {
         ConnMode[2] = kModeThermistor;
         ConnName[2] = "Thermistor";
         EncodeSetupVal();
         SavedMain("Hot.Qwf", [&](TfrmProg* p) {
           Add(p, kIf, 14, 50, 21);
           Add(p, kOut, kOut, 8, 1);
           CloseIf(p);
         });
         SetUpDialog([](TfrmSetup* d) {
           QTest::mouseClick(d->btnDef, Qt::LeftButton);
           Cancel(d);
         });
         EXPECT_EQ(ConnMode[2], kModeInput);
         EXPECT_TRUE(MainPage()->Modified);
       },
       {"#define CN9_OUT"},
       {"if (gAD[CN3] > 511) {", "set_Lat(CN9, HIGH);"},
       {"#define CN3_THM"}},
      {"a sub-program saved with a set-up of its own",
       [&] {
         ConnMode[2] = kModeThermistor;
         EncodeSetupVal();
         SavedSub(1, "Hot.Qwf", [&](TfrmProg* p) {
           Add(p, kIf, 14, 50, 21);
           Add(p, kWait, kWait, 10);
           CloseIf(p);
         });
         ConnMode[2] = kModeInput;
         EncodeSetupVal();
         SavedMain("Main.Qwf", [&](TfrmProg* p) { Add(p, kSubCall, 9, 1, 0, 0, "Hot"); });
       },
       {},
       {"void user_sub_1(void)", "if (gAD[CN3] > 511) {"},
       {"#define CN3_THM"}},
      {"a file titled Main opened into a sub page",
       [&] {
         // A file saved from a Main page, with a set-up, comment and names of its own.
         ConnMode[2] = kModeThermistor;
         ConnName[2] = "Hot";
         SetupRec.cmt = "other";
         EncodeSetupVal();
         SavedMain("Other.Qwf", wait);
         MainPage()->ClearPage();
         ConnMode[2] = kModeOutL;
         ConnName[2] = "Lamp";
         SetupRec.cmt = "robot";
         EncodeSetupVal();
         SavedMain("Robot.Qwf", [&](TfrmProg* p) {
           Add(p, kOut, kOut, 2, 1);
           Add(p, kSubCall, 9, 1, 0, 0, "Other");
         });
         main_->OpenPage(1);
         ASSERT_EQ(CurPage, 1);
         SetFileDialogHandler([&](const FileDialogCall&) { return DatPath_ + "Other.Qwf"; });
         main_->mmOpenClick();
         SetFileDialogHandler(nullptr);
         ASSERT_EQ(ProgPages[1]->BlockCount(), 1);
         EXPECT_EQ(SetupRec.cmt, "robot");
         EXPECT_EQ(ConnName[2], "Lamp");
         main_->ShowPage(MainPage());
       },
       {"#define CN3_OUT"},
       {"// SetupVal:110111-110000-000004,cmt:robot", "// CN03:Lamp", "set_Lat(CN3, HIGH);"}},
      {"New on a sub page",
       [&] {
         ConnMode[2] = kModeThermistor;
         EncodeSetupVal();
         SavedMain("Main.Qwf", [&](TfrmProg* p) {
           Add(p, kOut, kOut, 8, 1);
           Add(p, kSubCall, 9, 1, 0, 0, "Sub");
         });
         SavedSub(1, "Sub.Qwf", wait);
         ASSERT_TRUE(main_->LoadSubProgram(1, "Sub"));
         SetupDef = 1;
         main_->mmNewClick();  // the default set-up, with reset
         EXPECT_EQ(ConnMode[2], kModeInput);
         EXPECT_TRUE(MainPage()->Modified);
         main_->ClosePage(1);  // the new page is left unsaved
         main_->ShowPage(MainPage());
       },
       {"#define CN9_OUT"},
       {"set_Lat(CN9, HIGH);"},
       {"#define CN3_THM"}},
  };
  for (const OneSetUp& c : cases) ExpectOneSetUp(c);
}

// Cancel leaves the set-up, the names and the next build as they were before
// the dialog opened, also after the choices that act at once.
TEST_F(BuildTest, CancelOfTheSetUpDialogLeavesTheNextBuildAsItWas) {
  // The dialog is cancelled after `act` on a program saved as it stands.
  const auto cancelled = [this](const std::function<void(TfrmSetup*)>& act) {
    SavedMain("Main.Qwf", [&](TfrmProg* p) {
      Add(p, kIf, 14, 50, 21);
      Add(p, kWait, kWait, 10);
      CloseIf(p);
    });
    const TBoardSetup before = BoardSetup;
    SetUpDialog([&](TfrmSetup* d) {
      act(d);
      Cancel(d);
    });
    EXPECT_TRUE(BoardSetup == before);
    EXPECT_FALSE(MainPage()->Modified);
  };
  const OneSetUp cases[] = {
      {"a connector made a thermistor",
       [&] { cancelled([](TfrmSetup* d) { Choose(d, 2, d->ppTherm); }); },
       {},
       {"if (gAD[CN3] > 511) {"},
       {"#define CN3_THM"}},
      {"the I2C box of a slave unticked",
       [&] {
         SetupFlags.adv = true;
         SetupFlags.useLcd = false;
         subIoOn = true;
         subIoId = 3;
         SetupRec.cno = 8;
         EncodeSetupVal();
         cancelled([](TfrmSetup* d) { Tick(d->ckID); });
       },
       {"#define I2C_SLV", "#define SUB_ADRS\t0x34"},
       {},
       {"#define USE_SUBIO"}},
      {"Advanced Mode off and on",
       [&] {
         SetupFlags.adv = true;
         SetupFlags.useNB120 = true;
         SetupFlags.useVXK5830 = true;
         EncodeSetupVal();
         cancelled([](TfrmSetup* d) {
           Tick(d->ckAdv);
           Tick(d->ckAdv);
         });
       },
       {"#define USE_NB120", "#define USE_VXK5830"},
       {"stt_vxk5830();"}},
  };
  for (const OneSetUp& c : cases) ExpectOneSetUp(c);
}

// Before a build, every block of the Main page and of the sub-programs it
// calls that the set-up does not fit is listed; No stops the build before
// anything is written, Yes builds the blocks as they stand and says so.
TEST_F(BuildTest, BlocksThatDoNotFitTheSetUpAreListedBeforeTheBuild) {
  SetupFlags.useLcd = false;
  EncodeSetupVal();
  SavedSub(2, "Sonar.Qwf", [&](TfrmProg* p) {
    Add(p, kWait, kWait, 10);
    Add(p, kUss, kUss, 0, 1);
  });
  SavedMain("Robot.Qwf", [&](TfrmProg* p) {
    Add(p, kLcd, kLcd, 0, 0, 0, "Hi");
    Add(p, kSubCall, 9, 2, 0, 0, "Sonar");
    Add(p, kOut, kOut, 2, 1);
    Add(p, kVar, kVar, Var(1, 0, 41, 1), 5);
  });
  main_->LoadSubProgram(2, "Sonar");  // an open page stays open when the build is stopped
  main_->ShowPage(MainPage());
  const QStringList listed = {"Main  001: 16x2:LCD", "Main  003: CN3 Out (L) / Out (H)",
                              "Main  004: 6D-Cmp / HMC6352 / 9D-Cmp", "Sub-2  002: 4chUSS"};

  QueueAnswer(IDNO);
  Build([&](TfrmBuild* d) {
    ClickOk(d);
    EXPECT_EQ(d->HexReady, 0);
    EXPECT_TRUE(d->memoErr->isVisible());
    EXPECT_EQ(d->memoErr->toPlainText().split('\n').mid(1), listed);
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0].caption, Msg(44));
  EXPECT_EQ(Boxes()[0].flags, MB_YESNO | MB_ICONWARNING);
  for (const QString& line : listed) EXPECT_TRUE(Boxes()[0].text.contains(line)) << line.toStdString();
  EXPECT_FALSE(QFile::exists(buildDir_ + "V_Type.h"));
  EXPECT_FALSE(QFile::exists(buildDir_ + "User.c"));
  EXPECT_TRUE(PageOpen[2]);

  // Built anyway, twice: the same V_Type.h, for the set-up in force.
  QByteArray typeH;
  for (int build = 1; build <= 2; ++build) {
    ClearBoxes();
    QueueAnswer(IDYES);
    Build([](TfrmBuild* d) { ClickOk(d); });
    EXPECT_FALSE(BoxShown("Complete!")) << build;
    EXPECT_TRUE(BoxText("Warning!").startsWith(Msg(58))) << build;
    EXPECT_TRUE(QFile::exists(DatPath_ + "Robot.Hex")) << build;
    const QByteArray t = ReadFileBytes(buildDir_ + "V_Type.h");
    EXPECT_FALSE(t.contains("USE_LCD")) << build;
    if (build == 2) EXPECT_EQ(t, typeH);
    typeH = t;
  }
}

// After set-up OK the captions of every open page read the blocks as the new
// set-up does, as the pages read from their files would show them.
TEST_F(BuildTest, SetUpOkRedrawsTheCaptionsOfEveryOpenPage) {
  SetupFlags.adv = true;
  EncodeSetupVal();
  SavedSub(1, "Watch.Qwf", [&](TfrmProg* p) {
    Add(p, kIf, 14, 50, 21);
    CloseIf(p);
  });
  SavedMain("Robot.Qwf", [&](TfrmProg* p) {
    Add(p, kIf, 14, 50, 21);
    CloseIf(p);
    Add(p, kVar, kVar, Var(0, 0, 40, 0), 0);
    Add(p, kIf, 15, 90010);
    CloseIf(p);
    Add(p, kSubCall, 9, 1, 0, 0, "Watch");
  });
  ASSERT_TRUE(MainPage()->LoadPage(DatPath_ + "Robot.Qwf"));  // the pages as their files show them
  ASSERT_TRUE(main_->LoadSubProgram(1, "Watch"));
  Pump();
  const auto caption = [](TfrmProg* page, int i) { return page->Controls[i].btnCmd->text(); };
  ASSERT_EQ(caption(MainPage(), 0), "CN3 > 50%");
  SetUpDialog([](TfrmSetup* d) {
    Choose(d, 2, d->ppTherm);
    Choose(d, 9, d->ppPingInput);
    Tick(d->ckHmc);
    Ok(d);
  });
  const auto expectSetUpCaptions = [&] {
    EXPECT_EQ(caption(MainPage(), 0), QString::fromUtf8("CN3 > 50℃"));
    EXPECT_EQ(caption(MainPage(), 2), "A = CN10:PING");
    EXPECT_TRUE(caption(MainPage(), 3).startsWith("Dir(HMC) ==")) << caption(MainPage(), 3).toStdString();
  };
  expectSetUpCaptions();
  EXPECT_EQ(caption(ProgPages[1], 0), QString::fromUtf8("CN3 > 50℃"));

  // The build reads the Main page again: it looks the same.
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!"));
  Pump();
  expectSetUpCaptions();
}

// OK on a variable block's dialog whose values the user did not change keeps
// the statement, also when the set-up no longer offers its operand.
TEST_F(BuildTest, ConfirmingAVariableBlockUnchangedKeepsItsStatement) {
  SetupFlags.adv = true;
  SetupFlags.useDir = true;
  EncodeSetupVal();
  SavedMain("Robot.Qwf", [&](TfrmProg* p) { Add(p, kVar, kVar, Var(1, 0, 41, 1), 5); });
  SetUpDialog([](TfrmSetup* d) {
    Tick(d->ckDir);  // the compass is taken off
    Ok(d);
  });
  ASSERT_FALSE(SetupFlags.useDir);
  SetModalHandler([](QWidget* form) {
    EXPECT_EQ(form, frmVar);
    QTest::mouseClick(frmVar->btnOk, Qt::LeftButton);
    return frmVar->result();
  });
  MainPage()->btnCmdClick(0);
  SetModalHandler(nullptr);
  SetUpDialog([](TfrmSetup* d) {
    Tick(d->ckDir);  // and put back
    Ok(d);
  });
  Build([](TfrmBuild* d) { ClickOk(d); });
  EXPECT_TRUE(BoxShown("Complete!"));
  const QByteArray userC = ReadFileBytes(buildDir_ + "User.c");
  EXPECT_TRUE(userC.contains("gV[VAR_B] = get_dir(0) + 5;")) << userC.toStdString();
  const QStringList missing = MissingDefines(userC, ReadFileBytes(buildDir_ + "V_Type.h"));
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

}  // namespace

namespace {

TEST_F(BuildTest, ScriptThatCannotStartIsAFailedBuild) {
  SavedMain("Robot.Qwf", SimpleProgram);
  QFile::remove(buildDir_ + "err.txt");
  QDir().mkpath(buildDir_ + "err.txt");  // the output cannot be written
  Build([](TfrmBuild* d) {
    ClickOk(d);
    EXPECT_EQ(d->HexReady, 0);
    EXPECT_TRUE(d->memoErr->isVisible());
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
  EXPECT_TRUE(BoxShown(AppTitle));
  EXPECT_EQ(BoxText(AppTitle), QStringLiteral("Prosess Error!"));
  EXPECT_TRUE(BoxShown("Warning!"));
  EXPECT_FALSE(QFile::exists(buildDir_ + "User.Hex"));
}

}  // namespace
