// The board's report lines as the monitors read them: fields at fixed
// places, defaults for missing or damaged fields, bounded values.
#include <gtest/gtest.h>

#include "core/MonitorLines.h"
#include "core/SetupData.h"
#include "tests/support/SimBoard.h"

namespace {

// Feeds report lines to the parsing functions and compares the results with values written out by
// hand; no window and no port takes part. Where a test has a table of cases, its loop streams the
// line or mode into the failure message, so the failing row can be found. SensorLine takes its
// text from the simulated board's own formatter, which ties the parser to what that board sends.
// ApplyConnConfig changes global state, so its test starts from default SetupFlags and puts them
// back.
QString SensorLine(const int values[10], const char* leds = "101") {
  return QString::fromLatin1(SimBoard::SensorLine(values, leds));
}

// Positions count from 1: in "D:045,090" position 3 with length 3 is "045", which reads as 45. A
// leading space or sign is accepted, while a trailing space or a letter anywhere makes the whole
// field fall back, so "12a4" does not read as 12. Position 0 and length 0 give the fallback too.
TEST(MonitorLines, FieldsAreDecimalNumbersOrTheirDefault) {
  const struct {
    const char* line;
    int pos, len, fallback, expected;
  } cases[] = {
      {"D:045,090", 3, 3, 999, 45},  {"D:999", 3, 3, 999, 999}, {"D:", 3, 3, 999, 999},
      {"D:04", 3, 3, 999, 4},        // a line that ends inside the field
      {"D:abc", 3, 3, 999, 999},     {"D: 45", 3, 3, 999, 45},  {"D:45 ", 3, 3, 7, 7},
      {"D:-10", 3, 3, 999, -10},     {"D:+5", 3, 3, 0, 5},      {"D:-", 3, 3, 999, 999},
      {"D:0x1", 3, 3, 0, 0},         {"U:12a4", 3, 4, 0, 0},     {"x", 0, 3, 9, 9},
      {"U:0123", 3, 0, 9, 9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LineField(QString::fromLatin1(c.line), c.pos, c.len, c.fallback), c.expected) << c.line;
}

TEST(MonitorLines, SensorLineFieldsAndLeds) {
  const int values[10] = {512, 1023, 0, 350, 1500, 255, 500, 499, 100, 900};
  const QString line = SensorLine(values, "101");
  // The full line has 98 characters. The checks below cut it to 90, the shortest length that still
  // parses, and to 89, which yields no reading at all.
  ASSERT_EQ(line.size(), 98);
  const auto r = ParseSensorReading(line);
  ASSERT_TRUE(r);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(r->raw[i], values[i]) << i;
    // The raw text keeps the four characters as sent, so 0 is shown as "0000" and not as "0".
    EXPECT_EQ(r->rawText[i], QString::asprintf("%04d", values[i])) << i;
  }
  EXPECT_TRUE(r->green);
  EXPECT_FALSE(r->red1);
  // red2 is optional because a short line says nothing about it; its presence is asserted before
  // it is dereferenced.
  ASSERT_TRUE(r->red2);
  EXPECT_TRUE(*r->red2);

  // 90 characters: no LED part, so both LEDs read as lit and the second red is untouched.
  const auto shortLine = ParseSensorReading(line.left(90));
  ASSERT_TRUE(shortLine);
  EXPECT_TRUE(shortLine->green);
  EXPECT_TRUE(shortLine->red1);
  EXPECT_FALSE(shortLine->red2);
  EXPECT_EQ(shortLine->raw[9], 900);
  EXPECT_FALSE(ParseSensorReading(line.left(89)));
  EXPECT_FALSE(ParseSensorReading(QString()));

  // Damaged values read as 0 but keep their characters in the raw panel.
  QString damaged = line;
  // Offset 4, counted from 0, is where the four characters of the first value lie. Replacing them
  // with as many others leaves the later fields in their places.
  damaged.replace(4, 4, QStringLiteral("x#!?"));
  const auto d = ParseSensorReading(damaged);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->raw[0], 0);
  EXPECT_EQ(d->rawText[0], "x#!?");
}

