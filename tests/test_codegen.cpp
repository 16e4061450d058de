// The code generator: statements, conditions, functions, V_Type.h, the source
// header and whole builds, each program compiled by the stand-in toolchain.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "core/BuildSource.h"
#include "core/CodeGen.h"
#include "core/Captions.h"
#include "platform/Cp932.h"
#include "tests/support/HostBuild.h"
#include "tests/support/TestEnv.h"

using namespace CodeGen;

namespace {

// Every test starts from the same edition and set-up: HX9P, PIC18F2620, all
// connectors inputs, no options, indentation 2.
class CodeGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_ = TBoardSetup{};
    setup_.Mcu2620 = 1;
    for (int& mode : setup_.ConnMode) mode = kModeInput;
    setup_.SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 111100, .val3 = 0, .cmt = QString()};
    edition_ = 1;
    indent_ = 2;
  }

  QStringList Statement(const QWEAVE& b, int forNumber = 1) const {
    Listing raw(false, 0);
    EmitStatement(b, forNumber, 0, setup_, raw);
    return raw.Lines();
  }
  // An empty numbered listing with the test's indentation.
  Listing NumberedListing() const { return Listing(true, indent_); }

  TBoardSetup setup_;
  int edition_ = 1;
  int indent_ = 2;
};

// A whole translation unit around some statement lines, as User.c bytes.
QByteArray Program(const QStringList& body) {
  QString text = QStringLiteral(
      "#include \"V_Main.h\"\r\n#include \"V_I2C.h\"\r\n#include \"V_SIO.h\"\r\n#include \"V_EIO.h\"\r\n"
      "void user_main(void)\r\n{\r\n");
  for (const QString& line : body) text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
  text += QStringLiteral("}\r\n");
  return ToAnsi(text);
}

#define EXPECT_COMPILES(bytes)                   \
  do {                                           \
    const HostBuildResult r_ = HostCompile(bytes); \
    EXPECT_TRUE(r_.ok) << r_.output.toStdString(); \
  } while (0)

// ---------------------------------------------------------------------------
// Statements

struct StatementCase {
  const char* name;
  QWEAVE block;
  QStringList lines;
  bool standalone;  // compiles inside user_main on its own
};

std::vector<StatementCase> StatementCases() {
  return {
      {"end", MakeBlock(kEnd, kEndOfIf), {"}"}, false},
      {"else", MakeBlock(kElse, 0), {"} else {"}, false},
      {"continue", MakeBlock(kContinue, 0), {"continue;"}, false},
      {"break", MakeBlock(kBreak, 0), {"break;"}, false},
      {"for", MakeBlock(kFor, 5, 5), {"for (n2 = 0; n2 < 5; n2++) {"}, false},
      {"call", MakeBlock(kSubCall, 9, 3, 0, 0, "Sub3"), {"user_sub_3();"}, false},
      {"return", MakeBlock(kReturn, 10), {"return;"}, true},
      {"motor fixed", MakeBlock(kMotorFwd, kMotorFwd, 50, -50), {"motor(50, -50);"}, true},
      {"motor right variable", MakeBlock(kMotorVar, kMotorVar, 40, 0, 3), {"motor(40, gV[VAR_C]);"}, true},
      {"motor left variable", MakeBlock(kMotorVar, kMotorVar, 0, 30, 2000), {"motor(gV[VAR_B], 30);"}, true},
      {"motor both variable", MakeBlock(kMotorVar, kMotorVar, 0, 0, 26001), {"motor(gV[VAR_Z], gV[VAR_A]);"}, true},
      {"stop", MakeBlock(kMotorStop, kMotorStop), {"motor(0, 0);"}, true},
      {"wait fixed", MakeBlock(kWait, kWait, 1500), {"wait_ms(1500);"}, true},
      {"wait variable A", MakeBlock(kWait, kWait, 1500, 100), {"wait_ms((UINT)gV[0]);"}, true},
      {"wait variable Z", MakeBlock(kWait, kWait, 0, 2600), {"wait_ms((UINT)gV[25]);"}, true},
      {"timer start T3", MakeBlock(kTimer, kTimer, 0, 20000), {"clr_timer(2);"}, true},
      {"variable", MakeBlock(kVar, 31, 21, 5), {"gV[VAR_A] = gV[VAR_B] + 5;"}, true},
      {"variable without operator", MakeBlock(kVar, 31, 20, 5), {"gV[VAR_A] = gV[VAR_B];"}, true},
      {"c code", MakeBlock(kCode, 33, 0, 0, 0, "gV[VAR_A]++;"), {"gV[VAR_A]++;"}, true},
      {"led on", MakeBlock(kLedGreenOn, kLedGreenOn, 1, 1), {"set_Led(1, LED_ON);"}, true},
      {"led off", MakeBlock(kLedRedOff, kLedRedOff, 2, 0), {"set_Led(2, LED_OFF);"}, true},
      {"pwm", MakeBlock(kPwm, kPwm, 50250, 999400, 525999),
       {"gPwm[0] = 0x32;", "gPwm[1] = 0x32 | 0x80;", "gPwm[3] = gV[VAR_A] < 0 ? (gV[VAR_A] * -1) | 0x80 : gV[VAR_A];",
        "gPwm[4] = gV[VAR_Z] < 0 ? gV[VAR_Z] * -1 : gV[VAR_Z] | 0x80;", "pwm_out();"},
       true},
      {"pwm all off", MakeBlock(kPwm, kPwm, 999999, 999999, 999999), {"pwm_out();"}, true},
      {"servo CN8 at 50", MakeBlock(kServo, kServo, 80050), {"cn8_servo(1500);"}, true},
      {"servo CN7 at 0", MakeBlock(kServo, kServo, 70000), {"cn7_servo(500);"}, true},
      {"output high", MakeBlock(kOut, kOut, 2, 1), {"set_Lat(CN3, HIGH);"}, true},
      {"output low CN10", MakeBlock(kOut, kOut, 9, 0), {"set_Lat(CN10, LOW);"}, true},
      {"lcd text", MakeBlock(kLcd, kLcd, 100000, 0, 0, "Hello"), {"lcd_putX(2, (ROMC *)\"Hello\");"}, true},
      {"lcd one variable", MakeBlock(kLcd, kLcd, 10300), {"lcd_puts_var1(1, VAR_C);"}, true},
      {"lcd two variables", MakeBlock(kLcd, kLcd, 20102), {"lcd_puts_var2(1, VAR_A, VAR_B);"}, true},
      {"lcd two variables, second missing", MakeBlock(kLcd, kLcd, 20100), {""}, true},
      {"lcd three variables", MakeBlock(kLcd, kLcd, 30102, 30000), {"lcd_puts_var3(1, VAR_A, VAR_B, VAR_C);"}, true},
      {"lcd four variables", MakeBlock(kLcd, kLcd, 140102, 30400), {"lcd_puts_var4(2, VAR_A, VAR_B, VAR_C, VAR_D);"}, true},
      {"lcd sensors", MakeBlock(kLcd, kLcd, 52728, 293000), {"lcd_puts_sensor(1, CN1, CN2, CN3, CN4);"}, true},
      {"lcd sensors with a variable", MakeBlock(kLcd, kLcd, 52728, 30000), {""}, true},
      {"lcd unknown format", MakeBlock(kLcd, kLcd, 70000), {""}, true},
      {"ultrasonic stop", MakeBlock(kUss, kUss, 0, 0), {"set_Uss(I2C_WCMD_STOP);"}, true},
      {"ultrasonic start", MakeBlock(kUss, kUss, 0, 1), {"set_Uss(I2C_WCMD_START);"}, true},
      {"ultrasonic read", MakeBlock(kUss, kUss, 0, 2), {"get_Uss(USS1);"}, true},
      {"receiver statement", MakeBlock(kReceiver, kReceiver, 1), {}, true},
      {"set-up record", MakeBlock(kSetup, 7, 111111, 110000), {}, true},
  };
}

