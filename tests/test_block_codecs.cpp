// The codecs of the blocks' packed values: round trips over each kind's
// field ranges, and the packed numbers of known blocks, damaged ones
// included, decoding to the fields their readers see.
#include <gtest/gtest.h>

#include "core/BlockCodecs.h"

namespace {

// ---- servo ----------------------------------------------------------------

TEST(ServoCodec, RoundTripOverConnectorsAndPositions) {
  // The fields are packed in decimal: connector 7 at position 50 is 7 * 10000 + 50 = 70050. Each
  // of the 101 positions must come back for both connectors.
  for (int connector : {7, 8})
    for (int position = 0; position <= 100; ++position) {
      const TServoFields f{connector, position};
      EXPECT_EQ(DecodeServo(EncodeServo(f)), f) << connector << ' ' << position;
    }
}

// Literal packed numbers pin the layout itself; a round trip alone would still pass if the encoder
// and the decoder moved a digit together.
TEST(ServoCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    TServoFields fields;
  };
  const Case cases[] = {
      {{70050, 0, 0}, {7, 50}},
      {{80100, 0, 0}, {8, 100}},
      {{0, 0, 0}, {0, 0}},               // a new block: no connector yet
      {{71234, 9, 9}, {7, 234}},         // the thousands digit is not part of the position
      {{-70050, 0, 0}, {-7, -50}},       // a damaged file: the digits as they stand
  };
  // A negative value gives both parts its sign, as C++ division does by truncating towards zero:
  // -70050 / 10000 is -7, remainder -50.
  for (const Case& c : cases) EXPECT_EQ(DecodeServo(c.values), c.fields) << c.values.val1;
  EXPECT_EQ(EncodeServo({8, 50}), (TBlockValues{80050, 0, 0}));
  EXPECT_EQ(ServoPulse(0), 500);
  EXPECT_EQ(ServoPulse(100), 2500);
}

// ---- camera ---------------------------------------------------------------

TEST(CameraCodec, RoundTripOverSignaturesCellsAndLimits) {
  // Each of the 512 masks of the nine cells meets each signature and size test: 7 * 512 * 3 =
  // 10752 combinations.
  for (int signature = 1; signature <= 7; ++signature)
    for (int cells = 0; cells < (1 << kCameraCells); ++cells)
      for (int sizeTest : {kCameraNoSize, kCameraSmaller, kCameraLarger}) {
        TCameraFields f;
        f.signature = signature;
        // Cell digits of zero read back as no position test, so position has to follow cells here
        // or the round trip could not hold.
        f.position = cells != 0;
        f.cells = cells;
        f.sizeTest = sizeTest;
        // Width runs from 10 to 310 and height from 190 down to 10, both in steps of 10.
        f.width = 10 + (cells % 31) * 10;
        f.height = 190 - (cells % 19) * 10;
        // ASSERT ends the test at the first mismatch, where EXPECT could report thousands of them.
        ASSERT_EQ(DecodeCamera(EncodeCamera(f)), f) << signature << ' ' << cells << ' ' << sizeTest;
      }
}

