// The settings-file class: profile-file read rules, in-place writes, UTF-8
// with a BOM on disk and earlier CP932 files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "tests/support/TestEnv.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  TestProgramDir dir{false};
  QString path = dir.file("test.ini");

  void Put(const QByteArray& bytes) { ASSERT_TRUE(WriteFileBytes(path, bytes)); }
  QByteArray Disk() const { return ReadFileBytes(path); }
};

const QByteArray kBom = "\xEF\xBB\xBF";

TEST_F(IniFileTest, StringReadRules) {
  Put("; comment line\r\n"
      "[Prj]\r\n"
      "Empty=\r\n"
      "Blank =   \r\n"
      "  Spaced  =  a b  \r\n"
      "Quoted=\"q v\"\r\n"
      "Twice=first\r\n"
      "twice=second\r\n"
      "NoEquals\r\n"
      "[prj]\r\n"
      "Later=other section of the same name\r\n"
      "[Other]\n"
      "Key=other\n"
      "Last=no line end");
  TIniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"PRJ", "Missing", "dflt"},     // missing key: the default
      {"Nowhere", "Key", "dflt"},     // missing section: the default
      {"prj", "EMPTY", ""},           // present but empty: "" not the default
      {"PRJ", "blank", ""},           //
      {"PRJ", "Spaced", "a b"},       // blanks around key and value dropped
      {"PRJ", "Quoted", "q v"},       // one pair of quotes removed
      {"PRJ", "TWICE", "first"},      // first entry wins
      {"PRJ", "NoEquals", "dflt"},    // a line without '=' is no entry
      {"PRJ", "Later", "dflt"},       // only the first section of a name counts
      {"OTHER", "key", "other"},      // LF-only lines
      {"Other", "Last", "no line end"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_FALSE(ini.SectionExists("None"));
  EXPECT_TRUE(ini.ValueExists("prj", "empty"));
  EXPECT_FALSE(ini.ValueExists("prj", "Missing"));
}

TEST_F(IniFileTest, IntegerForms) {
  struct Case {
    const char* text;
    int expected;  // default is -7
  };
  const Case cases[] = {
      {"42", 42},          {"-15", -15},         {"+3", 3},           {"$1F", 31},
      {"$ff", 255},        {"0x123456", 0x123456}, {"0XC0DCC0", 0xC0DCC0}, {"$FFFFFFFF", -1},
      {"", -7},            {"abc", -7},          {"12abc", -7},       {"0x", -7},
      {"$", -7},           {"1.5", -7},          {"2147483648", -7},  {"-2147483648", INT32_MIN},
      {"0x1FFFFFFFF", -7}, {" 8 ", 8},
  };
  QByteArray bytes = "[N]\r\n";
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    bytes += "K" + QByteArray::number(i) + "=" + cases[i].text + "\r\n";
  Put(bytes);
  TIniFile ini(path);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(ini.ReadInteger("N", QString("K%1").arg(i), -7), cases[i].expected) << cases[i].text;
  EXPECT_EQ(ini.ReadInteger("N", "Missing", -7), -7);
  EXPECT_TRUE(ini.ReadBool("N", "K0", false));
  EXPECT_FALSE(ini.ReadBool("N", "K8", false));  // empty: the default
  EXPECT_TRUE(ini.ReadBool("N", "K8", true));
}

TEST_F(IniFileTest, LongValueIsCutAt2047Characters) {
  const QByteArray longValue(3000, 'x');
  Put("[S]\r\nK=" + longValue + "\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "K", "").size(), 2047);
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
  Put("; settings\r\n"
      "[PRJ]\r\n"
      "DefPath_=old\r\n"
      "# note\r\n"
      "TAB_Spc_=4\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "Keep=this\r\n"
      "[FRM]\n"
      "FuncPnl=3");
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteString("prj", "DEFPATH_", "new"));   // existing key, other case
  EXPECT_TRUE(ini.WriteInteger("PRJ", "BuildJob", 2));      // new key in a section
  EXPECT_TRUE(ini.WriteInteger("FRM", "FuncPnl", 4));       // last line without line end
  EXPECT_TRUE(ini.WriteString("PIXY", "CL_SIG1", "0x0000FF"));  // new section
  EXPECT_EQ(Disk(),
            kBom +
            "; settings\r\n"
            "[PRJ]\r\n"
            "DefPath_=new\r\n"
            "# note\r\n"
            "TAB_Spc_=4\r\n"
            "BuildJob=2\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "Keep=this\r\n"
            "[FRM]\r\n"
            "FuncPnl=4\r\n"
            "[PIXY]\r\n"
            "CL_SIG1=0x0000FF\r\n");
  TIniFile again(path);
  EXPECT_EQ(again.ReadString("PRJ", "DefPath_", ""), "new");
  EXPECT_EQ(again.ReadInteger("PRJ", "BuildJob", 0), 2);
}