TEST_F(CodeGenTest, StatementOfEveryKind) {
  for (const auto& c : StatementCases()) EXPECT_EQ(Statement(c.block, 2), c.lines) << c.name;
}

TEST_F(CodeGenTest, PwmCodeRanges) {
  // Brake (200), full forward (127), 399 (reverse 199), zero.
  const QStringList lines = Statement(MakeBlock(kPwm, kPwm, 200127, 399000, 999999));
  EXPECT_EQ(lines, (QStringList{"gPwm[0] = 0x00 | 0x80;", "gPwm[1] = 0x7F;", "gPwm[2] = 0xC7 | 0x80;",
                                "gPwm[3] = 0x00;", "pwm_out();"}));
}

TEST_F(CodeGenTest, StatementsCompile) {
  QStringList body;
  for (const auto& c : StatementCases())
    if (c.standalone) body += Statement(c.block, 1);
  body << "while (TRUE) {" << "continue;" << "break;" << "}";
  EXPECT_COMPILES(Program(body));
}

TEST_F(CodeGenTest, LcdTextIsEscapedForTheBoardCompiler) {
  // Quotes and backslashes, and double-byte characters whose second byte is
  // 0x5C (ソ = 83 5C, 表 = 95 5C): the board's compiler reads bytes, so that
  // byte needs a backslash of its own.
  const QString text = QStringLiteral("ソ表\"\\xア");
  const QStringList line = Statement(MakeBlock(kLcd, kLcd, 0, 0, 0, text));
  ASSERT_EQ(line.size(), 1);
  const QByteArray bytes = ToAnsi(line[0]);
  EXPECT_TRUE(bytes.contains(QByteArray("(ROMC *)\"\x83\x5C\x5C\x95\x5C\x5C\\\"\\\\x\x83\x41\");")))
      << bytes.toHex().toStdString();

  // The compiled string holds exactly the text's CP932 bytes.
  const HostBuildResult r = HostCompile(Program(line));
  ASSERT_TRUE(r.ok) << r.output.toStdString();
  std::map<unsigned, unsigned char> memory;
  QString error;
  ASSERT_TRUE(ParseIntelHex(r.hex, &memory, &error)) << error.toStdString();
  EXPECT_TRUE(HexImage(memory).contains(ToAnsi(text) + QByteArray(1, '\0')));
}

TEST_F(CodeGenTest, LcdTextNeverFormsATrigraph) {
  // The board's compiler reads trigraphs (the stand-in build compiles with
  // -trigraphs): "??/" would escape the closing quote, "??!" turn into '|'.
  struct Case {
    const char* text;
    const char* literal;
  };
  // In this source "?\?" is two question marks, "?\\?" the escaped pair.
  const Case cases[] = {
      {"What?\?/", "What?\\?/"},
      {"Wow?\?!", "Wow?\\?!"},
      {"?\?\?", "?\\?\\?"},
      {"?\?=?\?(?\?)", "?\\?=?\\?(?\\?)"},
      {"?\?'?\?<?\?>?\?-", "?\\?'?\\?<?\\?>?\\?-"},
      {"a?b?", "a?b?"},
      {"? ?", "? ?"},
      {"?", "?"},
  };
  QStringList body;
  for (const auto& c : cases) {
    EXPECT_EQ(CStringBody(QString::fromLatin1(c.text)), QString::fromLatin1(c.literal)) << c.text;
    body += Statement(MakeBlock(kLcd, kLcd, 0, 0, 0, QString::fromLatin1(c.text)));
  }

  // Compiled, every string holds exactly its text.
  const HostBuildResult r = HostCompile(Program(body));
  ASSERT_TRUE(r.ok) << r.output.toStdString();
  std::map<unsigned, unsigned char> memory;
  QString error;
  ASSERT_TRUE(ParseIntelHex(r.hex, &memory, &error)) << error.toStdString();
  const QByteArray image = HexImage(memory);
  for (const auto& c : cases)
    EXPECT_TRUE(image.contains(QByteArray(c.text) + QByteArray(1, '\0'))) << c.text;
}

TEST_F(CodeGenTest, CStringBodyLeavesOtherTextAlone) {
  EXPECT_EQ(CStringBody(QStringLiteral("Line 1: ok?")), QStringLiteral("Line 1: ok?"));
  EXPECT_EQ(CStringBody(QStringLiteral("a\"b\\c")), QStringLiteral("a\\\"b\\\\c"));
  EXPECT_EQ(CStringBody(QStringLiteral("アイウ")), QStringLiteral("アイウ"));
  EXPECT_EQ(CStringBody(QStringLiteral("ソ")), QStringLiteral("ソ\\"));
}

// ---------------------------------------------------------------------------
// Conditions

struct ConditionCase {
  const char* name;
  QWEAVE block;
  QString text;
  int page = 0;
  int cn3Mode = kModeInput;
  bool complete = true;  // a whole C expression
};

// Sensor condition values: connector index c, operator, operand choice s,
// boards b1 (left) and b2 (right).
QWEAVE Sensor(int threshold, int c, int op, int s = 0, int b1 = 0, int b2 = 0) {
  return MakeBlock(kIf, 14, threshold, s * 10000 + c * 10 + op, b1 * 100000 + b2 * 10000);
}