TEST(CameraCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    int signature;
    bool position;
    int cells;
    int sizeTest;
    int width;
    int height;
  };
  // Digit by digit, 340102 is signature 3, cell digits 4, 0 and 1, a tens digit that shows in no
  // field, and size test 2. A cell digit holds the three bits of one row, highest row first, so 4,
  // 0, 1 gives 0b100000001. val2 is width * 1000 + height: 100060 is 100 by 60.
  const Case cases[] = {
      {{122200, 50050, 0}, 1, true, 0b010010010, 0, 50, 50},     // the new block's values
      {{340102, 100060, 0}, 3, true, 0b100000001, 2, 100, 60},   // cells 1 and 9, larger
      {{0, 0, 0}, 0, false, 0, 0, 0, 0},                         // "Get Pixy"
      {{500001, 310190, 0}, 5, false, 0, 1, 310, 190},           // size test only
      {{199900, 0, 0}, 1, true, 0b001001001, 0, 0, 0},           // digits 9: only bit 1 names a cell
      {{100800, 0, 0}, 1, true, 0, 0, 0, 0},                     // a position test without cells
      {{-122200, 0, 0}, -1, false, 0, 0, 0, 0},                  // damaged: no position test
      {{100019, 0, 0}, 1, false, 0, 9, 0, 0},                    // an unknown size test stays as read
  };
  for (const Case& c : cases) {
    const TCameraFields f = DecodeCamera(c.values);
    EXPECT_EQ(f.signature, c.signature) << c.values.val1;
    EXPECT_EQ(f.position, c.position) << c.values.val1;
    EXPECT_EQ(f.cells, c.cells) << c.values.val1;
    EXPECT_EQ(f.sizeTest, c.sizeTest) << c.values.val1;
    EXPECT_EQ(f.width, c.width) << c.values.val1;
    EXPECT_EQ(f.height, c.height) << c.values.val1;
  }
}

TEST(CameraCodec, GetPixyAndNewBlock) {
  TCameraFields getPixy = NewCameraFields();
  // Signature 0 overrides the rest: the cells and sizes of the new block are still set in the
  // fields, yet all three values come out as 0.
  getPixy.signature = 0;
  EXPECT_EQ(EncodeCamera(getPixy), (TBlockValues{0, 0, 0}));
  EXPECT_EQ(EncodeCamera(NewCameraFields()), (TBlockValues{122200, 50050, 0}));
}

TEST(CameraCodec, CellMaskHasOneNibblePerRow) {
  // Three bits per row spread out to four: 010 010 010 becomes 0010 0010 0010, or 0x222, and the
  // top bit of each nibble stays 0.
  EXPECT_EQ(CameraCellMask(0b010010010), 0x0222);
  EXPECT_EQ(CameraCellMask(0b100000001), 0x0401);
  EXPECT_EQ(CameraCellMask((1 << kCameraCells) - 1), 0x0777);
}

// ---- LCD ------------------------------------------------------------------

TEST(LcdCodec, RoundTripOverLinesFormatsAndData) {
  for (int line = 0; line <= 1; ++line)
    for (int format = kLcdText; format <= kLcdSensors; ++format)
      for (int d = 0; d <= 36; ++d) {
        TLcdFields f;
        f.line = line;
        f.format = format;
        f.data[0] = d;
        f.data[1] = 36 - d;
        // 37 is prime, so the factors 7 and 11 take these two slots through each value from 0 to
        // 36 once, in orders unlike those of the first two.
        f.data[2] = (d * 7) % 37;
        f.data[3] = (d * 11) % 37;
        ASSERT_EQ(DecodeLcd(EncodeLcd(f)), f) << line << ' ' << format << ' ' << d;
      }
}

TEST(LcdCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    TLcdFields fields;
  };
  // val1 holds the line, the format and two data pairs, val2 two more pairs above two spare
  // digits: 120102 is 1, 2, 01, 02 and 30400 is 03, 04, 00. Of 12345678 only 34 and 56 are read.
  const Case cases[] = {
      {{0, 0, 0}, {0, kLcdText, {0, 0, 0, 0}}},
      {{120102, 30400, 0}, {1, 2, {1, 2, 3, 4}}},
      {{52728, 293000, 0}, {0, kLcdSensors, {27, 28, 29, 30}}},
      {{190000, 0, 0}, {1, 9, {0, 0, 0, 0}}},           // an unknown format stays as read
      {{210000, 12345678, 0}, {2, 1, {0, 0, 34, 56}}},  // oversized values: the digit groups alone
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeLcd(c.values), c.fields) << c.values.val1;
}

// ---- PWM ------------------------------------------------------------------

TEST(PwmCodec, RoundTripOverCodes) {
  const int codes[] = {0, 1, 75, 100, 200, 230, 300, 400, 425, 500, 525, kPwmNotModified};
  for (int a : codes)
    for (int b : codes) {
      // Neighbouring outputs share one value, the first times 1000. Over the loops each code
      // stands in both halves next to each other code.
      const TPwmFields f{{a, b, b, a, a, b}};
      ASSERT_EQ(DecodePwm(EncodePwm(f)), f) << a << ' ' << b;
    }
}

