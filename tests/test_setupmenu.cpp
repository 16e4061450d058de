// The install menu: its INI file, the window set up from it, starting and
// waiting for its targets; and the shell helper it starts them through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/QtTranslation.h"
#include "platform/Shell.h"
#include "setupmenu/MenuIni.h"
#include "setupmenu/V_Main.h"
#include "tests/support/BoxWatch.h"
#include "tests/support/TestEnv.h"

using namespace setupmenu;

namespace {

// Every test gets its own fixture object, and so its own folder and an empty list of boxes. Tests
// write the INI file and scripts first and create the window afterwards, since the window reads
// the file when it is shown.
class SetupMenuTest : public ::testing::Test {
 protected:
  TestProgramDir dir;
  QList<MessageBoxCall> boxes;

  void SetUp() override {
    // Records each box and answers it at once, so no test waits for a user. The handler holds a
    // pointer to this fixture and must be gone before the fixture is destroyed.
    SetMessageBoxHandler([this](const MessageBoxCall& call) {
      boxes.append(call);
      return IDOK;
    });
  }
  void TearDown() override {
    // The handler and the opener outlive a single test, so both are put back here, even for tests
    // that changed neither.
    SetMessageBoxHandler(nullptr);
    SetShellOpener(QStringLiteral("xdg-open"));
  }

  QString IniFile() const { return dir.file("QWeaveSetupMenu.ini"); }

  // Replaces the shipped INI file with the given FILE entries.
  void WriteIni(const QString& entries) {
    // Entries must bring their own line ends. A failed ASSERT leaves this helper only; the calling
    // test goes on.
    ASSERT_TRUE(WriteFileBytes(IniFile(), ToAnsi("[FILE]\r\n" + entries)));
  }

  // An executable shell script in the program folder.
  QString WriteScript(const QString& name, const QByteArray& body) {
    const QString path = dir.file(name);
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(WriteFileBytes(path, "#!/bin/sh\n" + body));
    // The execute bit decides how the shell helper treats the file: with it the script is run,
    // without it the file would be handed to the opener.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
  }

  // A script that writes its arguments, one a line, into `marker`.
  QString MarkerScript(const QString& name, const QString& marker) {
    // The quoted "$@" keeps an argument with spaces on one line. The redirection creates the
    // marker even when there are no arguments, so its mere existence proves that the script ran.
    // The marker's path stands in single quotes and must not contain one.
    return WriteScript(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(marker) + "'\n");
  }

