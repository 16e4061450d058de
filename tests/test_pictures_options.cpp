// The main window's hidden picture commands, the work-space colour, the
// display switches and the language switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/LanguageLists.h"
#include "editor/PageWidgets.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "blocks/V_Uss.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Jpeg.h"
#include "platform/QtTranslation.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Drives the main window through menu actions and double clicks, then checks the globals,
// palettes, pixmaps and lists that change. File and colour dialogs are answered by handlers, so a
// handler has to be installed before its action is triggered. Settings such as ProductImage,
// WsColor and LangNo are globals, and steps within a test build on the values left by earlier
// steps. The plain tests among them do without the window and cover the JPEG size limits and Qt's
// own translation.
class OptionsTest : public MainWindowTest {
 protected:
  // A colour handler may capture a test's locals by reference, so it must not stay installed once
  // the test body has ended.
  void TearDown() override {
    SetColorDialogHandler(nullptr);
    MainWindowTest::TearDown();
  }
  // The text colour doubles as the state of the label: the button face colour makes it unseen, red
  // goes with hidden items and blue with shown ones.
  QColor LabelColour() const { return main_->lblProduct->palette().color(QPalette::WindowText); }
  QColor ButtonFace() const { return main_->palette().color(QPalette::Button); }
  // Not the opposite of ItemsHidden: when some items are visible and some are not, both return
  // false, so a mixed state passes neither check.
  bool ItemsShown(std::initializer_list<QAction*> items) const {
    for (QAction* a : items)
      if (!a->isVisible()) return false;
    return true;
  }
  bool ItemsHidden(std::initializer_list<QAction*> items) const {
    for (QAction* a : items)
      if (a->isVisible()) return false;
    return true;
  }
  // Answers the picture dialog with `answer`, recording the call.
  void AnswerPictureDialog(const QString& answer) {
    // The answer is captured by value because the handler runs after this function has returned. A
    // later call replaces the answer, while dialogs_ keeps growing over the whole test.
    SetFileDialogHandler([this, answer](const FileDialogCall& call) {
      dialogs_.push_back(call);
      return answer;
    });
  }
  std::vector<FileDialogCall> dialogs_;
};

// A JPEG whose header claims a size beyond any screen is refused before it is
// decoded; sizes within the limits are decoded.
TEST(Pictures, JpegLargerThanAnyScreenIsRefused) {
  TestProgramDir dir(false);
  // The cases sit on both sides of the limits. A side of 16384 is taken and 16385 is refused, but
  // 16384 x 4097 (67,125,248 pixels) is refused too although neither side is over 16384, so the
  // area is limited as well as the sides.
  const struct {
    int width, height;
    bool taken;
  } cases[] = {
      {8, 8, true},          {16384, 8, true},       {8, 16384, true},      {65000, 65000, false},
      {16385, 8, false},     {8, 16385, false},      {16384, 4097, false},  {65535, 1, false},
  };
  for (const auto& c : cases) {
    const QString path = dir.file(QStringLiteral("p%1x%2.jpg").arg(c.width).arg(c.height));
    ASSERT_TRUE(WriteFileBytes(path, JpegClaiming(c.width, c.height)));
    const QImage image = LoadJpeg(path);
    EXPECT_EQ(!image.isNull(), c.taken) << c.width << "x" << c.height;
    if (c.taken) {
      EXPECT_EQ(image.size(), QSize(c.width, c.height));
    }
    // The general picture loader has to agree with LoadJpeg, so a refused JPEG does not get in by
    // another route.
    EXPECT_EQ(LoadPictureFile(path).isNull(), !c.taken) << c.width << "x" << c.height;
  }
}

TEST_F(OptionsTest, DoubleClicksRevealAndHideThePictureItems) {
  QAction* product = main_->mmProductImage;
  QAction* wallpaper = main_->mmWallpaper;
  QAction* logo = main_->mmLogoImage;
  QAction* colour = main_->mmWsColor;
  EXPECT_TRUE(ItemsHidden({product, wallpaper, logo, colour}));
  EXPECT_EQ(LabelColour(), ButtonFace());  // the label cannot be seen

  // The picture switches the label between unseen and seen, the label switches the items. The
  // order of the clicks matters, as each one starts from the state the last one left.
  QTest::mouseDClick(main_->imgProduct, Qt::LeftButton);
  EXPECT_EQ(LabelColour(), QColor(Qt::red));
  QTest::mouseDClick(main_->lblProduct, Qt::LeftButton);
  EXPECT_EQ(LabelColour(), QColor(Qt::blue));
  EXPECT_TRUE(ItemsShown({product, wallpaper, logo, colour}));
  QTest::mouseDClick(main_->lblProduct, Qt::LeftButton);
  EXPECT_EQ(LabelColour(), QColor(Qt::red));
  EXPECT_TRUE(ItemsHidden({product, wallpaper, logo, colour}));

  // Shown again, then the picture hides the label and two of the items.
  QTest::mouseDClick(main_->lblProduct, Qt::LeftButton);
  QTest::mouseDClick(main_->imgProduct, Qt::LeftButton);
  EXPECT_EQ(LabelColour(), ButtonFace());
  EXPECT_TRUE(ItemsHidden({wallpaper, colour}));
  EXPECT_TRUE(ItemsShown({product, logo}));
}

