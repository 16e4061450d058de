// The start-up language window, the settings message box and the version box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "core/LangList.h"
#include "core/Settings.h"
#include "editor/V_Help.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Startup.h"
#include "core/Banners.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "core/Globals.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestEnv.h"

namespace {

// Drives the start-up language window, the settings message box and the version box with simulated
// clicks and keys, and checks what they show and what they leave in the program's globals.
// Handlers stand in for message boxes and modal loops: a modal handler gets the window, works its
// buttons, and the result it returns comes back from the call that opened the window. The windows
// read their state from globals such as LangNo, ProductNo and BuildJob, so a test sets those
// before it makes, shows or opens the window concerned. The fixtures install the handlers before
// use and remove them in TearDown, since they outlive a single test.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
// A radio button takes a click on its mark (or its text).
void Click(QRadioButton* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2)); }

// Message lists of the installation, answers recorded.
class BoxTest : public ::testing::Test {
 protected:
  // The globals are reset first, then both language lists are loaded, since the tests compare
  // window texts with them. A list that fails to load ends SetUp at once and the test body is not
  // run.
  void SetUp() override {
    ResetGlobals();
    for (int lang = 0; lang < 2; ++lang) {
      LangFile[lang] = DefaultLangFile(lang);
      ASSERT_TRUE(LoadLangList(lang));
    }
    // The handler keeps a pointer to this fixture, so TearDown must remove it before boxes is
    // destroyed. Answering IDOK lets the code that raised the box go on without a user.
    SetMessageBoxHandler([this](const MessageBoxCall& call) {
      boxes.push_back(call);
      return static_cast<int>(IDOK);
    });
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    SetModalHandler(nullptr);
    SetShellOpener(QStringLiteral("xdg-open"));
    // The banners and the address decide what the version box shows and opens, so they are emptied
    // rather than left to the next test.
    FirmwareBanner.clear();
    LoaderBanner.clear();
    DownloadPageAddress.clear();
  }
  TestProgramDir dir;
  std::vector<MessageBoxCall> boxes;
};

// --- Start-up window ------------------------------------------------------------------------

TEST_F(BoxTest, StartupOkWithoutALanguageKeepsTheWindowOpen) {
  // The lists have the numbers 0 and 1, so 2 stands for no language chosen and neither radio
  // button starts checked.
  LangNo = 2;
  TfrmStartup form;
  form.show();
  EXPECT_FALSE(form.rbJpn->isChecked());
  EXPECT_FALSE(form.rbEng->isChecked());
  Click(form.btnOk);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), mrNone);
  EXPECT_EQ(LangNo, 2);
  QTest::keyClick(&form, Qt::Key_Escape);  // Esc does not close it either
  EXPECT_TRUE(form.isVisible());

  Click(form.rbEng);
  Click(form.btnOk);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(LangNo, 1);
}

TEST_F(BoxTest, StartupFrameAndProductLabelByEdition) {
  struct Case {
    int edition;
    QColor colour;
  };
  // The edition is set before the form is made. Editions 1 and 2 give a red label; 0, 3 and 4 give
  // a black one.
  for (const Case& c : {Case{0, Qt::black}, Case{1, Qt::red}, Case{2, Qt::red}, Case{3, Qt::black},
                        Case{4, Qt::black}}) {
    ProductNo = c.edition;
    TfrmStartup form;
    form.show();
    EXPECT_EQ(form.lblProduct->palette().color(QPalette::WindowText), c.colour) << c.edition;
    EXPECT_EQ(form.pnlBase->pos(), QPoint(2, 2));
    // With the panel at (2, 2), a window 4 larger each way leaves a frame of 2 pixels on all four
    // sides: a 300 x 200 panel needs a 304 x 204 window.
    EXPECT_EQ(form.size(), form.pnlBase->size() + QSize(4, 4));
    EXPECT_FALSE(form.imgProduct->pixmap().isNull());
  }
}