// The percentages are cut to whole numbers: 512 * 100 / 1023 gives 50 and 9999 gives 977. Ping and
// thermistor values are divided by 10, so 1499 becomes 149, but a thermistor at 1500 has no value,
// no bar and a cleared raw panel. The servo rows fit (raw - 500) / 20, so 400 gives -5, except
// that 0 stays 0 instead of becoming -25. Outputs have no bar and turn high from 500 on.
TEST(MonitorLines, ConnectorValuesByMode) {
  const struct {
    int mode, raw;
    const char* text;
    std::optional<int> bar;
    bool clearRaw;
    std::optional<bool> high;
  } cases[] = {
      {kModeInput, 512, " 50%", 50, false, {}},
      {kModeInput, 1023, "100%", 100, false, {}},
      {kModeInput, 0, "  0%", 0, false, {}},
      {kMode2Wire, 9999, "977%", 977, false, {}},  // the bar clamps it
      {kModePing, 350, " 35cm", 35, false, {}},
      {kModeServo, 1500, " 50%", 50, false, {}},
      {kModeServo, 0, "  0%", 0, false, {}},
      {kModeServo, 400, " -5%", -5, false, {}},
      {kModeThermistor, 255, " 25℃", 25, false, {}},
      {kModeThermistor, 1499, "149℃", 149, false, {}},
      {kModeThermistor, 1500, "--", {}, true, {}},
      {kModeOutL, 499, "LOW", {}, false, false},
      {kModeOutH, 500, "HIGH", {}, false, true},
      {9, 512, " 50%", 50, false, {}},   // a mode from a damaged file reads as an input
      {-3, 512, " 50%", 50, false, {}},
  };
  for (const auto& c : cases) {
    const TConnValue v = ConnValue(c.mode, c.raw);
    // The expected texts need fromUtf8 because the degree sign in the thermistor rows takes more
    // than one byte.
    EXPECT_EQ(v.text, QString::fromUtf8(c.text)) << c.mode << " " << c.raw;
    EXPECT_EQ(v.bar, c.bar) << c.mode << " " << c.raw;
    EXPECT_EQ(v.clearRaw, c.clearRaw) << c.mode << " " << c.raw;
    EXPECT_EQ(v.high, c.high) << c.mode << " " << c.raw;
  }
}

