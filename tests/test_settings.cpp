// The settings file: defaults per edition, key forms, write order and failure.
#include <gtest/gtest.h>

#include <QDir>

#include <climits>

#include "core/DefaultSetup.h"
#include "core/Settings.h"
#include "core/ComSettings.h"
#include "core/MonitorSettings.h"
#include "platform/Cp932.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/TestEnv.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  TestProgramDir dir{false};
  // Built from dir, so dir has to be declared before it: members are initialised in the order of
  // declaration.
  QString ini = dir.file("QWeave_Hx9P.ini");
  QStringList statuses;
  // ProductNo and LangNo are globals that the tests and ReadIni change. They are saved when the
  // fixture is built and put back in TearDown, so later tests see the values from before.
  int savedEdition = ProductNo;
  int savedLang = LangNo;

  void SetUp() override {
    SetIniStatusHandler([this](const QString& text) { statuses << text; });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    SetIniStatusHandler(nullptr);
    ProductNo = savedEdition;
    LangNo = savedLang;
  }
  // Replaces the whole file, so keys from an earlier call are gone. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void Put(const QByteArray& bytes) { ASSERT_TRUE(WriteFileBytes(ini, bytes)); }
  void ReadAs(int edition) {
    // The edition must be set before reading, because ReadIni takes the defaults for absent keys
    // from it.
    ProductNo = edition;
    ReadIni(ini);
  }
};