// Starting without a chosen language: the window asks before the main window
// shows, and both message lists are loaded whatever is chosen.
class FirstStartTest : public ::testing::Test {
 protected:
  // The main window goes first, while the handlers and the program directory still exist; members
  // are destroyed only after TearDown. If Start was never called, main_ is null and the delete
  // does nothing.
  void TearDown() override {
    delete main_;
    SetModalHandler(nullptr);
    SetMessageBoxHandler(nullptr);
  }
  // The settings file and both handlers must be in place before TfrmMain is made, because its
  // constructor already asks for the language. The answer callback plays the user and works the
  // window it is given.
  void Start(std::function<void(TfrmStartup*)> answer) {
    ResetGlobals();
    WriteFileBytes(ProgramIniPath(), "[PRJ]\r\nSetupDef=1\r\n");
    SetMessageBoxHandler([](const MessageBoxCall&) { return static_cast<int>(IDOK); });
    SetModalHandler([this, answer](QWidget* form) {
      auto* startup = qobject_cast<TfrmStartup*>(form);
      // EXPECT with a plain return, because ASSERT can't be used in a function that returns a
      // value.
      EXPECT_NE(startup, nullptr);
      if (!startup) return 0;
      ++shown_;
      // The main window may still be under construction here, so frmMain is tested for null before
      // it is asked.
      mainVisible_ = frmMain && frmMain->isVisible();
      answer(startup);
      return startup->result();
    });
    main_ = new TfrmMain;
  }
  TestProgramDir dir_;
  TfrmMain* main_ = nullptr;
  int shown_ = 0;
  // Starts as true so that a test expecting false fails if the start-up window never came up.
  bool mainVisible_ = true;
};

TEST_F(FirstStartTest, LanguageChosenBeforeTheMainWindowShows) {
  Start([](TfrmStartup* form) {
    EXPECT_EQ(form->lblProduct->text(), "Q-Weave for HX9P");
    Click(form->rbEng);
    Click(form->btnOk);
  });
  EXPECT_EQ(shown_, 1);
  EXPECT_FALSE(mainVisible_);
  EXPECT_EQ(LangNo, 1);
  EXPECT_TRUE(main_->mmEng->isChecked());
  // The first index is the language and the second the message number. The list that was not
  // chosen must be filled too.
  EXPECT_FALSE(MsgTbl[0][1].isEmpty());
  EXPECT_FALSE(MsgTbl[1][1].isEmpty());
  EXPECT_EQ(main_->mmFile->title(), MsgTbl[1][1]);
}

TEST_F(FirstStartTest, WindowClosedWithoutAChoiceStartsInJapanese) {
  // The answer does nothing, so the window ends without a choice and LangNo falls back to 0.
  Start([](TfrmStartup*) {});
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(LangNo, 0);
  EXPECT_TRUE(main_->mmJpn->isChecked());
}

// --- Settings message box -------------------------------------------------------------------

TEST_F(BoxTest, SettingsBoxTextsOfEachMode) {
  struct Case {
    int mode, label, group, radio1;
  };
  // Label, group and first radio text are message numbers. Mode 0 takes its radio texts from 16
  // on, so the third is 16 + 2 = 18; in mode 1 it is 38 + 2 = 40.
  for (const Case& c : {Case{0, 148, 15, 16}, Case{1, 36, 37, 38}}) {
    SetModalHandler([&](QWidget*) {
      // Guards the comparisons below: an empty message would equal an empty label and prove
      // nothing.
      EXPECT_FALSE(Msg(c.label).isEmpty());
      EXPECT_EQ(frmMsgBox->windowTitle(), Msg(45));
      EXPECT_EQ(frmMsgBox->btnUpdate->text(), Msg(46));
      EXPECT_EQ(frmMsgBox->btnOk->text(), Msg(149));
      EXPECT_EQ(frmMsgBox->btnCancel->text(), Msg(150));
      EXPECT_EQ(frmMsgBox->lblMsg->text(), Msg(c.label));
      EXPECT_EQ(frmMsgBox->pnlMsg->title(), Msg(c.group));
      EXPECT_EQ(frmMsgBox->RadioButton1->text(), Msg(c.radio1));
      EXPECT_EQ(frmMsgBox->RadioButton3->text(), Msg(c.radio1 + 2));
      EXPECT_FALSE(frmMsgBox->btnUpdate->isEnabled());
      return mrOk;
    });
    EXPECT_EQ(AskSettingsBox(c.mode), mrOk);
  }
  // The box is reached through a global, so it is deleted here and the next test does not meet one
  // with this test's state.
  delete frmMsgBox;
}