TEST_F(OptionsTest, ProductPictureFromTheDialog) {
  // Copied first, because the command overwrites ProductImage and the dialog must have been
  // offered the former picture.
  const QString before = ProductImage;
  const QString chosen = dir_->file("NB-Core.jpg");
  AnswerPictureDialog(chosen);
  main_->mmProductImage->trigger();
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_FALSE(dialogs_[0].save);
  EXPECT_EQ(dialogs_[0].folder, ProgramDir());
  EXPECT_EQ(dialogs_[0].fileName, before);
  EXPECT_EQ(ProductImage, chosen);
  EXPECT_EQ(main_->imgProduct->pixmap().size(), LoadPicture(chosen).size());

  // Cancelled: nothing changes. Not a picture: told, nothing changes.
  AnswerPictureDialog(QString());
  main_->mmProductImage->trigger();
  EXPECT_EQ(ProductImage, chosen);
  const QString text = dir_->file("notes.txt");
  WriteFileBytes(text, "not a picture");
  AnswerPictureDialog(text);
  main_->mmProductImage->trigger();
  EXPECT_EQ(ProductImage, chosen);
  // One box after three commands: the good picture and the cancelled dialog showed none.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].text.contains(text));
}

TEST_F(OptionsTest, WallpaperAndLogoFromTheDialog) {
  const QString wallpaper = dir_->file("NBX_Wallpaper.jpg");
  AnswerPictureDialog(wallpaper);
  main_->mmWallpaper->trigger();
  EXPECT_EQ(dialogs_.back().fileName, dir_->file("HX9P_Wallpaper.jpg"));
  EXPECT_EQ(WallpaperImage, wallpaper);
  EXPECT_EQ(main_->imgWallpaper.size(), LoadPicture(wallpaper).size());

  const QString logo = dir_->file("RM_Logo.jpg");
  AnswerPictureDialog(logo);
  main_->mmLogoImage->trigger();
  EXPECT_EQ(LogoImage, logo);
  EXPECT_TRUE(main_->imgLogo->isVisible());
  EXPECT_FALSE(main_->imgLogo->pixmap().isNull());
  EXPECT_EQ(main_->imgLogo->width(), main_->pnlButton->width());
  // QRect::bottom() is top + height - 1, so a logo directly below passes: a picture at y 0 with
  // height 100 has bottom 99, and a logo at y 100 does not overlap it.
  EXPECT_GT(main_->imgLogo->y(), main_->imgProduct->geometry().bottom());
}