TEST(PwmCodec, KnownValues) {
  // Output 1 forward 75, 2 reverse 30, 3 variable C, 4 variable B reversed,
  // 5 and 6 unchanged.
  const TPwmFields f{{75, 230, 402, 501, kPwmNotModified, kPwmNotModified}};
  // Reverse 30 is coded 200 + 30 = 230, and 75 * 1000 + 230 = 75230. The code for an unchanged
  // output is 999, so two of them make 999999.
  EXPECT_EQ(EncodePwm(f), (TBlockValues{75230, 402501, 999999}));
  EXPECT_EQ(DecodePwm({0, 0, 0}), TPwmFields{});
  // A damaged value: the thousands part may exceed three digits.
  EXPECT_EQ(DecodePwm({1234567, 0, 0}), (TPwmFields{{1234, 567, 0, 0, 0, 0}}));
}

TEST(PwmCodec, OneOutputsCode) {
  struct Case {
    int code;
    TPwmOutput output;
  };
  // The range of the code picks the case: below 200 a forward duty, from 200 a reverse duty plus
  // 200, from 400 a variable index plus 400, from 500 a reversed variable plus 500.
  const Case cases[] = {
      {0, {kPwmDuty, false, 0}},
      {75, {kPwmDuty, false, 75}},
      {199, {kPwmDuty, false, 199}},
      {200, {kPwmDuty, true, 0}},  // the brake
      {230, {kPwmDuty, true, 30}},
      {399, {kPwmDuty, true, 199}},
      {400, {kPwmVariable, false, 0}},
      {425, {kPwmVariable, false, 25}},
      {500, {kPwmVariable, true, 0}},
      {525, {kPwmVariable, true, 25}},
      {kPwmNotModified, {kPwmUnchanged, false, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodePwmOutput(c.code), c.output) << c.code;
    // The way back holds for these codes alone; 600 also decodes as unchanged, but an unchanged
    // output is encoded as 999.
    EXPECT_EQ(EncodePwmOutput(c.output), c.code) << c.code;
  }
  // Codes a damaged file may hold: 600 and above leave the output unchanged;
  // a variable past Z is still a variable, for its reader to judge.
  EXPECT_EQ(DecodePwmOutput(600), TPwmOutput{});
  EXPECT_EQ(DecodePwmOutput(1234), TPwmOutput{});
  EXPECT_EQ(DecodePwmOutput(499), (TPwmOutput{kPwmVariable, false, 99}));
  EXPECT_EQ(DecodePwmOutput(-5), (TPwmOutput{kPwmDuty, false, -5}));
}

// ---- connector sensor condition ----------------------------------------------

TEST(SensorCodec, RoundTripOverFields) {
  for (int operand = 0; operand <= 36; ++operand)
    for (int connector = 0; connector < 10; ++connector)
      for (int comparison = 0; comparison <= 2; ++comparison) {
        // When operand is 0 the comparison is with the constant in the first field, so the
        // operand's own I/O index is kept at 0.
        const TSensorFields f{operand * 2 % 101, operand, connector, comparison, connector % 8, operand == 0 ? 0 : comparison};
        ASSERT_EQ(DecodeSensor(EncodeSensor(f)), f) << operand << ' ' << connector << ' ' << comparison;
      }
}

TEST(SensorCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    TSensorFields fields;
  };
  // val2 is operand * 10000 + connector * 10 + comparison. In 61 the connector is 6, counted from
  // 0 and so CN7, with comparison 1. Operands 1 to 26 stand for A to Z, and 27 for CN1. val3
  // starts with the two I/O indexes: 230000 is 2 and 3.
  const Case cases[] = {
      {{50, 61, 0}, {50, 0, 6, 1, 0, 0}},                // CN7 > 50
      {{0, 30090, 230000}, {0, 3, 9, 0, 2, 3}},          // I/O[2]:CN10 < I/O[3]:C
      {{30, 270002, 0}, {30, 27, 0, 2, 0, 0}},           // CN1 == CN1
      {{-5, -123, -100000}, {-5, 0, -2, -3, -1, 0}},     // damaged: the digits as they stand
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeSensor(c.values), c.fields) << c.values.val2;
}