  // An empty log gives a list of one empty string, not an empty list.
  QStringList LogLines(const TfrmMain& form) const { return form.memoLog->toPlainText().split('\n'); }
};

// The window of the menu, shown offscreen, so that it reads its INI file.
struct ShownMenu {
  TfrmMain form;
  ShownMenu() { form.show(); }
};

// The widget's corner is mapped to window coordinates first, since its own position is relative to
// its direct parent. The whole rectangle must lie inside, so a widget cut off at an edge fails.
bool InsideWindow(const QWidget* widget, const QWidget* window) {
  const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return window->rect().contains(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// INI file

TEST_F(SetupMenuTest, MissingIniGivesDefaults) {
  QFile::remove(IniFile());
  EXPECT_EQ(MenuIniPath(), ProgramDir() + "QWeaveSetupMenu.ini");
  const TMenuIni m = ReadMenuIniFile(MenuIniPath());
  // The application's installer is the one value with a default; the rest stay empty.
  EXPECT_EQ(m.AppFile, ProgramDir() + "qvzApp/Setup.exe");
  for (const QString* value : {&m.ApTitle, &m.QvzLogo, &m.AppName, &m.AppImg, &m.AppCmt, &m.UsbDw10, &m.UsbDw11,
                               &m.UsbCmt, &m.DocPath, &m.DocCmt})
    EXPECT_TRUE(value->isEmpty()) << value->toStdString();
}

TEST_F(SetupMenuTest, IniValuesAndPaths) {
  // Mixes what a hand-written file may hold: section and keys in either case, CP932 text, a quoted
  // value, backslashes, and one line that ends in a bare line feed.
  ASSERT_TRUE(WriteFileBytes(IniFile(), ToAnsi("[file]\r\n"
                                               "ap_title=ロボット Menu\r\n"
                                               "APP_NAME=\" Robot \"\r\n"
                                               "APP_FILE=\r\n"
                                               "USB_DW10=Driver\\Win10\\setup.sh\r\n"
                                               "USB_DW11=/opt/driver/setup.sh\r\n"
                                               "DOC_PATH=My Docs\n"
                                               "[Other]\r\n"
                                               "USB_CMT_=elsewhere\r\n")));
  const TMenuIni m = ReadMenuIniFile(IniFile());
  EXPECT_EQ(m.ApTitle, QStringLiteral("ロボット Menu"));  // CP932 on disk, keys in any case
  // The quotes are removed but the spaces they protect are kept.
  EXPECT_EQ(m.AppName, QStringLiteral(" Robot "));
  EXPECT_EQ(m.AppFile, "");  // present but empty: no installer, not the default
  // A relative path gets the program folder in front and its backslashes turned into slashes; the
  // absolute path in the next check stays as it is.
  EXPECT_EQ(m.UsbDw10, ProgramDir() + "Driver/Win10/setup.sh");
  EXPECT_EQ(m.UsbDw11, "/opt/driver/setup.sh");
  EXPECT_EQ(m.DocPath, ProgramDir() + "My Docs");
  EXPECT_EQ(m.UsbCmt, "");  // only section FILE counts
}

TEST_F(SetupMenuTest, CommentFilesLoadLikeStringLists) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const QString jp = QStringLiteral("日本語");
  // A final line end adds no empty line, while a blank line in the middle is kept: "A\nB\n\nC"
  // gives four entries. The UTF-16 row copies the string's units in the machine's byte order, so
  // it matches its FF FE mark on little-endian machines.
  const Case cases[] = {
      {"cp932", ToAnsi(jp) + "\r\nB\r\n", {jp, "B"}},
      {"lf and no final line end", "A\nB\n\nC", {"A", "B", "", "C"}},
      {"cr only", "A\rB\r", {"A", "B"}},
      {"utf8 bom", "\xEF\xBB\xBF" + jp.toUtf8() + "\r\n", {jp}},
      {"utf16 bom", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(jp.utf16()), jp.size() * 2),
       {jp}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    const QString path = dir.file(QString::fromLatin1(c.name) + ".txt");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    EXPECT_EQ(LoadTextLines(path), c.lines) << c.name;
  }
  // A missing file gives the same empty list as an empty one, so callers cannot tell the two apart
  // by the result.
  EXPECT_TRUE(LoadTextLines(dir.file("none.txt")).isEmpty());
}

// ---------------------------------------------------------------------------
// Window set-up

TEST_F(SetupMenuTest, OnlyDocPathShowsApplicationAndDocumentsButNoDriverGroup) {
  // APP_FILE is absent here, not empty, so the default installer path applies and the application
  // group is shown although the file names no application.
  WriteIni("DOC_PATH=Docs\r\n");
  ShownMenu menu;
  TfrmMain& f = menu.form;
  EXPECT_TRUE(f.gboxApp->isVisible());
  EXPECT_TRUE(f.pnlDoc->isVisible());
  EXPECT_FALSE(f.gboxUSB->isVisible());
  EXPECT_FALSE(f.imgApp->isVisible());  // no picture: the panel's "None Image" shows
  EXPECT_EQ(f.pnlHX->text(), "None Image");
  EXPECT_EQ(f.gboxApp->title(), " Application ");
  // With no AP_TITLE the application's name serves as the title.
  EXPECT_EQ(f.lblTitle->text(), QApplication::applicationName());
  EXPECT_TRUE(f.imgLogo->pixmap().isNull());
  // Comment files that are not named leave the design texts.
  EXPECT_EQ(f.memoAppCmt->toPlainText(), "memoAppCmt");
  EXPECT_EQ(f.memoDocCmt->toPlainText(), "memoDocCmt");
  // The driver group leaves no hole and nothing is cut off.
  EXPECT_EQ(f.gboxApp->y(), f.gboxUSB->y());
  // The window is as high as its base panel plus 4 pixels, so it shrinks along with the panel when
  // a group is hidden.
  EXPECT_EQ(f.height(), f.pnlBase->height() + 4);
  EXPECT_TRUE(InsideWindow(f.btnClose, &f));
  EXPECT_TRUE(InsideWindow(f.btnDoc, &f));
}

TEST_F(SetupMenuTest, ShippedIniSetsUpEveryPart) {
  ShownMenu menu;
  TfrmMain& f = menu.form;
  EXPECT_EQ(f.lblTitle->text(), MenuIni.ApTitle);
  // Without this check, a title missing from both the window and the INI values would pass the
  // comparison above.
  EXPECT_FALSE(MenuIni.ApTitle.isEmpty());
  EXPECT_FALSE(f.imgLogo->pixmap().isNull());
  EXPECT_TRUE(f.imgApp->isVisible());
  EXPECT_EQ(f.gboxApp->title(), MenuIni.AppName);
  for (QPlainTextEdit* memo : {f.memoUSB, f.memoAppCmt, f.memoDocCmt}) {
    EXPECT_FALSE(memo->toPlainText().isEmpty());
    // In the design each memo holds its own object name, so a text that differs from the name came
    // from a file.
    EXPECT_NE(memo->toPlainText(), memo->objectName()) << memo->objectName().toStdString();  // loaded
  }
  EXPECT_TRUE(f.memoUSB->toPlainText().contains(QStringLiteral("ドライバ")));
  EXPECT_TRUE(f.rbWin11->isChecked());
  // The element type is spelled out because the list mixes labels, groups and buttons, from which
  // no common type can be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{f.lblTitle, f.imgLogo, f.gboxUSB, f.gboxApp, f.pnlDoc, f.btnUSB,
                                                    f.btnApp, f.btnDoc, f.btnClose})
    EXPECT_TRUE(w->isVisible() && InsideWindow(w, &f)) << w->metaObject()->className();
  EXPECT_FALSE(f.memoLog->isVisible());
}