// No settings file is created, so each value has to come from the defaults. The editions run one
// after another on the same globals, so a value that ReadIni failed to set would show up as the
// previous edition's, for example the colour 0xC0DCC0 in edition 4, which expects 0xC0C0C0.
TEST_F(SettingsTest, NoFileGivesTheEditionDefaults) {
  struct Case {
    int edition;
    int mcu;
    unsigned colour;
    const char *product, *wallpaper, *logo, *userDir;
    std::array<const char*, 10> names;
    std::array<int, 10> modes;
  };
  const Case cases[] = {
      {0, 1, 0xC0DCC0, "p-Knit.jpg", "pKni_Wallpaper.jpg", "VELMOR_Logo.jpg", "User_pKnit/",
       {"RA0", "RA1", "RA2", "RA3", "RA5", "RB2", "RB3", "RB1:RED", "RB4", "RB0:GRN"},
       {1, 1, 1, 1, 1, 1, 1, 0, 1, 0}},
      {1, 1, 0xC0DCC0, "HX9P-GK.jpg", "HX9P_Wallpaper.jpg", "VELMOR_Logo.jpg", "User_HX9P/",
       {"Ball", "Line", "L-Touch", "R-Touch", "C-Touch", "", "", "", "RED3", "RED2"},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {2, 1, 0xC0DCC0, "HX9P-RM.jpg", "HX9P_Wallpaper.jpg", "RM_Logo.jpg", "User_HX9P/",
       {"Ball", "Line", "L-Touch", "R-Touch", "C-Touch", "", "", "", "RED3", "RED2"},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {3, 0, 0xC0DCC0, "NB-Core.jpg", "NBX_Wallpaper.jpg", "VELMOR_Logo.jpg", "User_NB/",
       {"Ball", "Line", "L-Touch", "R-Touch", "", "", "", "", "RED3", "RED2"},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {4, 0, 0xC0C0C0, "NB-Core.jpg", "NBQ_Wallpaper.jpg", "NBQ_Logo.jpg", "User_NB/",
       {"Ball", "Line", "L-Touch", "R-Touch", "", "", "", "", "RED3", "RED2"},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Both flags describe a running link and not a setting. They are set here to show that reading
    // the settings clears them.
    ComSet.Opened = true;
    ComSet.ThreadRunning = true;
    ReadAs(c.edition);
    SCOPED_TRACE(c.edition);
    EXPECT_EQ(Mcu2620, c.mcu);
    EXPECT_EQ(WsColor, c.colour);
    EXPECT_EQ(ProductImage, dir.file(c.product));
    EXPECT_EQ(WallpaperImage, dir.file(c.wallpaper));
    EXPECT_EQ(LogoImage, dir.file(c.logo));
    EXPECT_EQ(DefPath_, dir.file(c.userDir));
    EXPECT_EQ(DatPath_, dir.file(c.userDir));
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(ConnName[i], QString::fromLatin1(c.names[i]));
      EXPECT_EQ(ConnMode[i], c.modes[i]);
    }
    // The same for every edition.
    EXPECT_EQ(ComSet.PortName, "COM1");
    EXPECT_EQ(ComSet.BaudRate, 115200);
    EXPECT_EQ(ComSet.ByteSize, 8);
    EXPECT_EQ(ComSet.StopBits, 1);
    EXPECT_EQ(ComSet.Parity, "NONE");
    EXPECT_FALSE(ComSet.RtsControl);
    EXPECT_EQ(ComSet.SendHead, "NONE");
    EXPECT_EQ(ComSet.SendDlmt, "CRLF");
    EXPECT_EQ(ComSet.RecvHead, "NONE");
    EXPECT_EQ(ComSet.RecvDlmt, "CRLF");
    EXPECT_EQ(ComSet.RecvTout, 100);
    EXPECT_EQ(ComSet.SendTout, 0);
    EXPECT_EQ(ComSet.Ack_Tout, 500);
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_FALSE(ComSet.ThreadRunning);
    EXPECT_EQ(BatFile_, dir.file("Build/Build_V190617/BuildPath.Bat"));
    EXPECT_FALSE(EdtStyle);
    EXPECT_EQ(TAB_Spc_, 2);
    EXPECT_EQ(SetupDef, 1);
    EXPECT_EQ(BuildJob, 1);
    EXPECT_EQ(LangNo, 2);
    EXPECT_EQ(LangFile[0], dir.file("Japanese.Txt"));
    EXPECT_EQ(LangFile[1], dir.file("English.Txt"));
    EXPECT_EQ(FuncPnl, 3);
    EXPECT_EQ(UssName[0], "USS-1");
    EXPECT_EQ(UssName[3], "USS-4");
    const unsigned sig[7] = {0x0000FF, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(SigColor[i], sig[i]);
  }
}

TEST_F(SettingsTest, ValueFormsAndOddValues) {
  // A language file path is kept only if the file exists, so the one for LANG_1__ is created,
  // while the /nowhere path stays missing on purpose.
  ASSERT_TRUE(WriteFileBytes(dir.file("lists/Mine.Txt"), "[001]:x\r\n"));
  // Numbers may be decimal, "0x" hex or "$" hex: $E100 is 14 * 4096 + 256 = 57600. For switches
  // any non-zero number counts as on, such as 5 or 7. The file has no byte order mark, and the CN2
  // name is stored in CP932, so this also covers reading that older encoding beside the UTF-8 that
  // WriteIni produces.
  Put("[COMPORT]\r\nRTS_Cont=5\r\nBaudRate=$E100\r\n"
      "[PRJ]\r\nTAB_Spc_=0\r\nEdtStyle=7\r\n"
      "[LANGUAGE]\r\nLANG_NO_=1\r\nLANG_0__=/nowhere/Jp.Txt\r\nLANG_1__=" +
      dir.file("lists/Mine.Txt").toUtf8() +
      "\r\n"
      "[FRM]\r\nWSCOLOR=0x123456\r\n"
      "[CN-NAME]\r\nCN1=\r\nCN2=" +
      ToAnsi(QString::fromUtf8("ライン")) +
      "\r\n"
      "[I/O]\r\nCN9=4\r\n"
      "[PIXY]\r\nCL_SIG1=255\r\nCL_SIG2=0x00ff00\r\n");
  ReadAs(1);
  EXPECT_TRUE(ComSet.RtsControl);
  EXPECT_EQ(ComSet.BaudRate, 57600);
  EXPECT_EQ(TAB_Spc_, 2);  // a width below 1 is never taken
  EXPECT_TRUE(EdtStyle);
  EXPECT_EQ(LangNo, 1);
  EXPECT_EQ(LangFile[0], dir.file("Japanese.Txt"));  // missing file: the default name
  EXPECT_EQ(LangFile[1], dir.file("lists/Mine.Txt"));
  EXPECT_EQ(WsColor, 0x123456u);
  EXPECT_EQ(ConnName[0], "");  // present and empty beats the edition's "Ball"
  EXPECT_EQ(ConnName[1], QString::fromUtf8("ライン"));
  EXPECT_EQ(ConnName[2], "L-Touch");
  EXPECT_EQ(ConnMode[8], 4);
  EXPECT_EQ(ConnMode[9], 0);
  EXPECT_EQ(SigColor[0], 0x0000FFu);
  EXPECT_EQ(SigColor[1], 0x00FF00u);
  EXPECT_EQ(SigColor[2], 0xFF0000u);  // absent: the default

  // Every tab width from 1 up is taken and written back as it stands; below
  // 1 (or no number), the default 2.
  const struct {
    const char* text;
    int width;
  } tabs[] = {{"-5", 2},    {"abc", 2},  {"0", 2},          {"1", 1},                {"16", 16},
              {"17", 17},   {"24", 24},  {"100", 100},      {"2147483647", INT_MAX}, {"0x7FFFFFFF", INT_MAX},
              {"-2147483648", 2}};
  for (const auto& t : tabs) {
    Put(QByteArray("[PRJ]\r\nTAB_Spc_=") + t.text + "\r\n");
    ReadAs(1);
    EXPECT_EQ(TAB_Spc_, t.width) << t.text;
    // The second half of each case writes the accepted width and reads it again, so a limit
    // applied only when writing would be noticed, also at INT_MAX.
    ASSERT_TRUE(WriteIni(ini));
    ReadAs(1);
    EXPECT_EQ(TAB_Spc_, t.width) << t.text << " written back";
  }
  // An empty colour falls back to the default, unlike an empty connector name, which is kept.
  // Edition 4 is used because its default differs from the 0xC0DCC0 left by the reads before, so a
  // value that was merely left over would fail.
  for (const char* colour : {"green", ""}) {
    Put(QByteArray("[FRM]\r\nWSCOLOR=") + colour + "\r\n");
    ReadAs(4);
    EXPECT_EQ(WsColor, 0xC0C0C0u) << colour;
  }
}

TEST_F(SettingsTest, WritesEveryKeyInOrderAndReadsItBack) {
  ReadAs(0);
  // The four changed values differ from the defaults of edition 0, so reading them back below
  // proves that they came from the file.
  ComSet.RtsControl = true;
  WsColor = 0xABCDEF;
  // A small value shows that colours are padded to six digits: 1 is written as 0x000001.
  SigColor[6] = 0x1;
  ConnName[3] = QString::fromUtf8("左タッチ");
  EXPECT_TRUE(WriteIni(ini));
  ASSERT_EQ(statuses, QStringList{"COM1:OK"});

  const QString p = dir.path();
  // The full text fixes the order of sections and keys, the CR LF line ends and the number forms.
  // DownPage is written even though its value is empty.
  const QString expected =
      "[COMPORT]\r\nPortName=COM1\r\nBaudRate=115200\r\nByteSize=8\r\nStopBits=1\r\nParity__=NONE\r\n"
      "RTS_Cont=1\r\nSendHead=NONE\r\nSendDlmt=CRLF\r\nRecvHead=NONE\r\nRecvDlmt=CRLF\r\nRecvTout=100\r\n"
      "SendTout=0\r\nAck_Tout=500\r\n"
      "[PRJ]\r\nDefPath_=" + p + "User_pKnit/\r\nDatPath_=" + p + "User_pKnit/\r\nBatFile_=" + p +
      "Build/Build_V190617/BuildPath.Bat\r\nEdtStyle=0\r\nTAB_Spc_=2\r\nSetupDef=1\r\nBuildJob=1\r\nMCU2620_=1\r\nDownPage=\r\n"
      "[LANGUAGE]\r\nLANG_NO_=2\r\nLANG_0__=" + p + "Japanese.Txt\r\nLANG_1__=" + p + "English.Txt\r\n"
      "[FRM]\r\nFuncPnl=3\r\nPRODUCT=" + p + "p-Knit.jpg\r\nWPAPER=" + p + "pKni_Wallpaper.jpg\r\nLOGOIMG=" + p +
      "VELMOR_Logo.jpg\r\nWSCOLOR=0xABCDEF\r\n"
      "[CN-NAME]\r\nCN1=RA0\r\nCN2=RA1\r\nCN3=RA2\r\nCN4=左タッチ\r\nCN5=RA5\r\nCN6=RB2\r\nCN7=RB3\r\n"
      "CN8=RB1:RED\r\nCN9=RB4\r\nCN10=RB0:GRN\r\n"
      "[I/O]\r\nCN1=1\r\nCN2=1\r\nCN3=1\r\nCN4=1\r\nCN5=1\r\nCN6=1\r\nCN7=1\r\nCN8=0\r\nCN9=1\r\nCN10=0\r\n"
      "[USS-NAME]\r\nUSS1=USS-1\r\nUSS2=USS-2\r\nUSS3=USS-3\r\nUSS4=USS-4\r\n"
      "[PIXY]\r\nCL_SIG1=0x0000FF\r\nCL_SIG2=0x00FFFF\r\nCL_SIG3=0xFF0000\r\nCL_SIG4=0xFFFFFF\r\n"
      "CL_SIG5=0xFFFFFF\r\nCL_SIG6=0xFFFFFF\r\nCL_SIG7=0x000001\r\n";
  // Compared byte by byte. The file starts with the UTF-8 byte order mark, and the Japanese name
  // is stored as UTF-8.
  EXPECT_EQ(ReadFileBytes(ini), "\xEF\xBB\xBF" + expected.toUtf8());

  ReadAs(0);
  EXPECT_TRUE(ComSet.RtsControl);
  EXPECT_EQ(WsColor, 0xABCDEFu);
  EXPECT_EQ(SigColor[6], 0x1u);
  EXPECT_EQ(ConnName[3], QString::fromUtf8("左タッチ"));
}

// Writing into an existing file changes it in place. The note, the unknown section and the
// position of [LANGUAGE] remain, and sections that were absent are added after the last one. The
// missing language file was replaced by the default name on reading, and that name is what gets
// stored.
TEST_F(SettingsTest, RewriteKeepsForeignLinesAndStoresTheDefaultListFile) {
  Put("; my notes\r\n[LANGUAGE]\r\nLANG_0__=/gone/Japanese.Txt\r\n[Extra]\r\nX=1\r\n");
  ReadAs(1);
  EXPECT_TRUE(WriteIni(ini));
  // Skips the three bytes of the byte order mark so that the text can be compared from its first
  // character.
  const QString text = QString::fromUtf8(ReadFileBytes(ini).mid(3));
  EXPECT_TRUE(text.startsWith("; my notes\r\n[LANGUAGE]\r\nLANG_0__=" + dir.file("Japanese.Txt") + "\r\n"));
  EXPECT_TRUE(text.contains("[Extra]\r\nX=1\r\n[COMPORT]\r\nPortName=COM1\r\n"));
}

// Paths and names with letters outside CP932 (a user named Zoë, a Korean
// folder) come back exactly at the next start.
TEST_F(SettingsTest, PathsOutsideCp932ReadBackExactly) {
  ReadAs(1);
  const QString zoe = dir.file(QString::fromUtf8("Zoë/"));
  const QString korean = dir.file(QString::fromUtf8("사용자 로봇/"));
  // Only the two language files have to exist, because a missing one would be replaced by the
  // default name when read. The other paths are plain text here and come back without a file
  // behind them.
  ASSERT_TRUE(WriteFileBytes(zoe + "Japanese.Txt", "[001]:x\r\n"));
  ASSERT_TRUE(WriteFileBytes(korean + "English.Txt", "[001]:x\r\n"));
  DefPath_ = zoe + "User_HX9P/";
  DatPath_ = korean;
  BatFile_ = zoe + QString::fromUtf8("빌드/BuildPath.Bat");
  LangFile[0] = zoe + "Japanese.Txt";
  LangFile[1] = korean + "English.Txt";
  ProductImage = zoe + "HX9P-GK.jpg";
  WallpaperImage = korean + "HX9P_Wallpaper.jpg";
  LogoImage = zoe + QString::fromUtf8("Grüße.jpg");
  ConnName[0] = QString::fromUtf8("Zoë");
  UssName[1] = QString::fromUtf8("초음파");
  // Copies taken before the globals are blanked; they are what the second read is compared with,
  // in the same order as the array below.
  const QString written[] = {DefPath_,       DatPath_,  BatFile_,  LangFile[0], LangFile[1], ProductImage,
                             WallpaperImage, LogoImage, ConnName[0], UssName[1]};
  ASSERT_TRUE(WriteIni(ini));

  // Blanked so that a matching value can only have come from the file and not from what was left
  // in memory.
  DefPath_ = DatPath_ = BatFile_ = LangFile[0] = LangFile[1] = ProductImage = WallpaperImage = LogoImage =
      ConnName[0] = UssName[1] = QString();
  ReadAs(1);
  const QString read[] = {DefPath_,       DatPath_,  BatFile_,  LangFile[0], LangFile[1], ProductImage,
                          WallpaperImage, LogoImage, ConnName[0], UssName[1]};
  for (int i = 0; i < static_cast<int>(std::size(written)); ++i) EXPECT_EQ(read[i], written[i]);
}

TEST_F(SettingsTest, UnwritableFileGivesIniNgWithoutCrash) {
  // A regular file stands where the path needs a folder, so the settings file cannot be created
  // below it.
  ASSERT_TRUE(WriteFileBytes(dir.file("blocker"), "a file, not a folder"));
  ReadAs(1);
  EXPECT_FALSE(WriteIni(dir.file("blocker/QWeave_Hx9P.ini")));
  EXPECT_EQ(statuses, QStringList{"Ini:NG"});

  // The second kind of failure: the folder above is fine, but the settings path itself is a
  // directory and cannot be opened for writing. Both kinds return false and report "Ini:NG"
  // through the status handler.
  ASSERT_TRUE(QDir().mkpath(ini));  // the settings path is a folder
  EXPECT_FALSE(WriteIni(ini));
  EXPECT_EQ(statuses.last(), "Ini:NG");
}

}  // namespace
