// Block captions, variable and operand texts, and the block pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include <climits>
#include <clocale>
#include <set>

#include "tests/support/TestEnv.h"
#include "core/Captions.h"
#include "shared/Glyphs.h"
#include "core/QWeave.h"

namespace {

// The inputs a caption reads besides the block: the board set-up, the
// language, the unit text and the current page. Each test starts from a plain
// set-up: every connector an input, no options, English, the Main page.
class CaptionTest : public ::testing::Test {
 protected:
  // ConnMode is filled explicitly because a connector's mode changes both its unit and its C
  // accessor; the plain expectations below count on kModeInput.
  CaptionTest() { std::fill(std::begin(setup_.ConnMode), std::end(setup_.ConnMode), static_cast<int>(kModeInput)); }

  QString Caption(const QWEAVE& b) const { return BlockCaption(b, context_); }
  QString VarText(const QWEAVE& b, bool asC) const { return VarBlockText(b, asC, setup_); }
  QString Operand(int code) const { return OperandText(code, setup_); }

  TBoardSetup setup_;
  // Members are initialised in declaration order, so setup_ must stay above context_. Tests change
  // setup_ after construction and expect captions made through context_ to follow, which works
  // only while the context refers to setup_ instead of holding a copy.
  CaptionContext context_{.setup = setup_, .langNo = 1, .secondsUnit = QStringLiteral("sec"), .curPage = 0};
};

struct CaptionCase {
  QWEAVE block;
  const char* expected;  // UTF-8
};

// Uses EXPECT, so one wrong caption does not hide the cases after it. The failure message prints
// the block's numbers because a table row has no line number of its own in the report.
void ExpectCaptions(const CaptionContext& context, std::initializer_list<CaptionCase> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(BlockCaption(c.block, context), QString::fromUtf8(c.expected))
        << "sno " << c.block.sno << " cno " << c.block.cno << " values " << c.block.val1 << ", " << c.block.val2
        << ", " << c.block.val3;
}

// ---- captions of every command number ---------------------------------------

TEST_F(CaptionTest, StructureAndProgramBlocks) {
  // MakeBlock takes sno, cno, val1, val2, val3 and the text. For most kinds the text is a comment,
  // added after two spaces and "//". For kSubCall it is the file name: the directory part is cut
  // at either kind of slash, and the number comes from val1.
  ExpectCaptions(context_, {
      {MakeBlock(kWhile, 1), "Infinite Loop"},
      {MakeBlock(kFor, 5, 3), "[ x 3 ]"},
      {MakeBlock(kFor, 5, 3, 0, 0, "loop"), "[ x 3 ]  //loop"},
      {MakeBlock(kSubCall, 9, 2, 0, 0, "Line"), "Sub-2: Line"},
      {MakeBlock(kSubCall, 9, 2, 0, 0, "C:\\Robot\\User_HX9P\\Line"), "Sub-2: Line"},
      {MakeBlock(kSubCall, 9, 2, 0, 0, "robot/Line"), "Sub-2: Line"},
      {MakeBlock(kSubCall, 9, 30), "Sub-30: "},
      {MakeBlock(kReturn, 10), "Return"},
      {MakeBlock(kReturn, 10, 0, 0, 0, "done"), "Return  //done"},
      // kinds without a command button show nothing, comment or not
      {MakeBlock(kElse, 0, 0, 0, 0, "x"), ""},
      {MakeBlock(kEnd, kEndOfWhile), ""},
      {MakeBlock(kBreak, 0), ""},
      // a condition number without a caption of its own
      {MakeBlock(kIf, 13, 0, 1), ""},
      {MakeBlock(kIf, 13, 0, 1, 0, "touch"), "  //touch"},
  });
  context_.langNo = 0;
  EXPECT_EQ(Caption(MakeBlock(kWhile, 1)), QStringLiteral("無条件ループ"));
  // Any caption needs some language even before a choice is made, so 2 is expected to give the
  // English text.
  context_.langNo = 2;  // not chosen yet
  EXPECT_EQ(Caption(MakeBlock(kWhile, 1)), QStringLiteral("Infinite Loop"));
}

TEST_F(CaptionTest, SetupRecord) {
  // The last two digits of val2 are a board number that counts only under cno 8: 110003 gives SUB
  // I/O[3] and 110000 gives Master, while 110099 under cno 7 still reads STD. In val3 the units
  // digit adds "Use Dir." and the tens digit "Use VXK-3090", so 11 shows both.
  ExpectCaptions(context_, {
      {MakeBlock(kSetup, 7, 111111, 110000, 0), "I/O STD."},
      {MakeBlock(kSetup, 7, 111111, 110099, 11), "I/O STD. Use Dir. Use VXK-3090"},
      {MakeBlock(kSetup, 7, 111110, 110000, 10), "I/O Custom Use VXK-3090"},
      {MakeBlock(kSetup, 8, 111111, 110003, 0), "SUB I/O[3] STD."},
      {MakeBlock(kSetup, 8, 111111, 110000, 0), "Master I/O STD."},
      {MakeBlock(kSetup, 8, 0, 5, 1), "SUB I/O[5] Custom Use Dir."},
  });
}

TEST_F(CaptionTest, MotorSpeeds) {
  // Speeds are padded to four characters, so -100 fits without moving the text after it. For
  // kMotorVar, val3 is left variable * 1000 + right variable, with 1 for A and 0 for "use the
  // number". Thus 1002 gives A and B, 3 gives the left number and C, and 1000 gives A and the
  // right number.
  ExpectCaptions(context_, {
      {MakeBlock(kMotorFwd, 21, 50, -50, 0), "L:  50%  R: -50%"},
      {MakeBlock(kMotorStop, 20, 0, 0, 0), "L:   0%  R:   0%"},
      {MakeBlock(kMotorVar, 19, 50, -50, 3), "L:  50%  R: C%"},
      {MakeBlock(kMotorVar, 19, 50, -50, 1002), "L: A%    R: B%"},
      {MakeBlock(kMotorVar, 19, 50, -100, 1000), "L: A%    R:-100%"},
      {MakeBlock(kSpinLeft, 23, -100, 100, 0, "turn"), "L:-100%  R: 100%  //turn"},
  });
}

TEST_F(CaptionTest, WaitAndTimer) {
  // Times are stored in milliseconds and shown in seconds with one decimal, padded to four
  // characters. For kWait a variable sits in val2 / 100, so 300 means C and replaces the time. For
  // timers val2 = timer index * 10000 + variable * 100 + operator: 10400 is index 1 (Timer2),
  // variable 4 (D), operator 0 (<). Operator 1 is > and 2 is ==.
  ExpectCaptions(context_, {
      {MakeBlock(kWait, 29, 1500, 0), "Wait: 1.5 sec"},
      {MakeBlock(kWait, 29, 1500, 300), "Wait: C"},
      {MakeBlock(kWait, 29, 60000, 0), "Wait:60.0 sec"},
      {MakeBlock(kWait, 29, 0, 0), "Wait: 0.0 sec"},
      {MakeBlock(kTimer, 30, 0, 20000), "Timer3: Start"},
      {MakeBlock(kIf, 30, 2500, 10001), "Timer2 >  2.5 sec"},
      {MakeBlock(kWhile, 30, 2500, 10400), "Timer2 < D"},
  });
  // The unit text is a separate input, so a change of language needs both fields set.
  context_.langNo = 0;
  context_.secondsUnit = QStringLiteral("秒");  // message 126 of the Japanese list
  EXPECT_EQ(Caption(MakeBlock(kWait, 29, 500, 0)), QStringLiteral("Wait: 0.5 秒"));
}

TEST_F(CaptionTest, TimesUseAPointUnderAnyLocale) {
  const QLocale before;
  // Copied into a std::string because the buffer that setlocale returns may be overwritten by the
  // next setlocale call.
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  // German writes a decimal comma, so a caption formatted through the default locale would read
  // "1,5" and fail here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist on this machine; Qt's default counts most
  EXPECT_EQ(Caption(MakeBlock(kWait, 29, 1500, 0)), QStringLiteral("Wait: 1.5 sec"));
  EXPECT_EQ(Caption(MakeBlock(kIf, 30, 12300, 1)), QStringLiteral("Timer1 > 12.3 sec"));
  // Both locales are process-wide and would leak into later tests. The checks above use EXPECT,
  // not ASSERT, so a failed one still reaches these two lines.
  QLocale::setDefault(before);
  std::setlocale(LC_ALL, cBefore.c_str());
}

// Example: 30021 is rhs 3, connector index 2 and operator 1, giving "CN3 > C". An rhs of 0 takes
// the number in val1, 1 to 26 are letters, 27 to 36 are CN1 to CN10, and 37 leaves the right side
// blank. This differs from the operand codes of variable blocks, where CN1 is 31. val3 holds the
// boards, left * 100000 + right * 10000, so 240000 puts I/O[2] on the left and I/O[4] on the
// right.
TEST_F(CaptionTest, ConnectorSensorCondition) {
  // val2 = rhs * 10000 + connector index * 10 + operator
  ExpectCaptions(context_, {
      {MakeBlock(kIf, 14, 50, 20), "CN3 < 50%"},
      {MakeBlock(kIf, 14, 50, 30021), "CN3 > C"},
      {MakeBlock(kIf, 14, 50, 280022), "CN3 == CN2"},
      {MakeBlock(kIf, 14, 50, 360090), "CN10 < CN10"},
      {MakeBlock(kIf, 14, 50, 370020), "CN3 < "},
      {MakeBlock(kIf, 14, 50, 20, 200000), "I/O[2]:CN3 < 50%"},
      {MakeBlock(kIf, 14, 50, 30020, 40000), "CN3 < I/O[4]:C"},
      {MakeBlock(kIf, 14, 50, 20, 240000), "I/O[2]:CN3 < I/O[4]:50%"},
      {MakeBlock(kIf, 14, 50, 20, 0, "Light"), "CN3 < 50%  //Light"},
  });
  // ConnMode is indexed from 0, so entry 2 is CN3 and entry 3 is CN4. The mode of the connector on
  // the left picks the unit of the typed number.
  setup_.ConnMode[2] = kModePing;
  setup_.ConnMode[3] = kModeThermistor;
  ExpectCaptions(context_, {{MakeBlock(kIf, 14, 50, 20), "CN3 < 50cm"}, {MakeBlock(kIf, 14, 25, 31), "CN4 > 25℃"}});
  context_.curPage = kTimerPage;  // the timer-interrupt page reads PING inputs as raw values
  ExpectCaptions(context_, {{MakeBlock(kIf, 14, 50, 20), "CN3 < 50%"}});
}

// Example: 103005 is axis 1 (Pitch), variable 3 (C) and tolerance variable 5 (E), and these
// letters replace the numbers in val1. With both variables 0, 90010 is read as 90 degrees with a
// tolerance of 10, each padded to three characters.
TEST_F(CaptionTest, DirectionCondition) {
  // val1 = degrees * 1000 + tolerance; val2 = axis * 100000 + var * 1000 + tolerance var
  ExpectCaptions(context_, {
      {MakeBlock(kIf, 15, 90010, 0), "Dir ==  90 Deg (+/-) 10"},
      {MakeBlock(kIf, 15, 90010, 103005), "Pitch == C (+/-)E"},
      {MakeBlock(kIf, 15, 180005, 200000), "Roll == 180 Deg (+/-)  5"},
  });
  // With useHmc set the axis digit no longer matters: axis 2 would read Roll, yet the caption is
  // Dir(HMC).
  setup_.SetupFlags.useHmc = true;
  ExpectCaptions(context_, {{MakeBlock(kIf, 15, 90010, 200000), "Dir(HMC) ==  90 Deg (+/-) 10"}});
}

// The statement takes its action from val2, 1 for START and 20 for STOP. The conditions pack val2
// as the timer does: 30502 is sensor index 3 (USS4), variable 5 (E) and operator 2 (==). The
// distance in val1 is ten times the centimetres shown, so 300 reads 30cm.
TEST_F(CaptionTest, UssCondition) {
  ExpectCaptions(context_, {
      {MakeBlock(kUss, 44, 0, 1), "4chUSS: START"},
      {MakeBlock(kUss, 44, 0, 20), "4chUSS: STOP"},
      {MakeBlock(kIf, 44, 300, 10000), "USS2 < 30cm"},
      {MakeBlock(kWhile, 44, 300, 30502), "USS4 == E"},
  });
}

// kOut counts connectors from 0 (2 is CN3), but kServo counts from 1: 70050 is CN7 at 50%. Each
// PWM value holds two channels of three digits. 50200 splits into 050 and 200 (BRK); 300402 into
// 300 (reversed 100) and 402 (C); 999503 into 999 (unchanged) and 503 (reversed D). PWM letters
// start at 400 and 500 for A, so they count from 0, unlike the variable numbers of the other
// blocks.
TEST_F(CaptionTest, OutputsLedServoPwm) {
  ExpectCaptions(context_, {
      {MakeBlock(kLedGreenOn, 35, 0, 1), "Green-LED: on"},
      {MakeBlock(kLedRedOff, 36, 3, 0, 0, "x"), "Red3-LED: off  //x"},
      {MakeBlock(kIf, 34, 2, 1), "Red2-LED: on"},
      {MakeBlock(kOut, 40, 2, 1), "OUT CN3 = High"},
      {MakeBlock(kIf, 40, 2, 0), "OUT CN3 == Low"},
      {MakeBlock(kServo, 39, 70050), "CN7:  50%"},
      {MakeBlock(kServo, 39, 80100), "CN8: 100%"},
      // six channels: duty, brake, reversed duty, variable, unchanged, reversed variable
      {MakeBlock(kPwm, 38, 50200, 300402, 999503), "   050  BRK  r100   C     ***  rD  "},
      {MakeBlock(kPwm, 38, 0, 0, 0), "   000   000   000   000   000   000"},
  });
}

// Format 0 shows the text; the other formats ignore it. Formats 1 to 4 show variables and format 5
// connectors, where 27 is CN1. Example: 52728 with 293600 is format 5 with d1 to d4 = 27, 28, 29,
// 36, giving CN1, CN2, CN3 and CN10. An unset place shows "--", and a format of 6 shows only the
// line number.
TEST_F(CaptionTest, LcdLines) {
  // val1 = line * 100000 + format * 10000 + d1 * 100 + d2; val2 = d3 * 10000 + d4 * 100
  ExpectCaptions(context_, {
      {MakeBlock(kLcd, 41, 100000, 0, 0, "Hello"), "Line2: \"Hello\""},
      {MakeBlock(kLcd, 41, 0, 0, 0), "Line1: \"\""},
      {MakeBlock(kLcd, 41, 10100, 0, 0, "kept"), "Line1: [A] "},
      {MakeBlock(kLcd, 41, 10000), "Line1: -- "},
      {MakeBlock(kLcd, 41, 20100), "Line1: [A] --"},
      {MakeBlock(kLcd, 41, 40102, 30400), "Line1: [A] [B] [C] [D]"},
      {MakeBlock(kLcd, 41, 52728, 293600), "Line1: [CN1] [CN2] [CN3] [CN10]"},
      {MakeBlock(kLcd, 41, 33001, 0), "Line1: [A] --"},  // a variable code above 26 writes nothing
      {MakeBlock(kLcd, 41, 60000), "Line1: "},
  });
}

// val1 is a mask of key bits. With 1 | 16 both R1 and ↑ are set, and bit 16 decides. For the
// joystick bit 4096 the position comes from val2, hence "RJ:3".
TEST_F(CaptionTest, ReceiverKeys) {
  ExpectCaptions(context_, {
      {MakeBlock(kIf, 43, 0, 0), "VXK5830 : [ None ]"},
      {MakeBlock(kIf, 43, 1 | 16, 0), "VXK5830 : [ ↑ ]"},  // the highest set bit wins
      {MakeBlock(kIf, 43, 4096, 3), "VXK5830 : [ RJ:3 ]"},
      {MakeBlock(kIf, 43, 16384 + 0x8000, 0), "VXK5830 : [ LJ:Push ]"},
      {MakeBlock(kIf, 43, 2048, 0), "VXK5830 : [ □ ]"},
  });
}

// val1 = signature * 100000 + position digits * 100 + size relation. Each of the three position
// digits is a 3-bit mask for three fields, lowest digit first: 240700 has digits 4, 0, 7, so 7
// gives fields 1 to 3 and 4 gives field 9. Relation 1 is <, 2 is > and 0 drops the size. val2 =
// width * 1000 + height, so 10020 is 10 x 20. The "&&&&" is a doubled "&&".
TEST_F(CaptionTest, CameraCondition) {
  ExpectCaptions(context_, {
      {MakeBlock(kIf, 45, 0, 0), "Get Pixy"},
      {MakeBlock(kIf, 45, 100301, 10020), "PixySig1: Pos:[1][2] &&&& Size < (w: 10 x h: 20)"},
      {MakeBlock(kIf, 45, 240700, 0), "PixySig2: Pos:[1][2][3][9]"},
      {MakeBlock(kIf, 45, 300002, 120240), "PixySig3: Size > (w:120 x h:240)"},
  });
  EXPECT_EQ(CameraCaption(MakeBlock(kIf, 45, 100301, 10020)), Caption(MakeBlock(kIf, 45, 100301, 10020)));
}

// Captions are button texts: every "&" is doubled so that the button shows
// the text as typed (the C text, a comment, an LCD text, a file name).
TEST_F(CaptionTest, EveryAmpersandShowsAsTyped) {
  // A single "&" in a Qt button text marks the next character as a shortcut and is not drawn. The
  // doubling applies to each "&" by itself, so the C operator "&&" becomes four characters.
  ExpectCaptions(context_, {
      {MakeBlock(kCode, 33, 0, 0, 0, "a&&b||c&&d"), "a&&&&b||c&&&&d"},
      {MakeBlock(kCode, 33, 0, 0, 0, "x = y & 1;"), "x = y && 1;"},
      {MakeBlock(kIf, 33, 0, 0, 0, "x > 1"), "x > 1"},  // the text is the payload: no "//"
      {MakeBlock(kCode, 33), ""},
      {MakeBlock(kWait, 29, 1000, 0, 0, "R&D"), "Wait: 1.0 sec  //R&&D"},
      {MakeBlock(kLcd, 41, 0, 0, 0, "Tom & Jerry"), "Line1: \"Tom && Jerry\""},
      {MakeBlock(kSubCall, 9, 1, 0, 0, "Fast&Slow"), "Sub-1: Fast&&Slow"},
  });
}

// ---- variable blocks ---------------------------------------------------------

// val1 = target * 10000 + relation * 1000 + operand * 10 + arithmetic operator
struct VarCase {
  QWEAVE block;
  const char* caption;
  const char* c;
};

// Checks three results per block: the caption form, the C form, and that BlockCaption returns the
// same caption as VarBlockText. Each failure message shows the other text of the row, which
// identifies it.
void ExpectVar(const CaptionContext& context, std::initializer_list<VarCase> cases) {
  for (const auto& v : cases) {
    EXPECT_EQ(VarBlockText(v.block, false, context.setup), QString::fromUtf8(v.caption)) << v.c;
    EXPECT_EQ(VarBlockText(v.block, true, context.setup), QString::fromUtf8(v.c)) << v.caption;
    EXPECT_EQ(BlockCaption(v.block, context), QString::fromUtf8(v.caption));
  }
}

// Example: 20272 is target 2 (C), relation 0 (assignment), operand 27 (Timer1) and operator 2 (-).
// Targets count from 0 but operands from 1, since operand 0 means there is none and val2 stands
// alone. Operator 0 drops val2, so 20 with 5 is just "A = B". Under cno 31 val2 is a typed number;
// under cno 32 it is an operand code, so 27 there reads Timer1. Another board's value needs the
// accessor for its type: gV, sensor or gT.
TEST_F(CaptionTest, VariableStatementsAndConditions) {
  ExpectVar(context_, {
      {MakeBlock(kVar, 31, 21, 5), "A = B + 5", "gV[VAR_A] = gV[VAR_B] + 5;"},
      {MakeBlock(kVar, 31, 20, 5), "A = B", "gV[VAR_A] = gV[VAR_B];"},
      {MakeBlock(kVar, 31, 10000, -3), "B = -3", "gV[VAR_B] = -3;"},
      {MakeBlock(kVar, 31, 20272, 4), "C = Timer1 - 4", "gV[VAR_C] = get_timer(T1) - 4;"},
      {MakeBlock(kVar, 32, 250000, 26), "Z = Z", "gV[VAR_Z] = gV[VAR_Z];"},
      {MakeBlock(kVar, 32, 315, 27), "A = CN1 % Timer1", "gV[VAR_A] = gAD[CN1] % get_timer(T1);"},
      {MakeBlock(kIf, 31, 3000, 10), "A < 10", "gV[VAR_A] < 10"},
      {MakeBlock(kWhile, 32, 1000, 27), "A == Timer1", "gV[VAR_A] == get_timer(T1)"},
      {MakeBlock(kElseIf, 31, 6020, 0), "A >= B", "gV[VAR_A] >= gV[VAR_B]"},
      // operands of another board
      {MakeBlock(kIf, 31, 5000, 100, 200000), "I/O[2]:A > 100", "sub_io_get_gV(2, VAR_A) > 100"},
      {MakeBlock(kIf, 31, 1310, 0, 30000), "A == I/O[3]:CN1", "gV[VAR_A] == sub_io_get_sensor(3, CN1)"},
      {MakeBlock(kIf, 31, 1020, 0, 30000), "A == I/O[3]:B", "gV[VAR_A] == sub_io_get_gV(3, VAR_B)"},
      {MakeBlock(kIf, 31, 1281, 1, 30000), "A == I/O[3]:Timer2 + 1", "gV[VAR_A] == sub_io_get_gT(3, T2) + 1"},
  });
}

// The connector mode changes the two texts separately: PING alters the caption and the C call, a
// thermistor alters just the C call. Connector operands start at 31, so 33 is CN3 and 40 is CN10.
TEST_F(CaptionTest, VariableOperandsFollowTheSetup) {
  setup_.ConnMode[2] = kModePing;
  setup_.ConnMode[9] = kModeThermistor;
  setup_.SetupFlags.useUss = true;
  ExpectVar(context_, {
      {MakeBlock(kVar, 31, 330, 0), "A = CN3:PING", "gV[VAR_A] = get_ping(CN3);"},
      {MakeBlock(kVar, 31, 400, 0), "A = CN10", "gV[VAR_A] = get_temp(gAD[CN10]);"},
      {MakeBlock(kVar, 32, 440, 47), "A = Uss1", "gV[VAR_A] = get_Uss(USS1);"},
      {MakeBlock(kVar, 32, 0, 45), "A = Uss2", "gV[VAR_A] = get_Uss(USS2);"},
  });
  setup_.SetupFlags.useHmc = true;
  ExpectVar(context_, {{MakeBlock(kVar, 31, 410, 0), "A = Dir(HMC)", "gV[VAR_A] = get_hmc();"},
             {MakeBlock(kVar, 31, 420, 0), "A = Pitch", "gV[VAR_A] = get_hmc();"}});
  // useHmc has to be cleared first, because it takes precedence over useDir for the direction
  // codes 41 to 43. With useDir the axis is code - 41, so 42 gives get_dir(1).
  setup_.SetupFlags.useHmc = false;
  setup_.SetupFlags.useDir = true;
  ExpectVar(context_, {{MakeBlock(kVar, 31, 421, 90), "A = Pitch + 90", "gV[VAR_A] = get_dir(1) + 90;"}});
}

// A target on another board (val3 / 100000) is written by a call instead of an assignment. When
// the value contains a direction or ultrasonic reading, on either side of the operator, the whole
// expression goes into gTmpUint in a statement of its own and the call passes that. Variables and
// typed numbers go straight into the call.
TEST_F(CaptionTest, SubIoStatements) {
  setup_.SetupFlags.useDir = true;
  setup_.SetupFlags.useUss = true;
  struct Case {
    QWEAVE block;
    const char* c;
  };
  const Case cases[] = {
      {MakeBlock(kVar, 31, 0, 7, 300000), "sub_io_set_gV(3, VAR_A, 7);"},
      {MakeBlock(kVar, 32, 0, 5, 300000), "sub_io_set_gV(3, VAR_A, gV[VAR_E]);"},
      {MakeBlock(kVar, 32, 0, 41, 300000), "gTmpUint = get_dir(0); sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 31, 440, 0, 300000), "gTmpUint = get_Uss(USS1); sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 31, 441, 2, 300000), "gTmpUint = get_Uss(USS1) + 2; sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 31, 20, 0, 300000), "sub_io_set_gV(3, VAR_A, gV[VAR_B]);"},
      {MakeBlock(kVar, 31, 23, 4, 300000), "sub_io_set_gV(3, VAR_A, gV[VAR_B] * 4);"},
      {MakeBlock(kVar, 32, 21, 42, 300000), "gTmpUint = gV[VAR_B] + get_dir(1); sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 32, 10021, 3, 800000), "sub_io_set_gV(8, VAR_B, gV[VAR_B] + gV[VAR_C]);"},
      // beyond the direction codes: an ultrasonic value is a bus reading, a typed number is not
      {MakeBlock(kVar, 32, 0, 45, 300000), "gTmpUint = get_Uss(USS2); sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 32, 21, 44, 300000), "gTmpUint = gV[VAR_B] + get_Uss(USS1); sub_io_set_gV(3, VAR_A, gTmpUint);"},
      {MakeBlock(kVar, 31, 21, 100, 300000), "sub_io_set_gV(3, VAR_A, gV[VAR_B] + 100);"},
      {MakeBlock(kVar, 31, 0, 500, 300000), "sub_io_set_gV(3, VAR_A, 500);"},
  };
  for (const auto& c : cases) EXPECT_EQ(VarText(c.block, true), QString::fromUtf8(c.c));
  // The temporary belongs to the C form; the caption names the board and reads like a plain
  // assignment.
  EXPECT_EQ(VarText(MakeBlock(kVar, 31, 0, 7, 300000), false), QStringLiteral("I/O[3]:A = 7"));
}

// Codes 1 to 26 are letters, 27 to 30 timers, 31 to 40 connectors, 41 to 43 directions and 44 to
// 47 ultrasonic sensors. Zero and negative codes fall back to A. The direction codes give an empty
// text until a set-up flag names a device, whereas the ultrasonic codes answer here without
// useUss.
TEST_F(CaptionTest, OperandTextPerCode) {
  setup_.ConnMode[2] = kModePing;
  setup_.ConnMode[9] = kModeThermistor;
  struct Case {
    int code;
    const char* c;
  };
  const Case plain[] = {
      {-5, "gV[VAR_A]"},      {0, "gV[VAR_A]"},       {1, "gV[VAR_A]"},          {26, "gV[VAR_Z]"},
      {27, "get_timer(T1)"},  {30, "get_timer(T4)"},  {31, "gAD[CN1]"},          {33, "get_ping(CN3)"},
      {40, "get_temp(gAD[CN10])"}, {41, ""},          {43, ""},                  {44, "get_Uss(USS1)"},
      {47, "get_Uss(USS4)"},
  };
  for (const auto& c : plain) EXPECT_EQ(Operand(c.code), QString::fromUtf8(c.c)) << c.code;
  // The flags are switched on one after another and left on, so the order of the checks shows the
  // precedence: get_dir wins over get_bno, and get_hmc wins over both.
  setup_.SetupFlags.useBno = true;
  EXPECT_EQ(Operand(43), QStringLiteral("get_bno(2)"));
  setup_.SetupFlags.useDir = true;
  EXPECT_EQ(Operand(41), QStringLiteral("get_dir(0)"));
  setup_.SetupFlags.useHmc = true;
  for (int code : {41, 42, 43}) EXPECT_EQ(Operand(code), QStringLiteral("get_hmc()"));
}

// ---- values from a damaged file --------------------------------------------

TEST_F(CaptionTest, OutOfRangeValuesShowAPlainMark) {
  // Operators, letters and indexes outside their tables show "?", while an unknown right side of a
  // connector condition (rhs 99) is left blank. In the PWM row 450650 splits into 450, past the
  // letters that start at 400, which shows "?", and 650, which shows "***" like 999.
  ExpectCaptions(context_, {
      {MakeBlock(kLedGreenOn, 35, 7, 1), "?: on"},
      {MakeBlock(kLedGreenOn, 35, 0, 5), "Green-LED: ?"},
      {MakeBlock(kLedGreenOn, 35, -1, -1), "?: ?"},
      {MakeBlock(kOut, 40, 0, 2), "OUT CN1 = ?"},
      {MakeBlock(kUss, 44, 0, 7), "4chUSS: ?"},
      {MakeBlock(kIf, 14, 50, 7), "CN1 ? 50%"},
      {MakeBlock(kIf, 15, 0, 500000), "? ==   0 Deg (+/-)  0"},
      {MakeBlock(kIf, 30, 1000, 9), "Timer1 ?  1.0 sec"},
      {MakeBlock(kIf, 44, 0, 3), "USS1 ? 0cm"},
      {MakeBlock(kWait, 29, 0, 9900), "Wait: ?"},       // variable 99
      {MakeBlock(kWait, 29, 0, 2700), "Wait: ?"},       // variable 27
      {MakeBlock(kMotorVar, 19, 0, 0, 40000), "L: ?%    R:   0%"},
      {MakeBlock(kIf, 14, 0, 990020), "CN3 < "},
      {MakeBlock(kIf, 15, 0, 99099), "Dir == ? (+/-)?"},
      {MakeBlock(kPwm, 38, 450650, 999999, 999999), "   ?     ***   ***   ***   ***   ***"},
      {MakeBlock(kVar, 31, 300000, 0), "? = 0"},       // target letter 30
      {MakeBlock(kVar, 31, 9000, 0), "A ? 0"},          // relation 9
      {MakeBlock(kVar, 31, 28, 1), "A = B ? 1"},        // arithmetic operator 8
      {MakeBlock(kIf, 43, 0x10000 | 1, 0), "VXK5830 : [ R1 ]"},  // only the sixteen key bits count
  });
  EXPECT_EQ(VarText(MakeBlock(kVar, 31, 300000, 0), true), QStringLiteral("gV[VAR_?] = 0;"));
}

// Any value at all gives a caption of plain characters: none of the controls
// or Latin-1 leftovers that a letter code past Z, or a bad table index, would
// produce.
TEST_F(CaptionTest, NoValueGarblesOrCrashes) {
  // Mixes small valid codes, numbers just past a table, long digit patterns and both int limits,
  // so divisions, remainders and table indexes are tried with negative and very large input.
  const int values[] = {0, 1, -1, 7, 27, 99, 450, 650, 99999, -99999, 999999, 123456, INT_MAX, INT_MIN};
  const int kinds[] = {kIf, kWhile, kFor, kSetup, kSubCall, kReturn, kMotorVar, kWait, kTimer, kVar,
                       kCode, kLedRedOn, kPwm, kServo, kOut, kLcd, kReceiver, kUss};
  // A PING and a thermistor connector bring their own units and C calls into the sweep.
  setup_.ConnMode[0] = kModePing;
  setup_.ConnMode[9] = kModeThermistor;
  const QString allowedWide = QStringLiteral("℃↑→↓←△○×□無条件ループ");
  for (int kind : kinds)
    for (int cno = 0; cno <= 50; ++cno)
      for (int v : values) {
        // v & 7 lies between 0 and 7 even for a negative v, so the index stays in the table: -1
        // gives 7 and picks 450. Dividing by -3 turns the sign round for val3 and cannot overflow,
        // even for INT_MIN. For v = 27 the block gets val2 = 7 and val3 = -9.
        const QWEAVE b = MakeBlock(kind, cno, v, values[(v & 7) % std::size(values)], v / -3);
        // The flag marks C text, where an underscore is normal, as in get_timer; in a caption it
        // counts as garbage.
        const std::pair<QString, bool> texts[] = {
            {Caption(b), false}, {VarText(b, true), true}, {Operand(v), true}};
        for (const auto& [text, isC] : texts) {
          for (QChar ch : text) {
            // The banned characters are the ASCII neighbours of the letters: "@" comes just before
            // A, and "\", "^", "_" and "`" follow Z. Code 28 turned blindly into a letter would
            // give "\". The brackets lie in the same range but must pass, because captions use
            // them.
            const bool ascii = ch.unicode() >= 0x20 && ch.unicode() < 0x7F &&
                               !QStringLiteral("@\\^`").contains(ch) && (isC || ch != u'_');
            ASSERT_TRUE(ascii || allowedWide.contains(ch))
                << "sno " << kind << " cno " << cno << " value " << v << ": U+" << std::hex << int(ch.unicode())
                << " in " << text.toStdString();
          }
        }
      }
}

// ---- pictures ----------------------------------------------------------------

QImage ImageOf(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

// Counts pixels with an alpha above 40 of 255, so faint antialiased edges do not make a nearly
// empty picture look drawn.
int InkedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 40;
  return n;
}

TEST(Glyphs, EveryKindOnAPageHasItsPicture) {
  const int pageKinds[] = {kIf, kElseIf, kElse, kWhile, kFor, kContinue, kBreak, kSubCall, kReturn,
                           kMotorVar, kMotorStop, kMotorFwd, kMotorBwd, kSpinLeft, kSpinRight,
                           kTurnFwdLeft, kTurnFwdRight, kTurnBwdLeft, kTurnBwdRight, kWait, kTimer, kVar,
                           kCode, kLedGreenOff, kLedGreenOn, kLedRedOff, kLedRedOn, kPwm, kServo, kOut,
                           kLcd, kUss};
  for (int sno : pageKinds) {
    // sno is passed as the cno too, which does no harm because these kinds ignore it. kEnd is
    // absent from the list since its picture depends on cno.
    const QPixmap pm = KindGlyph(sno, sno);
    ASSERT_FALSE(pm.isNull()) << sno;
    // Compares the device-independent size, so the result does not change with the screen's
    // scaling.
    EXPECT_EQ(pm.deviceIndependentSize().toSize(), kPageGlyphSize) << sno;
    EXPECT_GT(InkedPixels(ImageOf(pm)), 80) << sno;
  }
  for (int sno : {int(kSetup), 11, 18, 32, 42, int(kReceiver), 45, -1})
    EXPECT_TRUE(KindGlyph(sno, sno).isNull()) << sno;
}

TEST(Glyphs, EndTakesThePictureOfItsStructureFromItsOwnCno) {
  const TEditBuf saved = EditBuf;
  // The global holds a valid end number on purpose: a lookup that read it instead of its argument
  // would return EndWhile for each of the three ends.
  EditBuf.cno = kEndOfWhile;  // never read for a picture
  QImage ends[3];
  const GlyphId expected[3] = {GlyphId::EndIf, GlyphId::EndWhile, GlyphId::EndFor};
  // Relies on kEndOfIf, kEndOfWhile and kEndOfFor being consecutive numbers in that order.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(KindGlyphId(kEnd, kEndOfIf + k), expected[k]);
    ends[k] = ImageOf(KindGlyph(kEnd, kEndOfIf + k));
    ASSERT_FALSE(ends[k].isNull());
  }
  EXPECT_NE(ends[0], ends[1]);
  EXPECT_NE(ends[1], ends[2]);
  EXPECT_NE(ends[0], ends[2]);
  for (int cno : {0, 1, 5, 31}) EXPECT_TRUE(KindGlyph(kEnd, cno).isNull()) << cno;
  EXPECT_EQ(KindGlyphId(kWhile, 0), GlyphId::While);  // other kinds ignore cno
  EXPECT_EQ(KindGlyphId(kWhile, kEndOfFor), GlyphId::While);
  EditBuf = saved;
}

// Every picture is drawn, named after its button, and told apart from all
// others at the palette size.
TEST(Glyphs, EveryButtonPictureIsDrawnAndDistinct) {
  const char* buttons[] = {
      "btnMotor", "btnWait", "btnLed", "btnOut", "btnIf", "btnElseIf", "btnElse", "btnLcd", "btnTimer",
      "btnVar", "btnServo", "btnWhile", "btnFor", "btnBreak", "btnMcb", "btnUss", "btnCode", "btnRS232C",
      "btnContinue", "btnSubProg", "btnReturn", "btnEndIf", "btnEndWhile", "btnEndFor", "btnStop", "btnFwd",
      "btnBwd", "btnLSpin", "btnRSpin", "btnFlTurn", "btnFrTurn", "btnBlTurn", "btnBrTurn", "btnSensor",
      "btnLTouch", "btnRTouch", "btnCTouch", "btnCLTouch", "btnLoop", "btnRLedOn", "btnRLedOff", "btnGLedOn",
      "btnGLedOff"};
  std::vector<QImage> images;
  for (const char* name : buttons) {
    // The name must survive the round trip from name to id and back, so the two lookups cannot
    // drift apart unnoticed.
    const GlyphId id = GlyphByButtonName(QString::fromLatin1(name));
    ASSERT_NE(id, GlyphId::None) << name;
    EXPECT_EQ(GlyphButtonName(id), QString::fromLatin1(name));
    // The fixed ratio of 1.0 keeps the ink count and the comparisons independent of the screen the
    // test runs on.
    const QImage img = ImageOf(GlyphFor(id, kPaletteGlyphSize, 1.0));
    EXPECT_GT(InkedPixels(img), 150) << name;
    // images[k] belongs to buttons[k], because a picture is added for each name in turn and the
    // ASSERT above ends the test instead of skipping one.
    for (size_t k = 0; k < images.size(); ++k) EXPECT_NE(img, images[k]) << name << " looks like " << buttons[k];
    images.push_back(img);
  }
  // An unknown name, the None id and an empty size are ordinary input: they give None or a null
  // pixmap.
  EXPECT_EQ(GlyphByButtonName(QStringLiteral("btnSetup")), GlyphId::None);
  EXPECT_TRUE(GlyphFor(GlyphId::None, kPaletteGlyphSize).isNull());
  EXPECT_TRUE(GlyphFor(GlyphId::If, QSize(0, 0)).isNull());
}

TEST(Glyphs, SharpOnHighDensityScreens) {
  const QPixmap pm = GlyphFor(GlyphId::If, kPaletteGlyphSize, 2.0);
  // The pixel size is the palette size times the ratio: 56 x 36 at 2.0 gives 112 x 72, while the
  // size used for layout stays 56 x 36.
  EXPECT_EQ(pm.size(), QSize(112, 72));
  EXPECT_EQ(pm.devicePixelRatio(), 2.0);
  EXPECT_EQ(pm.deviceIndependentSize().toSize(), kPaletteGlyphSize);
}

}  // namespace