TEST_F(SetupMenuTest, NamedButMissingOrBrokenFilesAreSkipped) {
  // The name promises a picture but the content is plain text, so the failure comes when it is
  // decoded, not when the file is looked up.
  ASSERT_TRUE(WriteFileBytes(dir.file("broken.png"), "not a picture"));
  WriteIni("QVZ_LOGO=none.png\r\nAPP_IMG_=broken.png\r\nAPP_CMT_=none.txt\r\n"
           "USB_CMT_=none.txt\r\nDOC_PATH=Docs\r\nDOC_CMT_=none.txt\r\n");
  ShownMenu menu;
  TfrmMain& f = menu.form;
  // A file that cannot be used for decoration is passed over silently; boxes are for targets the
  // user tries to start.
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(f.imgLogo->pixmap().isNull());
  EXPECT_FALSE(f.imgApp->isVisible());
  EXPECT_TRUE(f.gboxUSB->isVisible());  // named, so shown even though its text is missing
  EXPECT_EQ(f.memoUSB->toPlainText(), "memoUSB");
  EXPECT_EQ(f.memoAppCmt->toPlainText(), "memoAppCmt");
  EXPECT_EQ(f.memoDocCmt->toPlainText(), "memoDocCmt");
}

TEST_F(SetupMenuTest, PicturesLargerThanAnyScreenAreSkipped) {
  // 65000 by 65000 is 4,225,000,000 pixels, about 17 GB at four bytes each, so the picture has to
  // be turned down by its claimed size.
  ASSERT_TRUE(WriteFileBytes(dir.file("huge.jpg"), JpegClaiming(65000, 65000)));
  WriteIni("QVZ_LOGO=huge.jpg\r\nAPP_IMG_=huge.jpg\r\n");
  ShownMenu menu;
  EXPECT_TRUE(menu.form.imgLogo->pixmap().isNull());
  EXPECT_FALSE(menu.form.imgApp->isVisible());
}

// Whatever fonts the machine has: a long title is made smaller, and one that
// still does not fit is cut with an ellipsis, the whole text in the tooltip.
TEST_F(SetupMenuTest, LongTitleIsMadeSmallerToFit) {
  const QString longTitle = QStringLiteral("A very long title for the install menu that goes on");
  const struct {
    QString title;
    // A cut is allowed here, not demanded: whether the 51-character title fits once it is smaller
    // depends on the fonts of the machine.
    bool mayBeCut;
  } cases[] = {
      {QStringLiteral("Menu"), false},
      {longTitle, true},
      {longTitle + longTitle + longTitle + longTitle, true},  // too long at any size
  };
  for (const auto& c : cases) {
    WriteIni("AP_TITLE=" + c.title + "\r\n");
    ShownMenu menu;
    const QLabel* title = menu.form.lblTitle;
    // Taken from the label after it was shown, so the width is measured with the reduced font.
    const QFontMetrics metrics = title->fontMetrics();
    EXPECT_LE(metrics.horizontalAdvance(title->text()), title->contentsRect().width()) << c.title.toStdString();
    EXPECT_EQ(title->toolTip(), c.title);
    if (title->text() != c.title) {
      EXPECT_TRUE(c.mayBeCut) << c.title.toStdString();
      EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
      // Without its last character, the ellipsis, the shown text must be an unchanged beginning of
      // the title.
      EXPECT_TRUE(c.title.startsWith(title->text().chopped(1))) << title->text().toStdString();
    }
    // Singles out the fourfold title, which has 204 characters; the single one has 51.
    if (c.title.size() > 100) {
      EXPECT_NE(title->text(), c.title);  // never fits 361 pixels
    }
    if (c.title != QStringLiteral("Menu")) {
      // 32 pixels is the size a short title keeps, so anything below it shows that the label was
      // shrunk.
      EXPECT_LT(title->font().pixelSize(), 32);
    } else {
      EXPECT_EQ(title->font().pixelSize(), 32);
    }
  }
}

