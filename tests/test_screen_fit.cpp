// The windows on small screens. CTest runs these tests twice: on a 1024 x 600
// screen, the smallest every window is made to fit, and on a 1366 x 768 one.
// A command dialog opened for the last visible block of a full page keeps
// 40 pixels above the screen's bottom with the size it has when shown; every
// monitor and tool window lies inside the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>

#include "blocks/CommandDialog.h"
#include "blocks/V_Build.h"
#include "blocks/V_Code.h"
#include "blocks/V_Condition.h"
#include "core/BlockCodecs.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "editor/BlockButton.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "link/V_DownLoad.h"
#include "link/V_Moni.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "setupmenu/V_Main.h"
#include "shared/V_MsgBox.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr int kBottomGap = 40;  // a dialog beside a block keeps this far above the screen's bottom

QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a window looked like while it was shown.
struct Shown {
  QString name;
  QRect frame;
};

// Whole inside the screen's available area.
void ExpectOnScreen(const Shown& window) {
  SCOPED_TRACE(window.name.toStdString() + " at " + Describe(window.frame).toStdString());
  EXPECT_TRUE(Area().contains(window.frame));
}

// CTest gives each run its screen; a run by hand takes the platform's own.
TEST(TestScreen, IsTheOneThisRunWasGiven) {
  const QByteArray given = qgetenv("QWEAVE_TEST_SCREEN");
  if (given.isEmpty()) GTEST_SKIP() << "no screen given";
  EXPECT_EQ(QStringLiteral("%1x%2").arg(Screen().width()).arg(Screen().height()), QString::fromLatin1(given));
}

// --- Dialogs beside a block ---------------------------------------------------------------------

class BesideTheBlock : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Every condition offered: the chooser at its tallest.
    SetupFlags.adv = true;
    SetupFlags.useDir = SetupFlags.useUss = SetupFlags.usePixy = SetupFlags.useVXK5830 = true;
    SetupFlags.anyOut = true;
    SetupFlags.userIntr = false;
  }

  static TfrmProg* Page() { return ProgPages[0]; }

  // A full page whose last visible row holds block (sno, cno): the rows
  // above are waits, the page scrolled down to it. Returns its index.
  int PutAtTheBottom(int sno, int cno) {
    TfrmProg* page = Page();
    page->ClearPage();
    const int visible = page->pnlBase->height() - page->scrHorBar->height();
    for (int i = 0; i <= visible / kRowHeight; ++i) Put(kWait, kWait, 100);
    const int p = Put(sno, cno);
    if (OpensStructure(sno)) page->CreateBlock(page->BlockCount(), kEnd, kEndOfIf);
    const QWidget* button = page->Controls[p].btnStruct;
    page->scrVerBar->setValue(p);  // its row at the top, then as many rows below it as fit
    const int rowsBelow = (visible - button->mapTo(page->pnlBase, QPoint(0, 0)).y() - kRowHeight) / kRowHeight;
    page->scrVerBar->setValue(p - rowsBelow);
    Pump();
    const int bottom = button->mapTo(page->pnlBase, QPoint(0, button->height())).y();
    EXPECT_LE(bottom, visible);
    EXPECT_GT(bottom + kRowHeight, visible);
    return p;
  }

  // The frame of each command dialog shown while `command` runs; each is
  // cancelled, the chooser answered with `choice` when given.
  std::vector<Shown> Dialogs(const std::function<void()>& command, QPushButton* TfrmCondition::*choice = nullptr) {
    std::vector<Shown> shown;
    SetModalHandler([&](QWidget* form) {
      shown.push_back({QLatin1String(form->metaObject()->className()), form->frameGeometry()});
      auto* dialog = static_cast<TCommandDialog*>(form);
      QTest::mouseClick(form == frmCondition && choice ? frmCondition->*choice : dialog->btnCancel, Qt::LeftButton);
      return dialog->result();
    });
    command();
    SetModalHandler(AcceptDialog);
    return shown;
  }

  // Inside the screen's available area, its bottom edge 40 pixels above the
  // screen's bottom at the lowest.
  static void ExpectAboveTheBottom(const Shown& dialog) {
    SCOPED_TRACE(dialog.name.toStdString() + " at " + Describe(dialog.frame).toStdString());
    EXPECT_TRUE(Area().contains(dialog.frame));
    EXPECT_LE(dialog.frame.bottom() + 1, Screen().bottom() + 1 - kBottomGap);
  }

 private:
  int Put(int sno, int cno, int val1 = 0) {
    TfrmProg* page = Page();
    const int p = page->BlockCount();
    page->CreateBlock(p, sno);
    page->Blocks[p]->cno = cno;
    page->Blocks[p]->val1 = val1;
    page->RedrawBlock(p);
    return p;
  }
};