TEST_F(BoxTest, SettingsBoxSelectsTheCurrentValue) {
  struct Case {
    int mode, value;
    bool checked[3];
  };
  const Case cases[] = {
      {0, 0, {true, false, false}}, {0, 2, {false, false, true}}, {1, 1, {false, true, false}},
      {1, 5, {false, false, false}},  // a value from the file outside 0..2: none
      {0, -1, {false, false, false}},
  };
  // Mode 0 shows BuildJob and mode 1 SetupDef; values 0 to 2 check RadioButton1 to RadioButton3.
  // For {0, 2}, BuildJob becomes 2 and only the third button is checked.
  for (const Case& c : cases) {
    (c.mode == 0 ? BuildJob : SetupDef) = c.value;
    SetModalHandler([&](QWidget*) {
      const QRadioButton* radios[3] = {frmMsgBox->RadioButton1, frmMsgBox->RadioButton2, frmMsgBox->RadioButton3};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->isChecked(), c.checked[i]) << c.mode << "/" << c.value << "/" << i;
      return mrCancel;
    });
    AskSettingsBox(c.mode);
  }
  delete frmMsgBox;
}

TEST_F(BoxTest, SettingsBoxChangesTheSettingOnlyThroughUpdate) {
  // Another choice answered Yes without Update: unchanged.
  BuildJob = 1;
  SetModalHandler([](QWidget*) {
    Click(frmMsgBox->RadioButton3);
    EXPECT_TRUE(frmMsgBox->btnUpdate->isEnabled());
    Click(frmMsgBox->btnOk);
    return frmMsgBox->result();
  });
  // Yes is returned although the new choice was dropped: the answer and the setting are
  // independent of each other.
  EXPECT_EQ(AskSettingsBox(TfrmMsgBox::kBuildJobMode), mrOk);
  EXPECT_EQ(BuildJob, 1);

  // Update, then No: changed, and still No.
  SetupDef = 1;
  SetModalHandler([](QWidget*) {
    Click(frmMsgBox->RadioButton3);
    Click(frmMsgBox->btnUpdate);
    EXPECT_FALSE(frmMsgBox->btnUpdate->isEnabled());
    // Checked while the box is still open: Update writes the setting at once, not when the box
    // closes.
    EXPECT_EQ(SetupDef, 2);
    Click(frmMsgBox->btnCancel);
    return frmMsgBox->result();
  });
  EXPECT_EQ(AskSettingsBox(TfrmMsgBox::kSetupDefMode), mrCancel);
  EXPECT_EQ(SetupDef, 2);
  // Update in the SetupDef mode must leave the other mode's setting alone.
  EXPECT_EQ(BuildJob, 1);

  // The window frame's close answers No.
  SetModalHandler([](QWidget*) {
    frmMsgBox->close();
    return frmMsgBox->result();
  });
  EXPECT_EQ(AskSettingsBox(TfrmMsgBox::kBuildJobMode), mrCancel);
  delete frmMsgBox;
}

TEST_F(BoxTest, EnterPressesTheFocusedButton) {
  // The settings box: the focus starts on Yes (the question before a build);
  // moved to No, Enter answers No.
  struct Case {
    bool onNo;
    int result;
  };
  for (const Case& c : {Case{false, mrOk}, Case{true, mrCancel}}) {
    SetModalHandler([&](QWidget*) {
      if (c.onNo) frmMsgBox->btnCancel->setFocus();
      EXPECT_EQ(frmMsgBox->focusWidget(), c.onNo ? frmMsgBox->btnCancel : frmMsgBox->btnOk);
      // The key goes to whichever button has the focus, so the result shows which one Enter
      // pressed: btnOk gives mrOk, btnCancel gives mrCancel.
      QTest::keyClick(frmMsgBox->focusWidget(), Qt::Key_Return);
      return frmMsgBox->result();
    });
    EXPECT_EQ(AskSettingsBox(TfrmMsgBox::kBuildJobMode), c.result) << c.onNo;
  }
  delete frmMsgBox;

  // The start-up window's OK, by the keypad's Enter.
  LangNo = 2;
  TfrmStartup form;
  form.show();
  Click(form.rbEng);
  form.btnOk->setFocus();
  // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so both need their
  // own check.
  QTest::keyClick(form.btnOk, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), mrOk);
  EXPECT_EQ(LangNo, 1);
}