// Both output modes share one caption, and an unknown mode such as 42 gets the bare connector
// number, just as an input does.
TEST(MonitorLines, ConnectorCaptions) {
  const struct {
    int mode, n;
    const char* text;
  } cases[] = {
      {kModeOutL, 1, "CN1 Output"},        {kModeOutH, 2, "CN2 Output"},
      {kModeInput, 3, "CN3"},              {kModePing, 4, "CN4 PING"},
      {kModeServo, 10, "CN10 Servo"},      {kMode2Wire, 5, "CN5 Input  2-Wire"},
      {kModeThermistor, 6, "CN6 Thermistor"}, {42, 7, "CN7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnCaption(c.mode, c.n).text, c.text) << c.mode;
}

TEST(MonitorLines, ConnectorConfiguration) {
  SetupFlags = TSetupFlags{};
  // useLcd is set beforehand and is not named in the line, so the check below shows that applying
  // a configuration does not clear flags.
  SetupFlags.useLcd = true;
  const auto c = ParseConnConfigLine(QStringLiteral("CNio:1111000000 ID:3 USE_USS"));
  ASSERT_TRUE(c);
  const std::array<int, 10> modes{1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(c->modes, modes);
  EXPECT_TRUE(c->subIoOn);
  EXPECT_EQ(c->subIoId, 3);
  ApplyConnConfig(*c);
  EXPECT_TRUE(SetupFlags.useUss);
  EXPECT_TRUE(SetupFlags.useLcd);  // a missing keyword leaves its flag
  EXPECT_FALSE(SetupFlags.usePixy);
  EXPECT_EQ(subIoId, 3);

  const struct {
    const char* line;
    std::array<int, 10> modes;
    bool subIoOn;
    int subIoId;
  } cases[] = {
      {"CNio:7890123456", {1, 1, 1, 0, 1, 2, 3, 4, 5, 6}, false, 0},  // digits above 6 read as inputs
      {"CNio:ab-4 56789 ID:9", {1, 1, 1, 4, 1, 5, 6, 1, 1, 1}, true, 0},
      {"CNio:0000000000 ID:", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0},
      {"CNio:2222222222 ID:8", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, true, 8},
  };
  // The text "ID:" alone turns subIoOn on, even when its number cannot be used: an empty number
  // and 9 both give id 0, while 8 is kept.
  for (const auto& k : cases) {
    const auto r = ParseConnConfigLine(QString::fromLatin1(k.line));
    ASSERT_TRUE(r) << k.line;
    EXPECT_EQ(r->modes, k.modes) << k.line;
    EXPECT_EQ(r->subIoOn, k.subIoOn) << k.line;
    EXPECT_EQ(r->subIoId, k.subIoId) << k.line;
  }
  // The prefix takes 5 characters and the ten modes 10, so 15 are needed. With one missing the
  // whole line is refused; the tenth mode is not filled in.
  EXPECT_FALSE(ParseConnConfigLine(QStringLiteral("CNio:111100000")));  // 14 characters

  const auto all = ParseConnConfigLine(QStringLiteral(
      "CNio:1111111111 USE_MCB USE_DIR USE_HMC USE_BNO USE_CLF USE_CLS USE_USS USE_LCD USE_NB120 USE_NB130 "
      "USE_NB190 USE_VXK5830 USE_PIXY"));
  ASSERT_TRUE(all);
  // The line names 13 keywords, and each must be recorded, including those that differ only in
  // their last characters.
  EXPECT_EQ(all->flagsSet.size(), 13);
  SetupFlags = TSetupFlags{};
}

// The direction falls back to 999 and the roll to 90, but the pitch fallback comes from the
// caller, so "D:" gives 90 or 360 depending on that argument.
TEST(MonitorLines, CompassFields) {
  const struct {
    const char* line;
    int pitchFallback;
    int direction, pitch, roll;
  } cases[] = {
      {"D:045,090,090", 90, 45, 90, 90}, {"D:999,000,170", 90, 999, 0, 170},
      {"D:", 90, 999, 90, 90},           {"D:", 360, 999, 360, 90},
      {"D:1x0,-40,abc", 90, 999, -40, 90}, {"D:180,200,010", 360, 180, 200, 10},
  };
  for (const auto& c : cases) {
    const TCompassReading r = ParseCompassLine(QString::fromLatin1(c.line), c.pitchFallback);
    EXPECT_EQ(r.direction, c.direction) << c.line;
    EXPECT_EQ(r.pitch, c.pitch) << c.line;
    EXPECT_EQ(r.roll, c.roll) << c.line;
  }
  const struct {
    int index, panel;
    bool level;
  } lights[] = {{0, 1, false}, {3, 4, false}, {4, 5, true}, {5, 6, false}, {8, 9, false},
                {9, 5, true},  {-1, 5, true}, {18, 5, true}};
  // Indexes 0 to 8 light panel index + 1, and only the middle one, 4, counts as level. An index
  // outside that range, such as 9 or -1, also gives panel 5 as level.
  for (const auto& l : lights) {
    EXPECT_EQ(BarLight(l.index).panel, l.panel) << l.index;
    EXPECT_EQ(BarLight(l.index).level, l.level) << l.index;
  }
}

TEST(MonitorLines, UltrasonicDistances) {
  using D = std::array<int, 4>;
  // The parentheses around D{...} are needed: without them the macro would split the braces at
  // their commas into several arguments.
  EXPECT_EQ(ParseUssDistances(QStringLiteral("U:0123,0000,3000,0050")), (D{123, 0, 3000, 50}));
  EXPECT_EQ(ParseUssDistances(QStringLiteral("U:")), (D{0, 0, 0, 0}));
  // The damaged second field becomes 0 without moving the third, and the fourth, which is missing,
  // is 0 as well.
  EXPECT_EQ(ParseUssDistances(QStringLiteral("U:0123,ab12,3000")), (D{123, 0, 3000, 0}));
  EXPECT_EQ(ParseUssDistances(QStringLiteral("U:9999,-123,0001,12")), (D{9999, -123, 1, 12}));
}

TEST(MonitorLines, CameraBlocks) {
  const auto one = ParsePixyBlocks(QStringLiteral("#Pixy:001,160,100,020,010 "));
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0].signature, 1);
  EXPECT_EQ(one[0].x, 160);
  EXPECT_EQ(one[0].y, 100);
  EXPECT_EQ(one[0].w, 20);
  EXPECT_EQ(one[0].h, 10);
  EXPECT_EQ(PixyBlockText(one[0]), "[1]x:160(w: 20), y:100(h: 10) ");

  EXPECT_TRUE(ParsePixyBlocks(QStringLiteral("#Pixy:")).isEmpty());
  // Signature 0 ends the list, so the block 002 behind it is not returned either, although it
  // would be valid by itself.
  EXPECT_TRUE(ParsePixyBlocks(QStringLiteral("#Pixy:000,160,100,020,010 002,001,001,001,001 ")).isEmpty());
  EXPECT_TRUE(ParsePixyBlocks(QStringLiteral("#Pixy:abc,160,100,020,010 ")).isEmpty());

  // A signature without a colour is left out; the blocks after it still count.
  const auto skipped = ParsePixyBlocks(QStringLiteral("#Pixy:009,001,001,001,001 -01,001,001,001,001 007,010,020,030,040 "));
  ASSERT_EQ(skipped.size(), 1);
  EXPECT_EQ(skipped[0].signature, 7);

  // Damaged coordinates count as 0; never more than seven blocks.
  QString eight = QStringLiteral("#Pixy:");
  for (int b = 0; b < 8; ++b) eight += QStringLiteral("002,x1y,100,020,010 ");
  const auto seven = ParsePixyBlocks(eight);
  ASSERT_EQ(seven.size(), 7);
  EXPECT_EQ(seven[6].x, 0);
}

// A step that is missing, unreadable or 0 reads as 1, while missing or damaged trims read as 0.
TEST(MonitorLines, MotorBalance) {
  const struct {
    const char* line;
    int left, right, step;
  } cases[] = {
      {"B:000,012,003", 0, 12, 3}, {"B:035,000,005", 35, 0, 5}, {"B:000,000,", 0, 0, 1},
      {"B:000,000,abc", 0, 0, 1},  {"B:000,000,000", 0, 0, 1},  {"B:x,yy,-05", 0, 0, 1},
      {"B:", 0, 0, 1},
  };
  for (const auto& c : cases) {
    const TBalance b = ParseBalanceLine(QString::fromLatin1(c.line));
    EXPECT_EQ(b.left, c.left) << c.line;
    EXPECT_EQ(b.right, c.right) << c.line;
    EXPECT_EQ(b.step, c.step) << c.line;
  }
  // The sign of the position picks the motor: -35 goes out as 035 in the left field and 12 as 012
  // in the right one. The other field is 000, so the command itself never carries a minus sign.
  EXPECT_EQ(BalanceCommand(-35, 5), "B:035,000,005");
  EXPECT_EQ(BalanceCommand(12, 20), "B:000,012,020");
  EXPECT_EQ(BalanceCommand(0, 1), "B:000,000,001");
}

}  // namespace