TEST_F(BesideTheBlock, EachBlockDialogKeepsAboveTheScreenBottom) {
  struct Case {
    const char* name;
    int sno;
    int cno;
  };
  const Case cases[] = {
      {"FOR", kFor, kFor},
      {"sub-program call", kSubCall, kSubCall},
      {"motor", kMotorFwd, kMotorFwd},
      {"wait", kWait, kWait},
      {"variable", kVar, kVar},
      {"C code", kCode, kCode},
      {"LED", kLedGreenOn, kLedGreenOn},
      {"PWM", kPwm, kPwm},
      {"servo", kServo, kServo},
      {"output", kOut, kOut},
      {"LCD", kLcd, kLcd},
      {"receiver", kReceiver, kReceiver},
      {"ultrasonic", kUss, kUss},
      {"IF sensor", kIf, kCondSensor},
      {"IF direction", kIf, kCondDirection},
      {"IF timer", kIf, kTimer},
      {"IF variable", kIf, kVar},
      {"IF LED", kIf, kLedGreenOn},
      {"IF output", kIf, kOut},
      {"IF C code", kIf, kCode},
      {"IF receiver", kIf, kReceiver},
      {"IF ultrasonic", kIf, kUss},
      {"IF camera", kIf, kCondCamera},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int p = PutAtTheBottom(c.sno, c.cno);
    const std::vector<Shown> shown = Dialogs([&] { QTest::mouseClick(Page()->Controls[p].btnCmd, Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u);
    ExpectAboveTheBottom(shown[0]);
  }
}

// The chooser offers every condition an IF can take; the dialog of the
// condition chosen in it is placed beside the same block.
TEST_F(BesideTheBlock, ConditionChooserAndTheDialogItOpens) {
  const int p = PutAtTheBottom(kIf, kCondSensor);
  const std::vector<Shown> shown = Dialogs(
      [&] {
        TfrmProg* page = Page();
        QTest::mouseClick(page->Controls[p].btnStruct, Qt::LeftButton);
        ASSERT_TRUE(page->ppEditMenu->isVisible());
        QTest::mouseClick(page->ppEditMenu, Qt::LeftButton, {}, page->ppEditMenu->actionGeometry(page->pmCnd).center());
        Pump();
      },
      &TfrmCondition::btnOut);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].name, QStringLiteral("TfrmCondition"));
  EXPECT_EQ(shown[1].name, QStringLiteral("TfrmOutCn"));
  for (const Shown& dialog : shown) ExpectAboveTheBottom(dialog);
}

// A new IF asks for its condition first.
TEST_F(BesideTheBlock, ConditionChooserOfANewIf) {
  PutAtTheBottom(kWait, kWait);
  TfrmProg* page = Page();
  const int p = page->BlockCount() - 1;
  const std::vector<Shown> shown = Dialogs([&] {
    QTest::mouseClick(main_->btnIf, Qt::LeftButton);
    const QRect row = page->Controls[p].btnStruct->geometry();
    QTest::mouseClick(page->pnlLayout, Qt::LeftButton, {}, QPoint(400, row.center().y()));
    Pump();
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, QStringLiteral("TfrmCondition"));
  ExpectAboveTheBottom(shown[0]);
}

TEST_F(BesideTheBlock, SetupDialogLiesInsideTheScreen) {
  const std::vector<Shown> shown = Dialogs([&] { QTest::mouseClick(main_->btnSetup, Qt::LeftButton); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Area().contains(shown[0].frame)) << Describe(shown[0].frame).toStdString();
}

// --- Monitors and tool windows -------------------------------------------------------------------

class ToolWindows : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    LangNo = 1;
    // Every sub-monitor offered.
    SetupFlags.useDir = SetupFlags.useUss = SetupFlags.usePixy = SetupFlags.useVXK5830 = true;
  }

  // Runs `command`; each window shown through the modal seam meanwhile is
  // recorded, `whileShown` acts on it (and may record it again after a
  // change of its view), and the run ends with Cancel.
  void Run(const std::function<void()>& command, const std::function<void(QWidget*)>& whileShown = {}) {
    SetModalHandler([&](QWidget* form) {
      Record(form);
      if (whileShown) whileShown(form);
      return static_cast<int>(mrCancel);
    });
    command();
    SetModalHandler(AcceptDialog);
  }
  void Record(const QWidget* window, const char* view = "") {
    shown_.push_back({QLatin1String(window->metaObject()->className()) + QLatin1String(view), window->frameGeometry()});
  }
  QStringList Names() const {
    QStringList names;
    for (const Shown& window : shown_) names << window.name;
    return names;
  }
  void ExpectEachOnScreen() const {
    for (const Shown& window : shown_) ExpectOnScreen(window);
  }

  std::vector<Shown> shown_;
};