// --- Version box ----------------------------------------------------------------------------

TEST_F(BoxTest, VersionBoxIconByEdition) {
  struct Case {
    int edition;
    const char* product;
    bool hx9p, nb, pkni, rm;
  };
  // The RM icon needs both edition 1 and an RM picture: edition 2 with the same file name shows no
  // icon at all. The "/x/" case has a directory in front, which must not disturb the match.
  const Case cases[] = {
      {0, "p-Knit.jpg", false, false, true, false}, {1, "HX9P-GK.jpg", true, false, false, false},
      {1, "/x/HX9P-RM.jpg", true, false, false, true}, {2, "HX9P-RM.jpg", false, false, false, false},
      {3, "NB-Core.jpg", false, true, false, false}, {4, "NB-Core.jpg", false, true, false, false},
  };
  TfrmHelp box;
  // Taken before the first show as the measure for the title without the RM icon. The same box
  // serves all cases, so the case after the RM one also proves that the narrowed title gets its
  // full width back.
  const int fullWidth = box.lblTitle->width();
  for (const Case& c : cases) {
    ProductNo = c.edition;
    ProductImage = QString::fromLatin1(c.product);
    // The box must pick up the new globals on each show, which is why every pass ends with hide.
    // The icons also count as visible only while the box itself is shown.
    box.show();
    EXPECT_EQ(box.imgHX9PIcon->isVisible(), c.hx9p) << c.edition << c.product;
    EXPECT_EQ(box.imgNBIcon->isVisible(), c.nb) << c.edition;
    EXPECT_EQ(box.imgPKniIcon->isVisible(), c.pkni) << c.edition;
    EXPECT_EQ(box.imgRMIcon->isVisible(), c.rm) << c.edition << c.product;
    // QRect::right() is x + width - 1, hence the + 1. A title at x 10 with width 90 has right()
    // 99, so the icon must stand at 104, leaving a gap of 4.
    if (c.rm)
      EXPECT_EQ(box.lblTitle->geometry().right() + 1, box.imgRMIcon->x() - 4);
    else
      EXPECT_EQ(box.lblTitle->width(), fullWidth);
    EXPECT_EQ(box.lblTitle->text(), AppTitle);
    box.hide();
  }
  // Whichever icon shows stands at the same place.
  EXPECT_EQ(box.imgNBIcon->pos(), box.imgHX9PIcon->pos());
  EXPECT_EQ(box.imgPKniIcon->pos(), box.imgHX9PIcon->pos());
  EXPECT_EQ(box.windowTitle(), "Q-Weave Version");
}

TEST_F(BoxTest, VersionBoxShowsTheBannersOnlyOnceABoardAnswered) {
  TfrmHelp box;
  box.show();
  EXPECT_FALSE(box.lblBuildVer->isVisible());
  EXPECT_FALSE(box.lblLoaderVer->isVisible());
  EXPECT_TRUE(box.lblAppVer->text().startsWith("App Version : "));
  box.hide();

  // Set while the box is hidden; the next show must turn both labels on and fill them.
  FirmwareBanner = "HX9P Monitor V2.1";
  LoaderBanner = "HX9P Boot Loader V1.0";
  box.show();
  EXPECT_TRUE(box.lblBuildVer->isVisible());
  EXPECT_EQ(box.lblBuildVer->text(), "Build Version : HX9P Monitor V2.1");
  EXPECT_TRUE(box.lblLoaderVer->isVisible());
  EXPECT_EQ(box.lblLoaderVer->text(), "Loader Version : HX9P Boot Loader V1.0");
}