// ---- direction sensor condition ------------------------------------------------

TEST(DirectionCodec, RoundTripOverFields) {
  for (int axis = 0; axis <= 2; ++axis)
    for (int target = 0; target <= 359; target += 7)
      for (int var = 0; var <= 26; var += 13) {
        const TDirectionFields f{target, target % 181, axis, var, 26 - var};
        ASSERT_EQ(DecodeDirection(EncodeDirection(f)), f) << axis << ' ' << target << ' ' << var;
      }
}

TEST(DirectionCodec, KnownValues) {
  // val1 is the target * 1000 plus the second field. val2 is axis * 100000 + variable * 1000 +
  // second variable, so 203004 splits into 2, 3 and 4.
  EXPECT_EQ(DecodeDirection({90010, 0, 0}), (TDirectionFields{90, 10, 0, 0, 0}));
  EXPECT_EQ(DecodeDirection({0, 203004, 0}), (TDirectionFields{0, 0, 2, 3, 4}));
  EXPECT_EQ(DecodeDirection({45005, 900000, 0}), (TDirectionFields{45, 5, 9, 0, 0}));  // an unknown axis stays as read
}

// ---- ultrasonic ----------------------------------------------------------------

TEST(UssCodec, RoundTripOverFields) {
  for (int channel = 0; channel < 4; ++channel)
    for (int variable = 0; variable <= 26; ++variable)
      for (int judge = 0; judge <= 2; ++judge) {
        // The constant is nonzero only while variable is 0, since a condition compares with one or
        // the other.
        const TUssFields f{variable == 0 ? channel * 250 : 0, channel, variable, judge};
        ASSERT_EQ(DecodeUss(EncodeUss(f)), f) << channel << ' ' << variable << ' ' << judge;
      }
}

TEST(UssCodec, KnownValues) {
  // val2 is channel * 10000 + variable * 100 + judge, so 10501 is 1, 5, 1. The channel is not cut
  // to one digit: 990009 gives 99.
  EXPECT_EQ(DecodeUss({500, 30002, 0}), (TUssFields{500, 3, 0, 2}));
  EXPECT_EQ(DecodeUss({0, 1, 0}), (TUssFields{0, 0, 0, kUssStart}));
  EXPECT_EQ(DecodeUss({0, 10501, 0}), (TUssFields{0, 1, 5, 1}));
  EXPECT_EQ(DecodeUss({0, 990009, 0}), (TUssFields{0, 99, 0, 9}));  // out of range: as read
}

// ---- timer ------------------------------------------------------------------------

TEST(TimerCodec, RoundTripOverFields) {
  for (int timer = 0; timer < 4; ++timer)
    for (int variable = 0; variable <= 26; ++variable)
      for (int comparison = 0; comparison <= 1; ++comparison) {
        const TTimerFields f{variable == 0 ? 100 * (timer + variable + 1) : 0, timer, variable, comparison};
        ASSERT_EQ(DecodeTimer(EncodeTimer(f)), f) << timer << ' ' << variable << ' ' << comparison;
      }
}

TEST(TimerCodec, KnownValues) {
  // val2 is timer * 10000 + variable * 100 + comparison. Timers count from 0, so the 2 in 20001 is
  // Timer3.
  EXPECT_EQ(DecodeTimer({1500, 20001, 0}), (TTimerFields{1500, 2, 0, 1}));  // Timer3 > 1.5 s
  EXPECT_EQ(DecodeTimer({0, 300, 0}), (TTimerFields{0, 0, 3, 0}));         // wait C
  EXPECT_EQ(DecodeTimer({0, -20101, 0}), (TTimerFields{0, -2, -1, -1}));  // damaged: as read
  EXPECT_EQ(EncodeTimer({kNewTimeMs, 0, 0, 0}), (TBlockValues{1000, 0, 0}));
}