TEST_F(ToolWindows, MonitorsLieInsideTheScreen) {
  Run([&] { QTest::mouseClick(main_->btnMonitor, Qt::LeftButton); },
      [&](QWidget* form) {
        if (form != frmMoni) return;
        QTest::mouseDClick(frmMoni->pnlTop, Qt::LeftButton, {}, QPoint(20, 10));
        Record(frmMoni, " with its log");  // the log area as high as the screen leaves room
        QTest::mouseDClick(frmMoni->pnlTop, Qt::LeftButton, {}, QPoint(20, 10));
        for (QPushButton* sub : {frmMoni->btnCmps, frmMoni->btnUss, frmMoni->btnPixy, frmMoni->btnVXK5830})
          QTest::mouseClick(sub, Qt::LeftButton);
        QTest::mouseClick(frmMoni->btnClose, Qt::LeftButton);
      });
  Run([&] { main_->mmMotBalance->trigger(); });
  EXPECT_EQ(Names(), QStringList({"TfrmMoni", "TfrmMoni with its log", "TfrmCmps", "TfrmUssMoni", "TfrmPixyMoni",
                                  "TfrmVXK5830", "TfrmMotBal"}));
  ExpectEachOnScreen();
}

TEST_F(ToolWindows, ToolWindowsLieInsideTheScreen) {
  // A page the build refuses (an IF without its END): the build dialog shows
  // its result view.
  BuildJob = 0;
  BatFile_ = dir_->path() + "Build/Build_V190617/BuildPath.Bat";
  DatPath_ = dir_->path() + "User_HX9P/";
  MainPage()->CreateBlock(0, kIf);
  MainPage()->Blocks[0]->cno = kCondNone;
  Run([&] { main_->mmBuild->trigger(); },
      [&](QWidget* form) {
        if (form != frmBuild) return;
        QTest::mouseClick(frmBuild->btnOk, Qt::LeftButton);
        Record(frmBuild, " with its result");
      });
  SetFileDialogHandler([](const FileDialogCall&) { return QStringLiteral("/nonexistent/User.Hex"); });
  Run([&] { main_->mmDownLoad->trigger(); },
      [&](QWidget* form) {
        if (form != frmDownLoad) return;
        QTest::mouseDClick(frmDownLoad->sBar, Qt::LeftButton);
        Record(frmDownLoad, " as a terminal");
      });
  Run([&] { main_->mmCom->trigger(); });
  Run([&] { main_->mmVersion->trigger(); });
  Run([&] { AskSettingsBox(TfrmMsgBox::kBuildJobMode); });
  Run([&] { main_->subStartup(); });
  Run([&] { main_->mmLangEdit->trigger(); });
  EXPECT_EQ(Names(), QStringList({"TfrmBuild", "TfrmBuild with its result", "TfrmDownLoad",
                                  "TfrmDownLoad as a terminal", "TfrmCom", "TfrmHelp", "TfrmMsgBox", "TfrmStartup",
                                  "TfrmLanguage"}));
  ExpectEachOnScreen();
}

TEST_F(ToolWindows, CodeLibraryWindowLiesInsideTheScreen) {
  main_->mmCode->trigger();
  QTest::mouseClick(main_->btnCLib, Qt::LeftButton);
  Pump();
  ASSERT_TRUE(frmCode->isVisible());
  Record(frmCode);
  frmCode->close();
  ExpectEachOnScreen();
}

// --- The install menu ----------------------------------------------------------------------------

TEST(InstallMenu, LiesInsideTheScreenWithAndWithoutItsLog) {
  TestProgramDir dir;  // the shipped menu file: every section shown
  setupmenu::TfrmMain menu;
  menu.show();
  ExpectOnScreen({"menu", menu.frameGeometry()});
  QTest::mouseDClick(menu.lblTitle, Qt::LeftButton);
  ASSERT_TRUE(menu.memoLog->isVisible());
  ExpectOnScreen({"menu with its log", menu.frameGeometry()});  // the log as high as the screen leaves room
  EXPECT_GT(menu.memoLog->height(), 60);
}

}  // namespace