TEST_F(BoxTest, VersionButtonOpensTheDownloadPageOfTheSettings) {
  const QString record = dir.file("opened.txt");
  const QString opener = dir.file("opener.sh");
  // The script writes each argument followed by a bar. An address split at its blank would leave
  // two bars in the record instead of one.
  WriteFileBytes(opener, ("#!/bin/sh\nprintf '%s|' \"$@\" > '" + record + "'\n").toUtf8());
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  SetShellOpener(opener);
  TfrmHelp box;
  box.show();

  // No address in the settings: told, nothing started.
  DownloadPageAddress.clear();
  Click(box.btnVelmor);
  // ASSERT, because the next line reads boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("DownPage"));
  EXPECT_FALSE(QFile::exists(record));

  // The address goes to the opener as one argument.
  DownloadPageAddress = "https://example.org/q weave?v=1&x=2";
  Click(box.btnVelmor);
  // The record is read right after the click, so the click must not return before the opener has
  // finished.
  EXPECT_EQ(ReadFileBytes(record), "https://example.org/q weave?v=1&x=2|");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(box.btnVelmor->isEnabled());

  // An opener that cannot start or reports failure is told.
  for (const QString& program : {dir.file("missing-opener"), QStringLiteral("false")}) {
    SetShellOpener(program);
    Click(box.btnVelmor);
    EXPECT_TRUE(box.btnVelmor->isEnabled());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Can't Process Start!");
    EXPECT_EQ(boxes.back().caption, "Warnning");
    EXPECT_EQ(boxes.back().flags, MB_OK | MB_ICONWARNING);
  }
  // An address without a scheme is no address.
  SetShellOpener(opener);
  // The working opener is back in place, so the warning can only come from the address.
  DownloadPageAddress = "example.org";
  Click(box.btnVelmor);
  EXPECT_EQ(boxes.back().text, "Can't Process Start!");
  // One box for the empty address, two for the failing openers and one for the missing scheme; the
  // successful opening added none.
  EXPECT_EQ(boxes.size(), 4u);
}

// The hint about the missing download page speaks the chosen language only.
TEST_F(BoxTest, MissingDownloadPageHintIsInTheChosenLanguage) {
  TfrmHelp box;
  box.show();
  DownloadPageAddress.clear();
  // The range runs from the start of hiragana through katakana to the end of the main block of CJK
  // ideographs, so plain English text has no character in it.
  const auto isJapanese = [](QChar c) { return c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF; };
  for (const int lang : {0, 1}) {
    LangNo = lang;
    // Emptied on each pass, so boxes[0] is the hint in the language just set.
    boxes.clear();
    Click(box.btnVelmor);
    ASSERT_EQ(boxes.size(), 1u);
    const QString& text = boxes[0].text;
    EXPECT_TRUE(text.contains("DownPage") && text.contains("[PRJ]") && text.contains(ProgramIniPath())) << text.toStdString();
    EXPECT_EQ(text.contains("No download page"), lang == 1) << text.toStdString();
    EXPECT_EQ(std::any_of(text.begin(), text.end(), isJapanese), lang == 0) << text.toStdString();
  }
}

TEST_F(BoxTest, DownloadPageAddressIsASettingOfSectionPrj) {
  const QString ini = dir.file("settings.ini");
  // Lower-case names and blanks around the value: reading must ignore the case and trim the
  // address.
  WriteFileBytes(ini, "[prj]\r\ndownpage= https://example.org/dl \r\n");
  ReadIni(ini);
  EXPECT_EQ(DownloadPageAddress, "https://example.org/dl");
  DownloadPageAddress = "https://example.org/new";
  ASSERT_TRUE(WriteIni(ini));
  // Emptied so that the value checked next can only have come from the file.
  DownloadPageAddress.clear();
  ReadIni(ini);
  EXPECT_EQ(DownloadPageAddress, "https://example.org/new");
  // A file without the entry must empty the address, not leave the one read before.
  WriteFileBytes(ini, "");
  ReadIni(ini);
  EXPECT_TRUE(DownloadPageAddress.isEmpty());
}

// The version box through the main window's menu item.
class VersionMenuTest : public MainWindowTest {};

TEST_F(VersionMenuTest, VersionItemShowsTheBoxWithTheMainCaption) {
  int shown = 0;
  SetModalHandler([&](QWidget* form) {
    ++shown;
    EXPECT_EQ(form, frmHelp);
    // The caption is compared with the live title of the main window, so the two cannot drift
    // apart.
    EXPECT_EQ(frmHelp->lblAppVer->text(), "App Version : " + main_->windowTitle());
    Click(frmHelp->btnOk);
    return frmHelp->result();
  });
  // The trigger runs the whole modal call before it returns, so the count can be checked straight
  // after.
  main_->mmVersion->trigger();
  EXPECT_EQ(shown, 1);
}

}  // namespace