std::vector<ConditionCase> ConditionCases() {
  return {
      {"always", MakeBlock(kWhile, 1), "TRUE"},
      {"analog fixed", Sensor(50, 2, 1), "gAD[CN3] > 511"},
      {"ping fixed", Sensor(50, 2, 1), "get_ping(CN3) > 500", 0, kModePing},
      {"ping in the timer sub-program", Sensor(50, 2, 1), "gAD[CN3] > 511", 30, kModePing},
      {"thermistor fixed", Sensor(50, 2, 1), "get_temp(gAD[CN3]) > 500", 0, kModeThermistor},
      {"thermistor in the timer sub-program", Sensor(50, 2, 1), "get_temp(gAD[CN3]) > 500", 30, kModeThermistor},
      {"analog against CN2", Sensor(0, 2, 1, 28), "gAD[CN3] > gAD[CN2]"},
      {"analog against A", Sensor(0, 2, 0, 1), "gAD[CN3] < gV[0]"},
      {"ping against A", Sensor(0, 2, 0, 1), "get_ping(CN3) < gV[VAR_A]", 0, kModePing},
      {"ping against CN10", Sensor(0, 2, 2, 36), "get_ping(CN3) == gAD[CN10]", 0, kModePing},
      {"thermistor against Z", Sensor(0, 2, 0, 26), "get_temp(gAD[CN3]) < gV[25]", 0, kModeThermistor},
      {"thermistor against CN1", Sensor(0, 2, 0, 27), "get_temp(gAD[CN3]) < gAD[CN1]", 0, kModeThermistor},
      {"analog against board 3's A", Sensor(0, 2, 1, 1, 0, 3), "gAD[CN3] > sub_io_get_gV(3, 0)"},
      {"ping against board 3's A", Sensor(0, 2, 1, 1, 0, 3), "get_ping(CN3) > sub_io_get_gV(3, VAR_A)", 0, kModePing},
      {"thermistor against board 3's B", Sensor(0, 2, 1, 2, 0, 3), "get_temp(gAD[CN3]) > sub_io_get_gV(3, 1)", 0,
       kModeThermistor},
      {"analog against board 3's CN2", Sensor(0, 2, 1, 28, 0, 3), "gAD[CN3] > sub_io_get_sensor(3, CN2)"},
      {"ping against board 3's CN2", Sensor(0, 2, 1, 28, 0, 3), "get_ping(CN3) > sub_io_get_sensor(3, CN2)", 0,
       kModePing},
      {"thermistor against board 3's CN2", Sensor(0, 2, 1, 28, 0, 3),
       "get_temp(gAD[CN3]) > sub_io_get_sensor(3, CN2)", 0, kModeThermistor},
      {"board 2 sensor", Sensor(50, 2, 1, 0, 2), "sub_io_get_sensor(2, CN3) > 511", 5},
      {"board 2 sensor against C", Sensor(0, 2, 1, 3, 2), "sub_io_get_sensor(2, CN3) > gV[VAR_C]", 5},
      {"board 2 sensor against board 4's C", Sensor(0, 2, 1, 3, 2, 4),
       "sub_io_get_sensor(2, CN3) > sub_io_get_gV(4, VAR_C)", 5},
      {"board 2 sensor against CN4", Sensor(0, 2, 1, 30, 2), "sub_io_get_sensor(2, CN3) > gAD[CN4]", 5},
      {"board 2 sensor against board 4's CN4", Sensor(0, 2, 1, 30, 2, 4),
       "sub_io_get_sensor(2, CN3) > sub_io_get_sensor(4, CN4)", 5},
      {"board 2 sensor in the timer sub-program", Sensor(50, 2, 1, 0, 2), "gAD[CN3] > 511", 30},
      {"board 2 sensor, operand out of range", Sensor(50, 2, 1, 37, 2), "sub_io_get_sensor(2, CN3) > ", 5,
       kModeInput, false},
      {"operand out of range", Sensor(50, 2, 1, 37), "", 0, kModeInput, false},
      {"direction 6D", MakeBlock(kIf, 15, 90010, 100000), "judge_dir(1, 90, 10)"},
      {"direction 9D", MakeBlock(kIf, 15, 90010, 200000), "judge_bno(2, 90, 10)"},
      {"direction HMC", MakeBlock(kIf, 15, 90010, 0), "judge_hmc(90, 10)"},
      {"direction variables", MakeBlock(kIf, 15, 0, 103004), "judge_dir(1, gV[VAR_C], gV[VAR_D])"},
      {"direction without sensor", MakeBlock(kIf, 15, 90010, 100000), "90, 10)", 0, kModeInput, false},
      {"timer fixed", MakeBlock(kIf, 30, 1500, 0), "get_timer(T1) < 1500L"},
      {"timer variable", MakeBlock(kIf, 30, 0, 10201), "get_timer(T2) > gV[VAR_B]"},
      {"variable", MakeBlock(kIf, 31, 3000, 10), "gV[VAR_A] < 10"},
      {"c code", MakeBlock(kIf, 33, 0, 0, 0, "gV[VAR_A] > 1"), "gV[VAR_A] > 1"},
      {"c code with comment", MakeBlock(kIf, 33, 0, 0, 0, "gV[VAR_A] > 1  \t// check"), "gV[VAR_A] > 1"},
      {"led", MakeBlock(kIf, 35, 2, 1), "get_Led(2) == LED_ON"},
      {"output", MakeBlock(kWhile, 40, 0, 0), "get_Lat(CN1) == LOW"},
      {"receiver R1", MakeBlock(kIf, 43, 1), "chk_vxk5830(PSx_R1)"},
      {"receiver right stick pressed", MakeBlock(kIf, 43, 4096 + 8192), "chk_vxk5830(PSx_R3)"},
      {"receiver right stick", MakeBlock(kIf, 43, 4096, 3), "chk_vxk5830(PSx_RJ3)"},
      {"receiver left stick", MakeBlock(kIf, 43, 16384, 5), "chk_vxk5830(PSx_LJ5)"},
      {"receiver left stick pressed", MakeBlock(kIf, 43, 16384 + 32768), "chk_vxk5830(PSx_L3)"},
      {"receiver no key", MakeBlock(kIf, 43, 0), "chk_vxk5830()", 0, kModeInput, false},
      {"ultrasonic fixed", MakeBlock(kIf, 44, 30, 10000), "get_Uss(USS2) < 30"},
      {"ultrasonic variable", MakeBlock(kIf, 44, 0, 501), "get_Uss(USS1) > gV[VAR_E]"},
      {"camera any", MakeBlock(kIf, 45, 0), "i2c_get_pixy()"},
      {"camera position and size", MakeBlock(kIf, 45, 112202, 50050),
       "chk_pixydat_p(1, 0x0122) && get_pixydat_s(1) > ((UINT)50 * (UINT)50)"},
      {"camera position", MakeBlock(kIf, 45, 200702), "chk_pixydat_p(2, 0x0007) && get_pixydat_s(2) > ((UINT)0 * (UINT)0)"},
      {"camera cells", MakeBlock(kIf, 45, 274700), "chk_pixydat_p(2, 0x0747)"},
      {"camera size", MakeBlock(kIf, 45, 100001, 10020), "get_pixydat_s(1) < ((UINT)10 * (UINT)20)"},
      {"camera signature only", MakeBlock(kIf, 45, 300000), "", 0, kModeInput, false},
      {"older sensor number", MakeBlock(kIf, 13, 50, 21), "", 0, kModeInput, false},
  };
}