// ---- variable -----------------------------------------------------------------------

TEST(VarCodec, RoundTripOverFields) {
  for (int target = 0; target < 26; target += 5)
    for (int relation = 0; relation < 7; ++relation)
      for (int operand = 0; operand <= 47; operand += 3)
        for (int arith = 0; arith < 6; ++arith) {
          // The constant runs from -20 to 25 and has val2 to itself, so its sign cannot disturb
          // the digits packed in val1.
          const TVarFields f{target, relation, operand, arith, operand - 20, relation % 3, arith % 4};
          ASSERT_EQ(DecodeVar(EncodeVar(f)), f) << target << ' ' << relation << ' ' << operand << ' ' << arith;
        }
}

TEST(VarCodec, KnownValues) {
  // 21031 splits into target 2, relation 1, operand 03 and arith 1; the operand gets two digits
  // because it goes beyond 9. The two indexes lead val3: 310000 is 3 and 1.
  EXPECT_EQ(DecodeVar({21031, -5, 0}), (TVarFields{2, 1, 3, 1, -5, 0, 0}));       // C = A + -5
  EXPECT_EQ(DecodeVar({10010, 0, 310000}), (TVarFields{1, 0, 1, 0, 0, 3, 1}));    // I/O[3]:B = I/O[1]:A
  EXPECT_EQ(DecodeVar({-1, 0, 0}), (TVarFields{0, 0, 0, -1, 0, 0, 0}));           // damaged: as read
}

// ---- motor speed -------------------------------------------------------------------

TEST(MotorCodec, RoundTripOverFields) {
  for (int speed = -100; speed <= 100; speed += 25)
    for (int var = 0; var <= 26; ++var) {
      // Speeds of opposite sign and variables that add up to 26 make swapped fields show, except
      // where both are equal.
      const TMotorFields f{speed, -speed, var, 26 - var};
      ASSERT_EQ(DecodeMotor(EncodeMotor(f)), f) << speed << ' ' << var;
    }
}

TEST(MotorCodec, KnownValues) {
  EXPECT_EQ(DecodeMotor({50, -30, 0}), (TMotorFields{50, -30, 0, 0}));
  // val3 is the first variable * 1000 plus the second: 1026 is 1 and 26. In 100000 the thousands
  // are 100, of which the last two digits, 00, count.
  EXPECT_EQ(DecodeMotor({0, 0, 1026}), (TMotorFields{0, 0, 1, 26}));
  EXPECT_EQ(DecodeMotor({0, 0, 100000}), (TMotorFields{0, 0, 0, 0}));  // digits beyond the two variables
  EXPECT_EQ(EncodeMotor(NewMotorFields()), (TBlockValues{50, 50, 0}));
}

// ---- controller receiver ---------------------------------------------------------

TEST(ReceiverCodec, RoundTripOverKeysAndDirections) {
  // Single keys cover bits 0 to 14; bit 15 is set only in the last check, as part of 0xC000.
  for (int bit = 0; bit < 15; ++bit)
    for (int direction = 0; direction <= 8; ++direction) {
      const TReceiverFields f{1 << bit, direction};
      ASSERT_EQ(DecodeReceiver(EncodeReceiver(f)), f) << bit << ' ' << direction;
    }
  const TReceiverFields pressed{kReceiverRightStick + kReceiverRightPressed, 0};
  EXPECT_EQ(EncodeReceiver(pressed), (TBlockValues{0x3000, 0, 0}));
  // 49152 is 0xC000, the stick and its pressed bit together. The 7 in val3 belongs to no field and
  // is dropped.
  EXPECT_EQ(DecodeReceiver({kReceiverLeftStick + kReceiverLeftPressed, 0, 7}), (TReceiverFields{49152, 0}));
}

}  // namespace