TEST_F(SetupMenuTest, QtTextsFollowTheLocale) {
  // A default-constructed QLocale copies the current default, which is put back after the loop.
  const QLocale before;
  const struct {
    QLocale locale;
    const char* qtLanguage;
  } cases[] = {
      {QLocale(QLocale::Japanese, QLocale::Japan), "ja"},
      {QLocale(QLocale::English, QLocale::UnitedStates), ""},
      {QLocale::c(), ""},
      {QLocale(QLocale::German, QLocale::Germany), ""},  // the menu's own texts are English
  };
  for (const auto& c : cases) {
    // Must come before the window is created, which picks the language of Qt's own texts from the
    // default locale.
    QLocale::setDefault(c.locale);
    ShownMenu menu;
    EXPECT_EQ(QtLanguage(), c.qtLanguage) << c.locale.name().toStdString();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    // "&Yes" is Qt's untranslated text. The two sides must agree: it appears exactly when no Qt
    // language is in use.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text() == "&Yes", QtLanguage().isEmpty());
  }
  // Locale and Qt language belong to the whole process and would otherwise carry over into later
  // tests.
  QLocale::setDefault(before);
  UseQtLanguage("en");
}

TEST_F(SetupMenuTest, EnterOnTheFocusedCloseButtonClosesTheMenu) {
  ShownMenu menu;
  menu.form.btnClose->setFocus();
  QTest::keyClick(menu.form.btnClose, Qt::Key_Return);
  EXPECT_FALSE(menu.form.isVisible());
}

TEST_F(SetupMenuTest, TitleDoubleClickTogglesTheLog) {
  // None of these targets exists. The log lists the paths as they were resolved, and nothing is
  // started.
  WriteIni("APP_FILE=app.sh\r\nUSB_DW10=d10\r\nUSB_DW11=d11\r\nUSB_CMT_=u.txt\r\nDOC_PATH=Docs\r\n");
  ShownMenu menu;
  TfrmMain& f = menu.form;
  const int closedHeight = f.height();
  // Seven lines, one for each path; keys that were not given keep their line with nothing after
  // the colon.
  EXPECT_EQ(LogLines(f), (QStringList{"AppFile:" + dir.file("app.sh"), "AppImg :", "AppCmt :",
                                      "USBDw10:" + dir.file("d10"), "USBDw11:" + dir.file("d11"),
                                      "USBCmt :" + dir.file("u.txt"), "DocPath:" + dir.file("Docs")}));

  QTest::mouseDClick(f.lblTitle, Qt::LeftButton);
  EXPECT_EQ(f.TitleTag, 1);
  EXPECT_TRUE(f.memoLog->isVisible());
  EXPECT_EQ(f.height(), f.pnlBase->height() + f.memoLog->height() + 6);
  EXPECT_TRUE(InsideWindow(f.memoLog, &f));

  QTest::mouseDClick(f.lblTitle, Qt::LeftButton);
  EXPECT_EQ(f.TitleTag, 0);
  EXPECT_FALSE(f.memoLog->isVisible());
  // The second double-click must restore the exact height, or the window would grow with each
  // toggle.
  EXPECT_EQ(f.height(), closedHeight);
}

// ---------------------------------------------------------------------------
// Starting targets