TEST_F(IniFileTest, NewFileIsCreatedSectionBySection) {
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteString("A", "One", "1"));
  EXPECT_TRUE(ini.WriteBool("B", "Two", true));
  EXPECT_TRUE(ini.WriteString("A", "Three", ""));
  EXPECT_EQ(Disk(), kBom + "[A]\r\nOne=1\r\nThree=\r\n[B]\r\nTwo=1\r\n");
}

// Every value reads back exactly, also letters CP932 cannot hold: the file
// is UTF-8 with a BOM.
TEST_F(IniFileTest, ValuesOfEveryScriptReadBackFromUtf8WithABom) {
  const char* const values[] = {"/home/Zoë/User_HX9P/", "/home/사용자/로봇/Robot.jpg", "ボール検出",
                                "ｶﾅ\\表", "𝄞 Grüße – “x”", ""};
  for (const char* value : values) {
    QFile::remove(path);
    const QString text = QString::fromUtf8(value);
    TIniFile ini(path);
    EXPECT_TRUE(ini.WriteString("PRJ", "DefPath_", text));
    EXPECT_EQ(Disk(), kBom + "[PRJ]\r\nDefPath_=" + text.toUtf8() + "\r\n") << value;
    EXPECT_EQ(TIniFile(path).ReadString("prj", "defpath_", "dflt"), text) << value;
  }
}

// A settings file of an earlier release is CP932 without a BOM: it reads,
// and its first write keeps every line, now in UTF-8.
TEST_F(IniFileTest, EarlierCp932FileStillReadsAndIsKeptLineByLine) {
  const QString note = QString::fromUtf8("; 設定ファイル\r\n");
  const QString name = QString::fromUtf8("ボール検出");
  Put(ToAnsi(note) + "[CN-NAME]\r\nCN1=" + ToAnsi(name) + "\r\n[PRJ]\r\nDefPath_=/old/\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("CN-NAME", "CN1", ""), name);
  const QString zoe = QString::fromUtf8("/home/Zoë/User_HX9P/");
  EXPECT_TRUE(ini.WriteString("PRJ", "DefPath_", zoe));
  EXPECT_EQ(Disk(), kBom + (note + "[CN-NAME]\r\nCN1=" + name + "\r\n[PRJ]\r\nDefPath_=" + zoe + "\r\n").toUtf8());
  const TIniFile again(path);
  EXPECT_EQ(again.ReadString("CN-NAME", "CN1", ""), name);
  EXPECT_EQ(again.ReadString("PRJ", "DefPath_", ""), zoe);
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesTheFile) {
  // A path whose folder is a file: nothing can be saved there.
  ASSERT_TRUE(WriteFileBytes(dir.file("blocker"), "x"));
  TIniFile blocked(dir.file("blocker/test.ini"));
  EXPECT_FALSE(blocked.WriteString("S", "K", "v"));
  EXPECT_EQ(blocked.ReadString("S", "K", "dflt"), "dflt");  // memory not changed either

  // A path that is a folder.
  ASSERT_TRUE(QDir().mkpath(dir.file("folder.ini")));
  TIniFile folder(dir.file("folder.ini"));
  EXPECT_FALSE(folder.WriteInteger("S", "K", 1));
  EXPECT_TRUE(QFileInfo(dir.file("folder.ini")).isDir());

  // A full disk part way through: the previous file stays whole.
  Put("[S]\r\nK=old\r\n");
  TIniFile full(path);
  {
    FileSizeLimit limit(1024);
    EXPECT_FALSE(full.WriteString("S", "K", QString(3000, QLatin1Char('v'))));
  }
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\nK=old\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("test"), QStringList{QFileInfo(path).fileName()});
}

}  // namespace
