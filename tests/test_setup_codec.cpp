// Set-up values: packing of connector modes and option flags, edition defaults.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <array>
#include <climits>

#include "core/CodeGen.h"
#include "core/CodePage.h"
#include "core/SetupCodec.h"
#include "core/DefaultSetup.h"
#include "core/MonitorSettings.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

class SetupCodecTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    ProductNo = savedEdition_;
  }
  static void Clear() {
    for (int& m : ConnMode) m = 0;
    for (QString& n : ConnName) n.clear();
    SetupFlags = TSetupFlags{};
    subIoOn = false;
    subIoId = 0;
    SetupRec = TSetupRec{};
  }
  static std::array<int, 3> Values() { return {SetupRec.val1, SetupRec.val2, SetupRec.val3}; }
  static std::array<int, 10> Modes() {
    std::array<int, 10> m{};
    for (int i = 0; i < 10; ++i) m[i] = ConnMode[i];
    return m;
  }
  static void Decode(int cno, int v1, int v2, int v3) {
    const int v[3] = {v1, v2, v3};
    DecodeSetupVal(cno, v);
  }

 private:
  int savedEdition_ = ProductNo;
};

TEST_F(SetupCodecTest, DecodesTheReaderDefaults) {
  SetupFlags.useUss = SetupFlags.adv = true;
  subIoId = 5;
  Decode(7, 111111, 110000, 0);
  EXPECT_EQ(Modes(), (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_FALSE(SetupFlags.adv);
  EXPECT_FALSE(SetupFlags.useUss);
  EXPECT_FALSE(subIoOn);
  EXPECT_EQ(subIoId, 0);
}

TEST_F(SetupCodecTest, EncodesModesFlagsAndSlaveId) {
  for (int i = 0; i < 6; ++i) ConnMode[i] = kModeInput;
  for (int i = 6; i < 10; ++i) ConnMode[i] = kModePing;
  SetupFlags.adv = true;
  subIoOn = true;
  subIoId = 2;
  SetupFlags.useDir = SetupFlags.useLcd = SetupFlags.useUss = SetupFlags.usePixy = true;
  SetupRec.cno = 8;
  SetupRec.cmt = "keep";
  EncodeSetupVal();
  EXPECT_EQ(Values(), (std::array<int, 3>{111111, 333332, 11005}));
  EXPECT_EQ(QString::asprintf("%06d", SetupRec.val3), "011005");
  EXPECT_EQ(SetupRec.cno, 8);  // neither cno nor cmt is touched
  EXPECT_EQ(SetupRec.cmt, "keep");
}

TEST_F(SetupCodecTest, EveryFlagHasItsOwnBit) {
  struct Case {
    bool TSetupFlags::*flag;
    int val3;
  };
  const Case cases[] = {
      {&TSetupFlags::useDir, 1},       {&TSetupFlags::useMcb, 2},       {&TSetupFlags::useLcd, 4},
      {&TSetupFlags::useVXK5830, 10},  {&TSetupFlags::useHmc, 20},      {&TSetupFlags::useClf, 40},
      {&TSetupFlags::useNB120, 100},   {&TSetupFlags::useNB130, 200},   {&TSetupFlags::useNB190, 400},
      {&TSetupFlags::useUss, 1000},    {&TSetupFlags::useBno, 2000},    {&TSetupFlags::useCls, 4000},
      {&TSetupFlags::usePixy, 10000},  {&TSetupFlags::useQMRX, 20000},
  };
  for (const Case& c : cases) {
    SetupFlags = TSetupFlags{};
    SetupFlags.adv = true;  // keeps the module bits
    SetupFlags.*c.flag = true;
    EncodeSetupVal();
    EXPECT_EQ(SetupRec.val3, c.val3);
    SetupFlags = TSetupFlags{};
    Decode(7, 0, 10, c.val3);
    EXPECT_TRUE(SetupFlags.*c.flag) << c.val3;
    EncodeSetupVal();
    EXPECT_EQ(SetupRec.val3, c.val3);
  }
}

TEST_F(SetupCodecTest, CommandNumberOnlyGatesTheDecode) {
  Decode(8, 111111, 110010, 0);  // digit 1 = 1: adv only
  EXPECT_TRUE(SetupFlags.adv);
  EXPECT_FALSE(subIoOn);

  for (int& m : ConnMode) m = 4;
  SetupFlags.useBno = true;
  subIoId = 3;
  Decode(0, 111111, 110000, 0);
  EXPECT_EQ(Modes(), (std::array<int, 10>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_TRUE(SetupFlags.useBno);
  EXPECT_EQ(subIoId, 3);
}

TEST_F(SetupCodecTest, OutOfRangeDigitsAreTakenDigitByDigit) {
  Decode(7, 1234567, 789000, 98);
  EXPECT_EQ(Modes(), (std::array<int, 10>{12, 3, 4, 5, 6, 7, 7, 8, 9, 0}));
  EXPECT_FALSE(SetupFlags.useDir);  // digit 0 = 8: no bit of the three
  EXPECT_FALSE(SetupFlags.useMcb);
  EXPECT_FALSE(SetupFlags.useLcd);
  EXPECT_TRUE(SetupFlags.useVXK5830);  // digit 1 = 9: bit 0 only
  EXPECT_FALSE(SetupFlags.useHmc);
  EXPECT_FALSE(SetupFlags.useClf);

  Decode(7, 0, 0, 8);
  EXPECT_FALSE(SetupFlags.useDir);
  Decode(7, 0, 0, 140000);  // bit 2 of digit 4 and digit 5 are ignored
  EXPECT_FALSE(SetupFlags.usePixy);
  EXPECT_FALSE(SetupFlags.useQMRX);
  EncodeSetupVal();
  EXPECT_EQ(SetupRec.val3, 0);
}

// A mode no connector can have (a hand-edited settings file says CN1=10)
// is written as an input: each value keeps its six digits, the header of a
// C-Code page reads back what was written, and no digit carries or overflows.
TEST_F(SetupCodecTest, ModeOutsideItsRangeIsWrittenAsAnInput) {
  struct Case {
    int connector;  // 0-based
    int mode;
    std::array<int, 3> values;
  };
  const Case cases[] = {
      {0, 10, {111111, 110000, 0}},         {0, 30000, {111111, 110000, 0}},
      {0, INT_MAX, {111111, 110000, 0}},    {0, -1, {111111, 110000, 0}},
      {0, 7, {111111, 110000, 0}},          {5, 12, {111111, 110000, 0}},
      {6, 30000, {111111, 110000, 0}},      {9, INT_MIN, {111111, 110100, 0}},
      {0, kModeThermistor, {611111, 110000, 0}},
  };
  for (const Case& c : cases) {
    Clear();
    for (int i = 0; i < 8; ++i) ConnMode[i] = kModeInput;
    ConnMode[c.connector] = c.mode;
    EncodeSetupVal();
    EXPECT_EQ(Values(), c.values) << "CN" << c.connector + 1 << "=" << c.mode;

    CodeGen::Listing listing(false, 0);
    CodeGen::WriteSourceHeader({false, "Main - [ a.c ]", "Q", "/b/Build_V190617/"}, BoardSetup, listing);
    const QString setupLine = listing.Lines().filter("SetupVal:").value(0);
    EXPECT_TRUE(QRegularExpression("^// SetupVal:\\d{6}-\\d{6}-\\d{6},cmt:$").match(setupLine).hasMatch())
        << setupLine.toStdString();
    const CodeHeaderValues header = ReadCodeHeader(listing.Lines());
    EXPECT_EQ((std::array<int, 3>{header.val[0], header.val[1], header.val[2]}), c.values) << c.mode;
  }
}

TEST_F(SetupCodecTest, SlaveIdDropsLcdAndBasicModeDropsModules) {
  Decode(7, 111111, 110013, 704);  // adv 1, slave 3, LCD, all modules
  EXPECT_FALSE(SetupFlags.useLcd);
  EXPECT_TRUE(SetupFlags.useNB120 && SetupFlags.useNB130 && SetupFlags.useNB190);
  EncodeSetupVal();
  EXPECT_EQ(SetupRec.val3, 700);

  Decode(7, 111111, 110000, 704);  // adv 0
  EXPECT_TRUE(SetupFlags.useLcd);
  EXPECT_FALSE(SetupFlags.useNB120 || SetupFlags.useNB130 || SetupFlags.useNB190);
  EncodeSetupVal();
  EXPECT_EQ(SetupRec.val3, 4);
}

TEST_F(SetupCodecTest, DecodeOnlyEverSetsAnyOutAndAnyServo) {
  Decode(7, 111111, 110000, 0);  // CN9/CN10 outputs do not count
  EXPECT_FALSE(SetupFlags.anyOut);
  Decode(7, 211111, 140000, 0);  // CN1 Out (H), CN8 servo
  EXPECT_TRUE(SetupFlags.anyOut);
  EXPECT_TRUE(SetupFlags.anyServo);
  Decode(7, 111111, 111100, 0);
  EXPECT_TRUE(SetupFlags.anyOut);
  EXPECT_TRUE(SetupFlags.anyServo);
}

TEST_F(SetupCodecTest, EncodeDecodeRoundTrips) {
  // Every mode on every connector, every flag digit, slave ids with LCD off.
  for (int mode = 0; mode <= 6; ++mode) {
    for (int digit = 0; digit < 8; ++digit) {
      const int v1 = mode * 111111;
      const int v2 = mode * 111100 + 10;  // advanced mode keeps the module bits
      const int v3 = digit + 10 * digit + 100 * digit + 1000 * digit + 10000 * (digit & 3);
      Decode(7, v1, v2, v3);
      EncodeSetupVal();
      EXPECT_EQ(Values(), (std::array<int, 3>{v1, v2, v3})) << mode << "/" << digit;
    }
  }
  for (int id = 0; id <= 8; ++id) {
    const int v2 = 110030 + id;  // adv and sub-I/O on
    Decode(8, 123456, v2, 3333);
    EncodeSetupVal();
    EXPECT_EQ(Values(), (std::array<int, 3>{123456, v2, 3333}));
  }
}

TEST_F(SetupCodecTest, EditionDefaultsAfterReset) {
  struct Case {
    int edition;
    std::array<int, 3> values;
    bool anyOut, useLcd;
    const char* cn5;
  };
  const Case cases[] = {
      {0, {111111, 101000, 0}, true, false, "RA5"},
      {1, {111111, 110000, 0}, false, false, "C-Touch"},
      {2, {111111, 110000, 0}, false, false, "C-Touch"},
      {3, {111111, 110000, 4}, false, true, ""},
      {4, {111111, 110000, 4}, false, true, ""},
      {7, {111111, 110000, 4}, false, true, ""},
  };
  for (const Case& c : cases) {
    ProductNo = c.edition;
    SetupFlags.useBno = SetupFlags.userIntr = true;
    subIoOn = true;
    subIoId = 4;
    SetupRec.cno = 8;
    SetupRec.cmt = "old";
    ApplyDefaultSetup(true);
    EXPECT_EQ(Values(), c.values) << c.edition;
    EXPECT_EQ(SetupFlags.anyOut, c.anyOut);
    EXPECT_EQ(SetupFlags.useLcd, c.useLcd);
    EXPECT_FALSE(SetupFlags.useBno);
    EXPECT_FALSE(SetupFlags.userIntr);
    EXPECT_FALSE(subIoOn);
    EXPECT_EQ(subIoId, 0);
    EXPECT_EQ(SetupRec.cno, 7);
    EXPECT_TRUE(SetupRec.cmt.isEmpty());
    EXPECT_EQ(ConnName[4], QString::fromLatin1(c.cn5));
    EXPECT_EQ(ConnName[9], c.edition == 0 ? "RB0:GRN" : "RED2");
  }
}

TEST_F(SetupCodecTest, DefaultWithoutResetKeepsTheUsersSetup) {
  ProductNo = 1;
  ConnName[0] = "Mine";
  ConnMode[0] = kModeOutH;
  SetupFlags.useBno = SetupFlags.userIntr = true;
  UssName[2] = "Front";
  ApplyDefaultSetup(false);
  EXPECT_EQ(ConnName[0], "Mine");
  EXPECT_TRUE(SetupFlags.useBno);
  EXPECT_FALSE(SetupFlags.userIntr);
  EXPECT_EQ(UssName[2], "USS-3");
  EXPECT_EQ(SetupRec.val1, 200000);  // recomputed from the modes
  EXPECT_EQ(SetupRec.val3, 2000);
}

// A set-up value of its own is packed, unpacked and reset without touching
// the working set, and without the set-up dialog's refresh, which shows the
// working set.
TEST_F(SetupCodecTest, AValueOfItsOwnLeavesTheWorkingSetAlone) {
  int refreshes = 0;
  SetSetupDecodedHandler([&refreshes] { ++refreshes; });
  TBoardSetup other;
  const int v[3] = {333333, 330032, 4};
  ASSERT_TRUE(DecodeSetupVal(other, 8, v));
  EXPECT_EQ(other.ConnMode[0], kModePing);
  EXPECT_TRUE(other.SetupFlags.adv);
  EXPECT_TRUE(other.subIoOn);
  EXPECT_EQ(other.subIoId, 2);
  EXPECT_FALSE(other.SetupFlags.useLcd);  // a slave drives no LCD
  EncodeSetupVal(other);
  EXPECT_EQ(other.SetupRec.val2, 330032);
  EXPECT_EQ(other.SetupRec.val3, 0);
  ResetBoardSetup(other, 0);
  EXPECT_EQ(other.ConnName[7], "RB1:RED");

  EXPECT_EQ(Modes(), (std::array<int, 10>{}));
  EXPECT_EQ(SetupFlags, TSetupFlags{});
  EXPECT_FALSE(subIoOn);
  EXPECT_TRUE(ConnName[7].isEmpty());
  EXPECT_EQ(Values(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(refreshes, 0);

  DecodeSetupVal(8, v);  // the working set: the dialog refreshes
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(ConnMode[0], kModePing);
  SetSetupDecodedHandler(nullptr);
}

// The two resets of a set-up. The simple set-up (the palette's, with the
// set-up button off) drops sub-I/O and every option but the module editions'
// LCD, and keeps the connectors and the record; the default set-up also puts
// the edition's connectors and a plain record in place, `anyOut` and
// `anyServo` following the connector modes. The MCU is a setting: both keep it.
TEST(BoardSetupReset, SimpleAndDefaultSetUpOfEachEdition) {
  struct Case {
    int edition;
    bool useLcd;
    bool anyOutByDefault;  // CN8 is an output on edition 0
    const char* cn1;
  };
  const Case cases[] = {{0, false, true, "RA0"}, {1, false, false, "Ball"}, {2, false, false, "Ball"},
                        {3, true, false, "Ball"}, {4, true, false, "Ball"},  {9, true, false, "Ball"}};
  for (const Case& c : cases) {
    TBoardSetup s;
    s.ConnMode[7] = kModeServo;
    s.ConnName[0] = "Mine";
    s.SetupFlags.adv = s.SetupFlags.useUss = s.SetupFlags.anyOut = s.SetupFlags.anyServo = true;
    s.SetupFlags.userIntr = true;
    s.subIoOn = true;
    s.subIoId = 2;
    s.Mcu2620 = 1;
    s.SetupRec = TSetupRec{.cno = 8, .val1 = 1, .val2 = 2, .val3 = 3, .cmt = "kit"};

    TSetupFlags simple;
    simple.useLcd = c.useLcd;
    ResetBoardOptions(s, c.edition);
    EXPECT_EQ(s.SetupFlags, simple) << c.edition;
    EXPECT_FALSE(s.subIoOn);
    EXPECT_EQ(s.subIoId, 0);
    EXPECT_EQ(s.ConnMode[7], kModeServo);
    EXPECT_EQ(s.ConnName[0], "Mine");
    EXPECT_EQ(s.SetupRec.cno, 8);
    EXPECT_EQ(s.SetupRec.val1, 1);
    EXPECT_EQ(s.SetupRec.cmt, "kit");
    EXPECT_EQ(s.Mcu2620, 1);

    TSetupFlags byDefault = simple;
    byDefault.anyOut = c.anyOutByDefault;
    ResetBoardSetup(s, c.edition);
    EXPECT_EQ(s.SetupFlags, byDefault) << c.edition;
    for (int i = 0; i < kConnCount; ++i) EXPECT_EQ(s.ConnMode[i], EditionConnMode(c.edition, i)) << i;
    EXPECT_EQ(s.ConnName[0], c.cn1);
    EXPECT_EQ(s.SetupRec.cno, 7);
    EXPECT_TRUE(s.SetupRec.cmt.isEmpty());
    EXPECT_EQ(s.SetupRec.val1, 111111);
    EXPECT_EQ(s.SetupRec.val2, c.edition == 0 ? 101000 : 110000);
    EXPECT_EQ(s.SetupRec.val3, c.useLcd ? 4 : 0);
    EXPECT_EQ(s.Mcu2620, 1);
  }
}

// What a set-up block's caption and a C-Code page's header read of the
// values agrees with what the encoder wrote.
TEST_F(SetupCodecTest, CaptionReadersFollowTheEncoder) {
  for (int i = 0; i < 8; ++i) ConnMode[i] = 1;
  ConnMode[8] = ConnMode[9] = 0;
  EncodeSetupVal();
  EXPECT_TRUE(HasDefaultModes(SetupRec.val1, SetupRec.val2));
  EXPECT_EQ(SetupCnoOf(SetupRec.val2), 8);  // CN7..CN10 lie above the board digit

  SetupFlags.useDir = true;
  SetupFlags.useVXK5830 = true;
  SetupFlags.useHmc = true;
  subIoOn = true;
  subIoId = 3;
  EncodeSetupVal();
  EXPECT_TRUE(HasDefaultModes(SetupRec.val1, SetupRec.val2)) << "flags are not modes";
  EXPECT_EQ(SetupFlagGroup(SetupRec.val3, 0), 1);
  EXPECT_EQ(SetupFlagGroup(SetupRec.val3, 1), 3);
  EXPECT_EQ(SetupSubIoId(SetupRec.val2), 3);

  ConnMode[6] = 4;
  EncodeSetupVal();
  EXPECT_FALSE(HasDefaultModes(SetupRec.val1, SetupRec.val2));
  ConnMode[6] = 1;
  ConnMode[0] = 0;
  EncodeSetupVal();
  EXPECT_FALSE(HasDefaultModes(SetupRec.val1, SetupRec.val2));

  EXPECT_EQ(SetupCnoOf(9), 7);
  EXPECT_EQ(SetupCnoOf(10), 8);
}

}  // namespace