TEST_F(SetupMenuTest, DriverButtonStartsTheInstallerOfTheChosenSystem) {
  const QString marker10 = dir.file("ran10"), marker11 = dir.file("ran11");
  MarkerScript("d10.sh", marker10);
  MarkerScript("d11.sh", marker11);
  WriteIni("USB_DW10=d10.sh\r\nUSB_DW11=d11.sh\r\nUSB_CMT_=u.txt\r\n");
  ShownMenu menu;
  TfrmMain& f = menu.form;

  // The click returns after the installer has ended, so its marker can be checked at once.
  QTest::mouseClick(f.btnUSB, Qt::LeftButton);  // "Win11" is chosen at start
  EXPECT_TRUE(QFileInfo::exists(marker11));
  EXPECT_FALSE(QFileInfo::exists(marker10));

  // Removed so that the later check cannot be met by the first run's marker.
  QFile::remove(marker11);
  // Aims at the left end, where the round indicator lies. A radio button reacts to its indicator
  // and text only, and the middle of a wide one may be blank.
  QTest::mouseClick(f.rbWin10, Qt::LeftButton, {}, QPoint(8, f.rbWin10->height() / 2));
  QTest::mouseClick(f.btnUSB, Qt::LeftButton);
  EXPECT_TRUE(QFileInfo::exists(marker10));
  EXPECT_FALSE(QFileInfo::exists(marker11));

  EXPECT_TRUE(boxes.isEmpty());
  // Skips the seven path lines written at the start; after them each start adds the file it ran,
  // in order.
  EXPECT_EQ(LogLines(f).mid(7), (QStringList{dir.file("d11.sh"), dir.file("d10.sh")}));
  EXPECT_TRUE(f.btnUSB->isEnabled());
  EXPECT_FALSE(f.isMinimized());
}

TEST_F(SetupMenuTest, WaitsForTheStartedProgramWithTheWindowMinimisedAndResponsive) {
  const QString marker = dir.file("done");
  const QString docMarker = dir.file("doc-opened");
  // Sleeping 0.4 seconds leaves room for about twenty ticks of the 20 ms probe while the program
  // runs.
  WriteScript("app.sh", "sleep 0.4\necho done > '" + QFile::encodeName(marker) + "'\n");
  SetShellOpener(MarkerScript("opener.sh", docMarker));
  WriteIni("APP_FILE=app.sh\r\nDOC_PATH=Docs\r\n");
  // The folder must exist: otherwise the second start would fail for that reason, and the missing
  // marker would prove nothing about the wait.
  QDir().mkpath(dir.file("Docs"));
  ShownMenu menu;
  TfrmMain& f = menu.form;

  struct Seen {
    // The starting values are the opposite of what is expected, so a probe that did not run cannot
    // pass for a good result.
    bool ran = false, minimised = false, appEnabled = true, docEnabled = true;
  } seen;
  // Looks at the window on the first tick that comes during the wait.
  QTimer probe;
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout, &f, [&] {
    if (seen.ran || !f.Waiting) return;
    seen.ran = true;
    seen.minimised = f.isMinimized();
    seen.appEnabled = f.btnApp->isEnabled();
    seen.docEnabled = f.btnDoc->isEnabled();
    // Calls the handler directly, past the disabled button, so that the refusal has to come from
    // the handler itself.
    f.btnDocClick();  // a second start while one runs is not taken
  });
  probe.start();
  // Does not return until the script ends; the probe gets its ticks from events handled during
  // that wait.
  QTest::mouseClick(f.btnApp, Qt::LeftButton);
  probe.stop();

  EXPECT_TRUE(QFileInfo::exists(marker));  // returned only after the program ended
  EXPECT_TRUE(seen.ran);                   // events ran during the wait
  EXPECT_TRUE(seen.minimised);
  EXPECT_FALSE(seen.appEnabled);
  EXPECT_FALSE(seen.docEnabled);
  EXPECT_FALSE(QFileInfo::exists(docMarker));
  EXPECT_FALSE(f.isMinimized());
  EXPECT_FALSE(f.Waiting);
  EXPECT_TRUE(f.btnApp->isEnabled() && f.btnDoc->isEnabled());
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SetupMenuTest, MissingTargetsAreReportedAndNotStarted) {
  struct Case {
    const char* name;
    const char* ini;
    void (TfrmMain::*click)();
    const char* reason;
  };
  // An empty INI falls back to the default installer, which is not in the test folder. In "driver
  // not named" only the Win10 installer is given while Win11 is chosen, so the reason is a missing
  // entry, not a missing file.
  const Case cases[] = {
      {"missing application", "APP_FILE=qvzApp/none.sh\r\n", &TfrmMain::btnAppClick, "Not found: "},
      {"default application", "", &TfrmMain::btnAppClick, "qvzApp/Setup.exe"},
      {"missing driver", "USB_DW11=none.sh\r\nUSB_CMT_=u.txt\r\n", &TfrmMain::btnUSBClick, "Not found: "},
      {"driver not named", "USB_DW10=none.sh\r\nUSB_CMT_=u.txt\r\n", &TfrmMain::btnUSBClick, "No file is named"},
      {"missing documents", "DOC_PATH=NoDocs\r\n", &TfrmMain::btnDocClick, "NoDocs"},
  };
  const QString openerMarker = dir.file("opened");
  SetShellOpener(MarkerScript("opener.sh", openerMarker));
  for (const Case& c : cases) {
    boxes.clear();
    WriteIni(QString::fromLatin1(c.ini));
    ShownMenu menu;
    (menu.form.*c.click)();
    ASSERT_EQ(boxes.size(), 1) << c.name;
    EXPECT_TRUE(boxes[0].text.startsWith("Canceled the process\n")) << c.name;
    EXPECT_TRUE(boxes[0].text.contains(QString::fromLatin1(c.reason))) << c.name << ": " << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].flags, MB_OK);
    EXPECT_FALSE(menu.form.isMinimized()) << c.name;
    // The documents case would leave this marker if the opener had been called for a folder that
    // is not there.
    EXPECT_FALSE(QFileInfo::exists(openerMarker)) << c.name;
  }
}