void ApplyCase(const ConditionCase& c, TBoardSetup& setup) {
  setup.ConnMode[2] = c.cn3Mode;
  const QString name = c.name;
  TSetupFlags& f = setup.SetupFlags;
  f.useHmc = name == "direction HMC";
  f.useDir = name.startsWith("direction") && !name.contains("9D") && name != "direction without sensor";
  f.useBno = name == "direction 9D";
}

TEST_F(CodeGenTest, ConditionOfEveryKind) {
  for (const auto& c : ConditionCases()) {
    ApplyCase(c, setup_);
    EXPECT_EQ(BuildCondition(c.block, c.page, setup_), c.text) << c.name;
  }
}

TEST_F(CodeGenTest, SensorOnEveryConnectorMode) {
  const std::pair<int, const char*> modes[] = {
      {kModeOutL, "gAD[CN7] > 511"},  {kModeInput, "gAD[CN7] > 511"},     {kModeOutH, "gAD[CN7] > 511"},
      {kModePing, "get_ping(CN7) > 500"}, {kModeServo, "gAD[CN7] > 511"}, {kMode2Wire, "gAD[CN7] > 511"},
      {kModeThermistor, "get_temp(gAD[CN7]) > 500"},
  };
  for (const auto& [mode, text] : modes) {
    setup_.ConnMode[6] = mode;
    EXPECT_EQ(BuildCondition(Sensor(50, 6, 1), 1, setup_), QString(text)) << mode;
  }
}

TEST_F(CodeGenTest, ConditionsCompile) {
  QStringList body;
  for (const auto& c : ConditionCases()) {
    if (!c.complete) continue;
    ApplyCase(c, setup_);
    body << QStringLiteral("if (") + BuildCondition(c.block, c.page, setup_) + QStringLiteral(") {") << "}";
  }
  EXPECT_COMPILES(Program(body));
}

TEST_F(CodeGenTest, VariableStatementsAndConditionsCompile) {
  // Every combination the variable dialog lets through: operands of every
  // kind, typed and named values, this board or one sub-I/O board, each
  // connector mode, the direction and ultrasonic sensors.
  setup_.SetupFlags.useDir = true;
  setup_.SetupFlags.useUss = true;
  setup_.ConnMode[0] = kModePing;
  setup_.ConnMode[1] = kModeThermistor;
  const int operands[] = {0, 1, 26, 27, 30, 31, 32, 33, 40, 41, 43, 44, 47};
  const int values[] = {1, 27, 31, 32, 41, 44};
  QStringList body;
  auto add = [&](int ro, int op2, int cno, int w, int io1, int io2) {
    const int boards = io1 * 100000 + io2 * 10000;
    body << VarBlockText(MakeBlock(kVar, cno, 1 * 10000 + ro * 10 + op2, w, boards), true, setup_);  // B = ...
    const QWEAVE cond = MakeBlock(kIf, cno, 1 * 10000 + 3000 + ro * 10 + op2, w, boards);     // B < ...
    body << QStringLiteral("if (") + BuildCondition(cond, 1, setup_) + QStringLiteral(") {") << "}";
  };
  for (const auto& [io1, io2] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{0, 3}})
    for (int ro : operands) {
      if (ro > 40 && io2 != 0) continue;  // a reading of this board only
      if (ro == 0) {
        for (int op2 : {0, 2}) {
          add(ro, op2, 31, -5, io1, io2);
          for (int w : values) add(ro, op2, 32, w, io1, io2);
        }
        continue;
      }
      add(ro, 0, 31, 0, io1, io2);
      for (int op2 : {1, 4, 5}) {
        add(ro, op2, 31, 7, io1, io2);
        for (int w : values)
          if (ro <= 40 || w <= 40) add(ro, op2, 32, w, io1, io2);
      }
    }
  EXPECT_COMPILES(Program(body));
}

// ---------------------------------------------------------------------------
// Functions

struct TestPage {
  std::vector<QWEAVE> records;
  std::vector<QWEAVE*> ptrs;
  explicit TestPage(std::vector<QWEAVE> blocks = {}) : records(std::move(blocks)) { Relink(); }
  TestPage(const TestPage& other) : records(other.records) { Relink(); }
  TestPage& operator=(const TestPage& other) {
    records = other.records;
    Relink();
    return *this;
  }
  void Relink() {
    ptrs.clear();
    for (auto& r : records) ptrs.push_back(&r);
    RecomputeLevels(ptrs.data(), static_cast<int>(ptrs.size()));
  }
  const QWEAVE* const* data() const { return ptrs.data(); }
  int count() const { return static_cast<int>(ptrs.size()); }
};

QStringList Numbered(const QStringList& texts) {
  QStringList out;
  for (int i = 0; i < texts.size(); ++i) out << QString::asprintf("%03d|", i + 1) + texts[i];
  return out;
}

const QString kRule = QStringLiteral("//") + QString(80, '-');

TEST_F(CodeGenTest, ViewOfASubProgramPage) {
  TestPage page({MakeBlock(kFor, 5, 3), MakeBlock(kWait, kWait, 1000), MakeBlock(kEnd, kEndOfFor)});
  Listing view = NumberedListing();
  GenerateViewSource({page.data(), page.count(), QStringLiteral("Sub-2 [ Line ]"), QString()}, 2, setup_, view);
  EXPECT_EQ(view.Lines(), Numbered({kRule, "#include \"V_Main.h\"", "#include \"V_I2C.h\"", "#include \"V_SIO.h\"",
                                    "#include \"V_EIO.h\"", kRule, "// Program Name : Line.C", kRule,
                                    "void user_sub_2(void)", "{", "  int n1;", "  for (n1 = 0; n1 < 3; n1++) {",
                                    "    wait_ms(1000);", "  }", "}", kRule}));
}