TEST_F(OptionsTest, WorkspaceColourGoesToTheMainPage) {
  main_->OpenPage(1);
  TfrmProg* sub = ProgPages[1];
  const QColor subBefore = sub->pnlLayout->palette().color(QPalette::Window);
  unsigned int offered = 0;
  // The parameter works both ways: it arrives holding the current colour, and what is written to
  // it counts only when the handler returns true.
  SetColorDialogHandler([&](unsigned int& colour) {
    offered = colour;
    colour = 0x00FF8040;  // red 0x40, green 0x80, blue 0xFF
    return true;
  });
  const unsigned int before = WsColor;
  main_->mmWsColor->trigger();
  EXPECT_EQ(offered, before);
  EXPECT_EQ(WsColor, 0x00FF8040u);
  // WsColor keeps red in its lowest byte while QColor takes red first, so 0x00FF8040 becomes
  // (0x40, 0x80, 0xFF).
  EXPECT_EQ(MainPage()->pnlLayout->palette().color(QPalette::Window), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(sub->pnlLayout->palette().color(QPalette::Window), subBefore);  // takes it when opened again
  main_->OpenPage(2);
  EXPECT_EQ(ProgPages[2]->pnlLayout->palette().color(QPalette::Window), QColor(0x40, 0x80, 0xFF));

  // Writes a colour and still returns false, so the test fails if the command keeps the written
  // value without looking at the result.
  SetColorDialogHandler([](unsigned int& colour) {
    colour = 0x123456;
    return false;  // cancelled
  });
  main_->mmWsColor->trigger();
  EXPECT_EQ(WsColor, 0x00FF8040u);
}

TEST_F(OptionsTest, DisplaySwitchesToggleOnEveryOpenPage) {
  main_->OpenPage(3);
  EXPECT_FALSE(main_->mmGrid->isChecked());
  main_->mmGrid->trigger();
  EXPECT_TRUE(main_->mmGrid->isChecked());
  // isHidden() asks for the grid's own hidden flag; isVisible() would also depend on whether the
  // page around it is showing.
  EXPECT_FALSE(MainPage()->imgGrid->isHidden());
  EXPECT_FALSE(ProgPages[3]->imgGrid->isHidden());
  main_->mmGrid->trigger();
  EXPECT_TRUE(MainPage()->imgGrid->isHidden());
  EXPECT_TRUE(ProgPages[3]->imgGrid->isHidden());

  EXPECT_TRUE(main_->mmDelQuery->isChecked());
  main_->mmDelQuery->trigger();
  EXPECT_FALSE(main_->mmDelQuery->isChecked());
  EXPECT_TRUE(main_->mmLineNo->isChecked());
  EXPECT_FALSE(main_->mmLineNo->isVisible());
}

TEST_F(OptionsTest, LogDoubleClickClearsIt) {
  main_->memoMsg->show();
  main_->memoMsg->appendPlainText("CN1=123");
  // A QPlainTextEdit gets its mouse events through its viewport, so the click is sent there and
  // not to the widget itself.
  QTest::mouseDClick(main_->memoMsg->viewport(), Qt::LeftButton);
  EXPECT_TRUE(main_->memoMsg->toPlainText().isEmpty());
}

TEST_F(OptionsTest, LanguageSwitchRewritesModifiedPagesAndLists) {
  main_->OpenPage(2);
  MainPage()->CreateBlock(0, kWait);
  ProgPages[2]->CreateBlock(0, kWait);
  MainPage()->SetModified(true);
  ProgPages[2]->SetModified(true);
  // Makes sure the run starts in language 0; otherwise the first switch below might change
  // nothing.
  ASSERT_EQ(MainPage()->StatusText(1), MsgTbl[0][78]);

  // A dialog's language-dependent list, rebuilt on each switch while it lives.
  QString listEntry;
  int rebuilds = 0;
  auto* dialog = new QObject;
  // Registering does not run the update: the count is 1 after the first switch. The lambda refers
  // to locals of this test, so its owner is deleted before they go.
  AddLanguageListUpdate(dialog, [&] {
    ++rebuilds;
    listEntry = Msg(84);
  });

  main_->mmEng->trigger();
  EXPECT_EQ(LangNo, 1);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(listEntry, MsgTbl[1][84]);
  for (TfrmProg* page : {MainPage(), ProgPages[2]}) {
    EXPECT_TRUE(page->Modified);
    EXPECT_EQ(page->StatusText(1), MsgTbl[1][78]);
  }
  EXPECT_EQ(main_->mmFile->title(), MsgTbl[1][1]);

  main_->mmJpn->trigger();
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(listEntry, MsgTbl[0][84]);
  EXPECT_EQ(MainPage()->StatusText(1), MsgTbl[0][78]);

  delete dialog;  // gone: no longer rebuilt
  main_->mmEng->trigger();
  EXPECT_EQ(rebuilds, 2);
}

TEST_F(OptionsTest, UltrasonicListFollowsTheLanguageSwitch) {
  // With equal texts the checks below would pass even if the list were never rebuilt.
  ASSERT_NE(MsgTbl[0][130], MsgTbl[1][130]);
  for (QAction* language : {main_->mmEng, main_->mmJpn}) {
    language->trigger();
    // The list of the dialog created at start, before it opens again.
    EXPECT_EQ(frmUss->cmbVar->count(), 27);
    // Entry n carries the nth letter, 1 for A up to 26 for Z; entry 0 comes before them, which
    // makes 27.
    EXPECT_EQ(frmUss->cmbVar->itemText(1), MsgTbl[LangNo][130] + " A");
    EXPECT_EQ(frmUss->cmbVar->itemText(26), MsgTbl[LangNo][130] + " Z");
    EXPECT_EQ(frmUss->cmbVar->currentIndex(), 0);
  }
}

// The buttons of a Qt message box as the user reads them.
QString QtYesText() {
  // A new box for each call, as the button takes its text when it is created. The box is never
  // shown.
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes);
  return box.button(QMessageBox::Yes)->text();
}

TEST_F(OptionsTest, QtOwnTextsFollowEachLanguageSwitch) {
  main_->mmJpn->trigger();
  EXPECT_EQ(QtLanguage(), "ja");
  EXPECT_NE(QtYesText(), "&Yes");  // Qt's Japanese texts come with the program's packages
  main_->mmEng->trigger();
  EXPECT_EQ(QtLanguage(), "");
  EXPECT_EQ(QtYesText(), "&Yes");
  main_->mmJpn->trigger();
  EXPECT_EQ(QtLanguage(), "ja");
  // Qt's translation belongs to the application and not to the window, so it is put back to
  // English for the tests that follow.
  UseQtLanguage("en");
}

TEST(QtTranslation, WithoutItsFileQtStaysEnglish) {
  QTemporaryDir noTranslations;
  ASSERT_TRUE(noTranslations.isValid());
  // Starts from English, so the failed load below has no earlier translation to leave in place.
  UseQtLanguage("en");
  EXPECT_FALSE(UseQtLanguage("ja", noTranslations.path()));
  EXPECT_EQ(QtLanguage(), "");
  EXPECT_EQ(QtYesText(), "&Yes");
  EXPECT_TRUE(UseQtLanguage("en", noTranslations.path()));  // English needs no file
}

}  // namespace