// The menu stays on top of other windows: a box of its own that belonged to no
// window, or did not stay on top as well, would lie behind it out of reach.
TEST_F(SetupMenuTest, BoxesBelongToTheMenuAndStayAboveIt) {
  // Takes the recorder away so that real boxes open, whose parent, flags and position can be
  // looked at.
  SetMessageBoxHandler(nullptr);
  SetShellOpener(WriteScript("opener.sh", "exit 3\n"));
  QDir().mkpath(dir.file("Docs"));
  struct Case {
    const char* name;
    const char* ini;
    void (TfrmMain::*click)();
  };
  // One box comes before anything is started, the other after the opener has failed and the window
  // has come back from being minimised.
  const Case cases[] = {
      {"missing driver installer", "USB_DW11=none.sh\r\nUSB_CMT_=u.txt\r\n", &TfrmMain::btnUSBClick},
      {"no opener for the documents", "DOC_PATH=Docs\r\n", &TfrmMain::btnDocClick},  // after the wait
  };
  for (const Case& c : cases) {
    WriteIni(QString::fromLatin1(c.ini));
    ShownMenu menu;
    ASSERT_TRUE(menu.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Has to be in place before the click, which does not return while its box is open.
    TBoxWatch watch;
    (menu.form.*c.click)();
    ASSERT_EQ(watch.Boxes().size(), 1u) << c.name;
    EXPECT_TRUE(watch.Boxes()[0].text.startsWith("Canceled the process")) << c.name;
    EXPECT_TRUE(BelongsTo(watch.Boxes()[0], &menu.form)) << c.name;
    EXPECT_TRUE(watch.Boxes()[0].staysOnTop) << c.name;
    const QPoint off = watch.Boxes()[0].frame.center() - menu.form.frameGeometry().center();
    // One pixel is allowed because the centre of a frame with an even width or height is rounded.
    EXPECT_LE(off.manhattanLength(), 1) << c.name << ": centred on the menu, off by " << off.x() << "," << off.y();
  }
}

TEST_F(SetupMenuTest, DocumentsFolderGoesToTheOpenerAsOneArgument) {
  const QString marker = dir.file("opened");
  SetShellOpener(MarkerScript("opener.sh", marker));
  // The space, the semicolon and the $(...) would each be acted on if the path passed through a
  // shell as plain text.
  QDir().mkpath(dir.file("My Docs; $(touch x)"));
  WriteIni("DOC_PATH=My Docs; $(touch x)\r\n");
  ShownMenu menu;
  menu.form.btnDocClick();
  EXPECT_TRUE(boxes.isEmpty());
  // The script writes one line for each argument, so a path split at its spaces would show up as
  // several lines.
  EXPECT_EQ(QString::fromUtf8(ReadFileBytes(marker)), dir.file("My Docs; $(touch x)") + "\n");
  EXPECT_FALSE(QFileInfo::exists(dir.file("x")));
}

TEST_F(SetupMenuTest, OpenerFailureShowsCanceled) {
  // A non-zero exit code counts as failure for the opener, whereas a program run directly may end
  // with any code.
  SetShellOpener(WriteScript("opener.sh", "exit 3\n"));
  QDir().mkpath(dir.file("Docs"));
  WriteIni("DOC_PATH=Docs\r\n");
  ShownMenu menu;
  menu.form.btnDocClick();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].text.startsWith("Canceled the process"));
  EXPECT_FALSE(menu.form.isMinimized());
}