TEST_F(CodeGenTest, LoopCountersAndReceiverStartInEveryFunction) {
  // Two loops, nested: one declaration, counters in block order; the
  // receiver start unindented right after it; four-space levels.
  indent_ = 4;
  setup_.SetupFlags.useVXK5830 = true;
  TestPage page({MakeBlock(kFor, 5, 2), MakeBlock(kFor, 5, 3), MakeBlock(kEnd, kEndOfFor), MakeBlock(kEnd, kEndOfFor)});
  Listing out = NumberedListing();
  EmitProgram({page.data(), page.count(), 0, "Robot.C", true}, setup_, out);
  EXPECT_EQ(out.Lines(), Numbered({"// Program Name : Robot.C", kRule, "void user_main(void)", "{", "    int n1,n2;",
                                   "stt_vxk5830();", "    for (n1 = 0; n1 < 2; n1++) {",
                                   "        for (n2 = 0; n2 < 3; n2++) {", "        }", "    }", "}", kRule}));

  Listing none = NumberedListing();
  TestPage plain({MakeBlock(kWait, kWait, 5)});
  setup_.SetupFlags.useVXK5830 = false;
  EmitLoopCounters(plain.data(), plain.count(), none);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(CodeGenTest, LineNumbersTakeFourDigitsFromLineOneThousand) {
  Listing out = NumberedListing();
  for (int i = 0; i < 1000; ++i) out.AddCodeLine(1, "x;");
  EXPECT_EQ(out.Lines()[998], QStringLiteral("999|  x;"));
  EXPECT_EQ(out.Lines()[999], QStringLiteral("1000|  x;"));
  EXPECT_EQ(StripLinePrefix(out.Lines()[999]), QStringLiteral("  x;"));
}

// Any tab width from 1 up indents the listing; only a line that a code view
// could no longer lay out (2^25 px of 13 px blanks) is bounded, and no width
// or level overflows.
TEST_F(CodeGenTest, IndentationKeepsEveryTabWidthAViewCanShow) {
  struct Case {
    int level;
    int width;
    int blanks;
  };
  const Case cases[] = {{1, 24, 24},          {3, 24, 72},         {1, 100, 100},      {0, INT_MAX, 0},
                        {-1, 5, 0},           {2, -3, 0},          {1, kMaxShownBlanks, kMaxShownBlanks},
                        {2, INT_MAX, kMaxShownBlanks},             {999, 1000000, kMaxShownBlanks}};
  for (const Case& c : cases) {
    Listing out(true, c.width);
    out.AddCodeLine(c.level, "x;");
    EXPECT_EQ(out.Lines()[0], "001|" + QString(c.blanks, ' ') + "x;") << c.level << " x " << c.width;
  }
}

TEST_F(CodeGenTest, SavedListingPastLine99999KeepsNoLineNumbers) {
  // 30 sub-programs of 1000 PWM blocks list some 210000 lines; from line
  // 100000 the prefix has six digits.
  Listing out = NumberedListing();
  QStringList texts;
  for (int i = 0; i < 100002; ++i) texts << QString::asprintf("gPwm[0] = %d;", i % 100);
  for (const QString& text : texts) out.AddCodeLine(1, text);
  ASSERT_EQ(out.Lines()[99999], QStringLiteral("100000|  gPwm[0] = 99;"));

  QTemporaryDir dir;
  const QString path = dir.filePath("User.c");
  ASSERT_TRUE(SaveCodeLines(out.Lines(), path));
  const QList<QByteArray> saved = ReadFileBytes(path).split('\n');
  ASSERT_EQ(saved.size(), texts.size() + 1);  // the last line end leaves an empty tail
  for (int i = 0; i < texts.size(); ++i)
    ASSERT_EQ(saved[i], "  " + texts[i].toLatin1() + "\r") << "line " << i + 1;
}

TEST_F(CodeGenTest, ProgramNames) {
  EXPECT_EQ(ProgramNameFromPath("/home/u/User_HX9P/Robot1.Qwf"), QStringLiteral("Robot1.C"));
  EXPECT_EQ(ProgramNameFromPath("Sub1"), QStringLiteral("Sub1.C"));
  EXPECT_EQ(ProgramNameFromPath("C:\\Data\\my.prog.Qwf"), QStringLiteral("my.prog.C"));
  EXPECT_EQ(ProgramNameFromCaption("Main - [ Robot1 ]"), QStringLiteral("Robot1.C"));
  EXPECT_EQ(ProgramNameFromCaption("Sub-3"), QStringLiteral("Sub-3"));
}

TEST_F(CodeGenTest, SubProgramsInOrderOfFirstCall) {
  TestPage main({MakeBlock(kSubCall, 9, 3, 0, 0, "Three"), MakeBlock(kSubCall, 9, 1, 0, 0, "One"),
             MakeBlock(kSubCall, 9, 3, 0, 0, "Other"), MakeBlock(kWait, kWait, 1)});
  const SubProgramList subs = CollectSubPrograms(main.data(), main.count());
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(subs[0], std::make_pair(3, QStringLiteral("Three")));
  EXPECT_EQ(subs[1], std::make_pair(1, QStringLiteral("One")));
  Listing raw(false, 0);
  EmitPrototypes(subs, raw);
  EXPECT_EQ(raw.Lines(), (QStringList{"// Functions", kRule, "void user_sub_3(void);", "void user_sub_1(void);",
                                      "void user_main(void);", kRule}));
  EXPECT_FALSE(CallsTimerInterrupt(main.data(), main.count()));
  TestPage withTimer({MakeBlock(kSubCall, 9, 30, 0, 0, "Tick")});
  EXPECT_TRUE(CallsTimerInterrupt(withTimer.data(), withTimer.count()));
}

// ---------------------------------------------------------------------------
// V_Type.h and the source header

TEST_F(CodeGenTest, DefineHeaderForEachSetUp) {
  struct Case {
    const char* name;
    std::function<void(TBoardSetup&, int& edition)> setUp;
    bool powerOnRun;
    QStringList lines;
  };
  const Case cases[] = {
      {"standard HX9P", [](TBoardSetup&, int&) {}, false, {"#define MCU_2620", "#define HX9P"}},
      {"edition 4 with LCD",
       [](TBoardSetup& s, int& edition) {
         edition = 4;
         s.Mcu2620 = 0;
         s.SetupFlags.useLcd = true;
       },
       false,
       {"#define MCU_2520", "#define e_NIMBUS", "#define USE_LCD", "#define PRODUCT \"e-lumora\""}},
      {"edition 4 without LCD", [](TBoardSetup&, int& edition) { edition = 4; }, false,
       {"#define MCU_2620", "#define e_NIMBUS", "#define PRODUCT \"e-lumora\""}},
      {"edition 0", [](TBoardSetup&, int& edition) { edition = 0; }, false, {"#define MCU_2620", "#define p_KNIT"}},
      {"edition 3 with LCD", [](TBoardSetup& s, int& edition) { edition = 3; s.SetupFlags.useLcd = true; }, false,
       {"#define MCU_2620", "#define e_NIMBUS", "#define USE_LCD"}},
      {"unknown edition",
       [](TBoardSetup& s, int& edition) {
         edition = 7;
         s.SetupFlags.useLcd = true;
       },
       false, {"#define MCU_2620"}},
      {"sub-I/O master", [](TBoardSetup& s, int&) { s.subIoOn = true; }, false,
       {"#define MCU_2620", "#define HX9P", "#define USE_SUBIO"}},
      {"sub-I/O slave 3", [](TBoardSetup& s, int&) { s.subIoOn = true; s.subIoId = 3; }, false,
       {"#define MCU_2620", "#define HX9P", "#define I2C_SLV", "#define SUB_ADRS\t0x34"}},
      {"sub-I/O slave 8", [](TBoardSetup& s, int&) { s.subIoOn = true; s.subIoId = 8; }, false,
       {"#define MCU_2620", "#define HX9P", "#define I2C_SLV", "#define SUB_ADRS\t0x3E"}},
      {"slave id without sub-I/O", [](TBoardSetup& s, int&) { s.subIoId = 3; }, false,
       {"#define MCU_2620", "#define HX9P"}},
      {"connector modes",
       [](TBoardSetup& s, int&) {
         s.ConnMode[0] = kModeOutL;
         s.ConnMode[1] = kModeOutH;
         s.ConnMode[2] = kModeThermistor;
         s.ConnMode[6] = kModeServo;
         s.ConnMode[8] = kModePing;
       },
       false,
       {"#define MCU_2620", "#define HX9P", "#define CN1_OUT", "#define CN2_OUTH", "#define CN7_SERVO",
        "#define PING_CN9", "#define CN3_THM"}},
      {"modes where the board has none",
       [](TBoardSetup& s, int&) {
         s.ConnMode[2] = kModeServo;
         s.ConnMode[1] = kModePing;
         s.ConnMode[9] = kMode2Wire;
         s.ConnMode[8] = kModeOutL;
       },
       false, {"#define MCU_2620", "#define HX9P", "#define CN9_OUT", "#define CN10_IN2"}},
      {"every option",
       [](TBoardSetup& s, int&) {
         TSetupFlags& f = s.SetupFlags;
         f.adv = f.anyOut = f.anyServo = true;
         f.useMcb = f.useDir = f.useHmc = f.useBno = f.useClf = f.useCls = f.useUss = f.usePixy = f.useQMRX = true;
         f.useNB120 = f.useNB130 = f.useNB190 = f.useVXK5830 = f.userIntr = true;
       },
       true,
       {"#define MCU_2620", "#define HX9P", "#define PWRON_RUN", "#define USE_MCB", "#define USE_DIR",
        "#define USE_HMC", "#define USE_BNO", "#define USE_CLF", "#define USE_CLS", "#define USE_USS",
        "#define USE_PIXY", "#define USE_QMRX", "#define USE_NB120", "#define USE_NB130", "#define USE_NB190",
        "#define USE_VXK5830", "#define USER_INTR"}},
  };
  for (const auto& c : cases) {
    SetUp();
    c.setUp(setup_, edition_);
    const QStringList lines = DefineHeaderLines(setup_, edition_, c.powerOnRun);
    EXPECT_EQ(lines, c.lines) << c.name;
    // The library headers accept every header we write.
    const HostBuildResult r = HostCompile(Program({"motor(0, 0);"}), lines);
    EXPECT_TRUE(r.ok) << c.name << "\n" << r.output.toStdString();
  }
}

TEST_F(CodeGenTest, BuildFolderTail) {
  EXPECT_EQ(BuildFolderTail("/opt/qweave/Build/Build_V190617/"), QStringLiteral("Build_V190617"));
  EXPECT_EQ(BuildFolderTail("C:\\Q\\Build\\Build_V2\\"), QStringLiteral("Build_V2"));
  EXPECT_EQ(BuildFolderTail("/build/"), QStringLiteral(" ... /build/"));
  EXPECT_EQ(BuildFolderTail("/home/user/some/long/folder/"), QStringLiteral(" ... ser/some/long/folder"));
}

TEST_F(CodeGenTest, SourceHeaderWithSetUp) {
  setup_.SetupRec = TSetupRec{.cno = 7, .val1 = 111111, .val2 = 110000, .val3 = 5, .cmt = QStringLiteral("標準")};
  setup_.ConnName[0] = QStringLiteral("Ball");
  setup_.ConnName[9] = QStringLiteral("RED2");
  Listing out = NumberedListing();
  out.AddCodeLine(0, "left over");
  WriteSourceHeader({.viewOnly = false,
                     .title = "Main - [ Robot ]",
                     .mainCaption = "VELMOR Q-Weave for HX9P Ver.20190706",
                     .buildDir = "/opt/qweave/Build/Build_V190617/"},
                    setup_, out);
  QStringList expected = {kRule, "// Title: Main - [ Robot ]",
                          "// Build:VELMOR Q-Weave for HX9P Ver.20190706 - [ Build_V190617 ]", kRule,
                          "// SetupVal:111111-110000-000005,cmt:標準"};
  for (int n = 1; n <= 10; ++n) expected << QString::asprintf("// CN%02d:", n) + setup_.ConnName[n - 1];
  expected << kRule << "#include \"V_Main.h\"" << "#include \"V_I2C.h\"" << "#include \"V_SIO.h\""
           << "#include \"V_EIO.h\"" << kRule;
  EXPECT_EQ(out.Lines(), Numbered(expected));

  // A C-Code page gets the same lines without numbers.
  Listing raw(false, 0);
  WriteSourceHeader({.viewOnly = false, .title = "Main - [ Robot ]", .mainCaption = "VELMOR Q-Weave for HX9P Ver.20190706",
                     .buildDir = "/opt/qweave/Build/Build_V190617/"},
                    setup_, raw);
  EXPECT_EQ(raw.Lines(), expected);
}

TEST_F(CodeGenTest, SavedLinesLoseOnlyTheirPrefix) {
  struct Case {
    const char* line;
    const char* saved;
  };
  const Case cases[] = {
      {"001|abc", "abc"},           {"001|  a || b", "  a || b"}, {"12345|x", "x"},
      {"123456|x", "x"},            {"no bar", "no bar"},         {"|x", "x"},
      {"1000|    }", "    }"},     {"1234567|  a | b", "  a | b"}, {"12a|x", "12a|x"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripLinePrefix(c.line), QString(c.saved)) << c.line;

  QTemporaryDir dir;
  const QString path = dir.filePath("out.c");
  ASSERT_TRUE(SaveCodeLines({"001|// 表示", "002|x;"}, path));
  EXPECT_EQ(ReadFileBytes(path), QByteArray("// \x95\x5C\x8E\xA6\r\nx;\r\n"));
  QString error;
  EXPECT_FALSE(SaveCodeLines({"x"}, dir.filePath("missing/out.c"), &error));
  EXPECT_FALSE(error.isEmpty());

  // A full disk part way through (User.c, V_Type.h): failure, never a cut-off file.
  const QStringList many(200, QStringLiteral("001|    gPwm[0] = 100;"));
  error.clear();
  {
    FileSizeLimit limit(1024);
    EXPECT_FALSE(SaveCodeLines(many, path, &error));
  }
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadFileBytes(path), QByteArray("// \x95\x5C\x8E\xA6\r\nx;\r\n"));
}

// ---------------------------------------------------------------------------
// Whole builds

// Pages and flow files in memory, as the build dialog reaches them: a
// sub-program is read from its file into a document, an open sub-program page
// is closed once built, the Main page reloads from its file.
class MemoryPages : public PageAccess {
 public:
  std::map<QString, TestPage> files;  // by file name
  TestPage pages[kMaxPages];
  bool open[kMaxPages] = {};
  QString paths[kMaxPages];
  QStringList log;

  PageRef Page(int page) override {
    return {pages[page].data(), pages[page].count(), Caption(page), paths[page]};
  }
  bool LoadSubProgram(int page, const QString& fileName, TPageDoc& doc) override {
    log << QStringLiteral("load %1 %2").arg(page).arg(fileName);
    auto it = files.find(fileName);
    if (it == files.end()) return false;
    doc.Path = fileName;
    for (const QWEAVE& b : it->second.records) doc.Append(b);
    return true;
  }
  void CloseSubProgram(int page) override {
    log << QStringLiteral("close %1").arg(page);
    open[page] = false;
    pages[page] = TestPage();
  }
  bool ReloadMain() override {
    log << QStringLiteral("reload");
    auto it = files.find(paths[0]);
    if (it == files.end()) return false;
    pages[0] = it->second;
    return true;
  }
  QString Caption(int page) const {
    const QString name = QFileInfo(paths[page]).completeBaseName();
    return page == 0 ? QStringLiteral("Main - [ %1 ]").arg(name) : QStringLiteral("Sub-%1 [ %2 ]").arg(page).arg(name);
  }
  void SetMain(const QString& path, const ::TestPage& page) {
    files[path] = page;
    paths[0] = path;
    pages[0] = page;
    open[0] = true;
  }
};

class WholeBuildTest : public CodeGenTest {
 protected:
  void SetUp() override {
    CodeGenTest::SetUp();
    settings_.mainCaption = QStringLiteral("VELMOR Q-Weave for HX9P Ver.20190706");
    // The golden files name the default build folder.
    settings_.buildDir = dir_.path() + "/Build/Build_V190617/";
    ASSERT_TRUE(CopyBuildFolder(settings_.buildDir));
  }

  // Generates, checks against the golden file and compiles.
  void Check(const QString& golden, Listing& listing) {
    BuildFailure failure;
    ASSERT_TRUE(GenerateBuildSource(pages_, settings_, setup_, listing, failure)) << failure.text.toStdString();
    const QByteArray userC = ReadFileBytes(settings_.buildDir + "User.c");
    const QString goldenPath = QStringLiteral(QWEAVE_SOURCE_DIR "/tests/data/codegen/") + golden;
    if (qEnvironmentVariableIsSet("QWEAVE_UPDATE_GOLDEN")) WriteFileBytes(goldenPath, userC);
    EXPECT_EQ(userC, ReadFileBytes(goldenPath)) << "golden file " << golden.toStdString() << ", generated:\n"
                                                << userC.toStdString();
    const HostBuildResult r = RunBuildScript(settings_.buildDir);
    EXPECT_TRUE(r.ok) << r.output.toStdString() << userC.toStdString();
    QString error;
    EXPECT_TRUE(ParseIntelHex(r.hex, nullptr, &error)) << error.toStdString();
  }

  QTemporaryDir dir_;
  BuildSettings settings_;
  MemoryPages pages_;
};

TestPage RobotMain() {
  return TestPage({
      MakeBlock(kLcd, kLcd, 0, 0, 0, "Ready"),
      MakeBlock(kTimer, kTimer, 0, 0),
      MakeBlock(kWhile, 1),
      MakeBlock(kIf, 14, 50, 21),
      MakeBlock(kMotorFwd, kMotorFwd, 60, 60),
      MakeBlock(kElseIf, 30, 3000, 1),
      MakeBlock(kSpinLeft, kSpinLeft, -40, 40),
      MakeBlock(kFor, 5, 3),
      MakeBlock(kLedRedOn, kLedRedOn, 1, 1),
      MakeBlock(kWait, kWait, 200),
      MakeBlock(kLedRedOff, kLedRedOff, 1, 0),
      MakeBlock(kWait, kWait, 200),
      MakeBlock(kEnd, kEndOfFor),
      MakeBlock(kElse, 0),
      MakeBlock(kMotorStop, kMotorStop),
      MakeBlock(kIf, 31, 3000, 10),
      MakeBlock(kBreak, 0),
      MakeBlock(kEnd, kEndOfIf),
      MakeBlock(kVar, 31, 11, 1),
      MakeBlock(kEnd, kEndOfIf),
      MakeBlock(kEnd, kEndOfWhile),
      MakeBlock(kOut, kOut, 8, 1),
      MakeBlock(kCode, 33, 0, 0, 0, "gV[VAR_B] = gAD[CN1] / 4;"),
  });
}

TEST_F(WholeBuildTest, MainPageWithoutSubPrograms) {
  setup_.ConnName[0] = "Ball";
  setup_.SetupRec.cmt = "robot";
  pages_.SetMain(dir_.path() + "/User_HX9P/Robot.Qwf", RobotMain());
  Listing listing = NumberedListing();
  Check("robot.c", listing);
  EXPECT_EQ(pages_.log, QStringList{"reload"});  // reloaded even without calls
  EXPECT_FALSE(setup_.SetupFlags.userIntr);
  EXPECT_EQ(ReadFileBytes(settings_.buildDir + "V_Type.h"), QByteArray("#define MCU_2620\r\n#define HX9P\r\n"));
  EXPECT_EQ(listing.Lines()[0], "001|" + kRule);  // numbered listing, saved without numbers
}

TEST_F(WholeBuildTest, MainPageCallingSubProgramsAndTheTimerInterrupt) {
  setup_.SetupFlags.useVXK5830 = true;
  setup_.SetupFlags.useUss = true;
  pages_.files["Turn"] = TestPage({MakeBlock(kSpinRight, kSpinRight, 50, -50), MakeBlock(kWait, kWait, 0, 300), MakeBlock(kReturn, 10)});
  pages_.files["Blink"] = TestPage({MakeBlock(kFor, 5, 2), MakeBlock(kLedGreenOn, kLedGreenOn, 0, 1),
                                MakeBlock(kFor, 5, 2), MakeBlock(kWait, kWait, 100), MakeBlock(kEnd, kEndOfFor),
                                MakeBlock(kEnd, kEndOfFor)});
  pages_.files["Tick"] = TestPage({MakeBlock(kIf, 14, 50, 61), MakeBlock(kVar, 31, 11, 1), MakeBlock(kEnd, kEndOfIf)});
  pages_.SetMain(dir_.path() + "/User_HX9P/Calls.Qwf",
                 TestPage({MakeBlock(kSubCall, 9, 3, 0, 0, "Turn"), MakeBlock(kSubCall, 9, 30, 0, 0, "Tick"),
                       MakeBlock(kWhile, 44, 20, 0), MakeBlock(kSubCall, 9, 1, 0, 0, "Blink"),
                       MakeBlock(kSubCall, 9, 3, 0, 0, "Other"), MakeBlock(kEnd, kEndOfWhile)}));
  pages_.open[3] = true;  // open before the build: closed after it too
  setup_.ConnMode[6] = kModePing;
  Listing listing = NumberedListing();
  Check("calls.c", listing);
  // Every sub-program is read before anything is written, and closed once built.
  EXPECT_EQ(pages_.log, (QStringList{"load 3 Turn", "load 30 Tick", "load 1 Blink", "close 3", "close 30", "close 1",
                                     "reload"}));
  for (int p = 1; p < kMaxPages; ++p) EXPECT_FALSE(pages_.open[p]) << p;
  EXPECT_TRUE(setup_.SetupFlags.userIntr);
  EXPECT_TRUE(ReadFileBytes(settings_.buildDir + "V_Type.h").contains("#define USER_INTR\r\n"));
}

TEST_F(WholeBuildTest, SubProgramPageAlone) {
  // Built while Sub-2 is current: its function alone, no prototypes, and the
  // timer interrupt still judged from the Main page.
  pages_.SetMain(dir_.path() + "/Main.Qwf", TestPage({MakeBlock(kSubCall, 9, 30, 0, 0, "Tick")}));
  pages_.pages[2] = TestPage({MakeBlock(kWait, kWait, 10), MakeBlock(kMotorBwd, kMotorBwd, -30, -30)});
  pages_.paths[2] = dir_.path() + "/Back.Qwf";
  pages_.open[2] = true;
  settings_.curPage = 2;
  Listing listing = NumberedListing();
  BuildFailure failure;
  ASSERT_TRUE(GenerateBuildSource(pages_, settings_, setup_, listing, failure));
  EXPECT_TRUE(pages_.log.isEmpty());
  EXPECT_TRUE(setup_.SetupFlags.userIntr);
  const QString text = FromAnsi(ReadFileBytes(settings_.buildDir + "User.c"));
  EXPECT_TRUE(text.contains("// Title: Sub-2 [ Back ]\r\n"));
  EXPECT_TRUE(text.contains("// Program Name : Back.C\r\n" + kRule + "\r\nvoid user_sub_2(void)\r\n{\r\n"));
  EXPECT_FALSE(text.contains("// Functions"));
  EXPECT_FALSE(text.contains("user_main"));
}

TEST_F(WholeBuildTest, MissingSubProgramFileFailsTheBuild) {
  pages_.files["Turn"] = TestPage({MakeBlock(kWait, kWait, 10)});
  pages_.SetMain(dir_.path() + "/Main.Qwf",
                 TestPage({MakeBlock(kSubCall, 9, 1, 0, 0, "Turn"), MakeBlock(kSubCall, 9, 2, 0, 0, "Gone")}));
  Listing listing = NumberedListing();
  BuildFailure failure;
  EXPECT_FALSE(GenerateBuildSource(pages_, settings_, setup_, listing, failure));
  EXPECT_TRUE(failure.text.contains("Gone")) << failure.text.toStdString();
  EXPECT_FALSE(pages_.open[2]);                     // the page opened for it is closed again
  EXPECT_EQ(pages_.log.last(), QString("reload"));  // and the Main page is as its file says
}

TEST_F(WholeBuildTest, UnwritableFilesFailTheBuild) {
  pages_.SetMain(dir_.path() + "/Main.Qwf", TestPage({MakeBlock(kWait, kWait, 10)}));
  Listing listing = NumberedListing();
  BuildFailure failure;

  // User.c cannot be written: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(settings_.buildDir + "User.c"));
  EXPECT_FALSE(GenerateBuildSource(pages_, settings_, setup_, listing, failure));
  EXPECT_TRUE(failure.text.contains(settings_.buildDir + "User.c")) << failure.text.toStdString();
  ASSERT_TRUE(QDir().rmdir(settings_.buildDir + "User.c"));

  // V_Type.h cannot be written: nothing else is written either.
  QFile::remove(settings_.buildDir + "V_Type.h");
  ASSERT_TRUE(QDir().mkpath(settings_.buildDir + "V_Type.h"));
  failure = {};
  EXPECT_FALSE(GenerateBuildSource(pages_, settings_, setup_, listing, failure));
  EXPECT_TRUE(failure.text.contains(settings_.buildDir + "V_Type.h")) << failure.text.toStdString();
  EXPECT_FALSE(QFile::exists(settings_.buildDir + "User.c"));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The stand-in toolchain of the installation

TEST(StandInToolchain, ReportsErrorsInTheBoardCompilersFormAndLeavesNoHex) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  ASSERT_TRUE(CopyBuildFolder(folder));
  WriteFileBytes(folder + "/V_Type.h", "#define MCU_2520\r\n");
  WriteFileBytes(folder + "/User.Hex", ":00000001FF\r\n");  // from an earlier build
  // Declarations after statements are refused as by the board's compiler;
  // // comments are fine.
  WriteFileBytes(folder + "/User.c",
                 "#include \"V_Main.h\"\r\n"
                 "void user_main(void)\r\n"
                 "{\r\n"
                 "  motor(0, 0); // stop\r\n"
                 "  int late = 1;\r\n"
                 "  undeclared(late);\r\n"
                 "}\r\n");
  const HostBuildResult r = RunBuildScript(folder, "cl2520.Bat");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(QFile::exists(folder + "/User.Hex"));
  const QStringList lines = r.output.split('\n');
  const QString prefix = QDir(folder).absolutePath() + "/User.c:";
  EXPECT_TRUE(lines.contains(prefix + "5:Error: [1050] ISO C90 forbids mixed declarations and code"))
      << r.output.toStdString();
  EXPECT_TRUE(lines.contains(prefix + "6:Error: [1050] implicit declaration of function 'undeclared'"))
      << r.output.toStdString();
  EXPECT_FALSE(r.output.contains(":4:")) << r.output.toStdString();
}

TEST(StandInToolchain, HexFollowsTheProgram) {
  const HostBuildResult small = HostCompile(Program({"motor(0, 0);"}));
  QStringList body;
  for (int i = 0; i < 50; ++i) body << QString::asprintf("motor(%d, %d);", i, -i);
  const HostBuildResult large = HostCompile(Program(body));
  ASSERT_TRUE(small.ok) << small.output.toStdString();
  ASSERT_TRUE(large.ok) << large.output.toStdString();
  std::map<unsigned, unsigned char> a, b;
  QString error;
  ASSERT_TRUE(ParseIntelHex(small.hex, &a, &error)) << error.toStdString();
  ASSERT_TRUE(ParseIntelHex(large.hex, &b, &error)) << error.toStdString();
  EXPECT_GT(b.size(), a.size() + 200);
  // INHX32: starts with an extended linear address record, ends with EOF.
  EXPECT_TRUE(small.hex.startsWith(":020000040000FA\r\n"));
  EXPECT_TRUE(small.hex.endsWith(":00000001FF\r\n"));
}

TEST(StandInToolchain, HexParserRefusesBrokenFiles) {
  EXPECT_TRUE(ParseIntelHex(":020000040000FA\r\n:0100000055AA\r\n:00000001FF\r\n"));
  EXPECT_FALSE(ParseIntelHex(":0100000055AB\r\n:00000001FF\r\n"));  // checksum
  EXPECT_FALSE(ParseIntelHex(":0100000055AA\r\n"));                  // no end record
}

}  // namespace