// ---------------------------------------------------------------------------
// Shell helper

TEST_F(SetupMenuTest, ShellRunsExecutablesWithEachArgumentAsItStands) {
  const QString marker = dir.file("args");
  const QString script = MarkerScript("args.sh", marker);
  // The last argument is empty and must still arrive, which leaves a blank line at the end of the
  // marker.
  const QStringList arguments = {"two words", "-x", "'quoted'", "$(touch y); rm -rf z", ""};
  const ShellResult r = ShellExecuteAndWait(script, arguments);
  EXPECT_EQ(r.status, ShellStatus::Finished);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(ReadFileBytes(marker)), arguments.join('\n') + "\n");
  EXPECT_FALSE(QFileInfo::exists(dir.file("y")));
}

TEST_F(SetupMenuTest, ShellOpensOtherTargetsThroughTheOpener) {
  const QString marker = dir.file("opened");
  SetShellOpener(MarkerScript("opener.sh", marker));
  ASSERT_TRUE(WriteFileBytes(dir.file("manual.txt"), "text"));  // not executable
  struct Case {
    QString target;
    QString argument;
  };
  // A file and a folder arrive as absolute paths, an address exactly as written, its space
  // included.
  const Case cases[] = {
      {dir.file("manual.txt"), dir.file("manual.txt")},
      {dir.path(), QFileInfo(dir.path()).absoluteFilePath()},
      {"https://example.org/a b", "https://example.org/a b"},
  };
  for (const Case& c : cases) {
    QFile::remove(marker);
    // The extra argument must not show up in the marker: arguments are for programs, and the
    // opener gets the target alone.
    const ShellResult r = ShellExecuteAndWait(c.target, {"ignored"});
    EXPECT_EQ(r.status, ShellStatus::Finished) << c.target.toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(marker)), c.argument + "\n");
  }

  // The opener is still the working script here, so NotFound comes from checking the target first.
  // An empty target gives the same status.
  EXPECT_EQ(ShellExecuteAndWait(dir.file("none")).status, ShellStatus::NotFound);
  EXPECT_EQ(ShellExecuteAndWait("").status, ShellStatus::NotFound);
  SetShellOpener(dir.file("no-opener"));
  const ShellResult missingOpener = ShellExecuteAndWait(dir.file("manual.txt"));
  // Here the target exists and the opener does not, which is reported as a failed start, not as
  // NotFound.
  EXPECT_EQ(missingOpener.status, ShellStatus::StartFailed);
  EXPECT_FALSE(missingOpener.error.isEmpty());
}

TEST_F(SetupMenuTest, ShellExitCodeOfAProgramIsNoFailure) {
  const QString script = WriteScript("fails.sh", "exit 5\n");
  const ShellResult r = ShellExecuteAndWait(script);
  EXPECT_EQ(r.status, ShellStatus::Finished);
  EXPECT_EQ(r.exitCode, 5);

  // WriteScript is used for its execute bit; the content is then replaced by a first line that
  // names an interpreter that does not exist. The file is found and executable, yet the system
  // cannot start it.
  const QString noInterpreter = WriteScript("bad.sh", "");
  ASSERT_TRUE(WriteFileBytes(noInterpreter, "#!/nonexistent/interpreter\n"));
  EXPECT_EQ(ShellExecuteAndWait(noInterpreter).status, ShellStatus::StartFailed);
}

TEST(ShellAddress, SchemesAreToldFromPaths) {
  struct Case {
    const char* text;
    bool address;
  };
  const Case cases[] = {{"https://example.org", true}, {"file:///tmp", true}, {"C://x", false},
                        {"/tmp/x", false},               {"docs", false},         {"mailto:x@y", false}};
  for (const Case& c : cases) EXPECT_EQ(IsShellAddress(QString::fromLatin1(c.text)), c.address) << c.text;
}
