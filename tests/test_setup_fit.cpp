// Whether a block fits the board's I/O set-up, and the list of the blocks
// that do not.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/SetupFit.h"
#include "tests/support/TestEnv.h"

namespace {

// CN1..CN8 inputs, CN9 and CN10 outputs, no option, no sub-I/O chain.
TBoardSetup Plain() {
  TBoardSetup s;
  // The index is 0-based, so i < 8 covers CN1 to CN8. Rows that bring no change of their own are
  // judged against exactly this set-up.
  for (int i = 0; i < kConnCount; ++i) s.ConnMode[i] = i < 8 ? kModeInput : kModeOutL;
  return s;
}

// Packs a variable block's first value by decimal places: arithmetic in the last digit, operand in
// the next two, then relation, then target. Var(1, 0, 41, 1) gives 10000 + 410 + 1 = 10411. An
// operand above 99 or a relation above 9 would carry into the field to its left.
int Var(int target, int relation, int operand, int arith) {
  return target * 10000 + relation * 1000 + operand * 10 + arith;
}

void PrintTo(const SetupMiss& m, std::ostream* os) { *os << SetupNeedText(m).toStdString(); }

// Each row changes a fresh plain set-up and compares the whole list SetupMisses returns, so order
// counts as well as content. Many rows come in pairs, one without the device or mode and one with
// it, so a check that reported a miss every time, or not at all, would fail.
TEST(SetupFit, WhatABlockNeedsThatTheSetUpLacks) {
  using Setup = std::function<void(TBoardSetup&)>;
  // The member pointer is captured by value because the returned function runs after this helper
  // has ended.
  const auto flag = [](bool TSetupFlags::*member) -> Setup { return [member](TBoardSetup& s) { s.SetupFlags.*member = true; }; };
  // cn is the printed connector number, so mode(3, kModeOutH) sets ConnMode[2].
  const auto mode = [](int cn, int m) -> Setup { return [cn, m](TBoardSetup& s) { s.ConnMode[cn - 1] = m; }; };
  const Setup master = [](TBoardSetup& s) { s.subIoOn = true; };
  // Differs from the master in subIoId alone. With an id of 2 the same block still misses the
  // sub-I/O master.
  const Setup slave = [](TBoardSetup& s) { s.subIoOn = true, s.subIoId = 2; };
  const SetupMiss output3{SetupNeed::Output, 3};
  const SetupMiss uss{SetupNeed::Ultrasonic};
  const SetupMiss compass{SetupNeed::Compass};
  const SetupMiss subIo{SetupNeed::SubIoMaster};
  struct Case {
    const char* name;
    QWEAVE block;
    Setup setup;  // what the plain set-up gets first; null for none
    // Compared in order: "A = Roll + Uss1" reads Roll first, yet expects the ultrasonic need
    // before the compass.
    std::vector<SetupMiss> missing;
    int page = 0;
  };
  // OUT rows give the connector 0-based (2 is CN3), servo rows as the ten-thousands digit (70050
  // is CN7). In the third number of variable and sensor rows, 100000 puts board 1 on the left side
  // and 20000 puts board 2 on the right.
  const Case cases[] = {
      // Connectors.
      {"OUT CN3 on an input", MakeBlock(kOut, kOut, 2, 1), nullptr, {output3}},
      {"OUT CN3 on Out (H)", MakeBlock(kOut, kOut, 2, 1), mode(3, kModeOutH), {}},
      {"OUT CN9 on Out (L)", MakeBlock(kOut, kOut, 8, 0), nullptr, {}},
      {"OUT CN3 == High on an input", MakeBlock(kIf, kOut, 2, 1), nullptr, {output3}},
      {"servo CN7 on an input", MakeBlock(kServo, kServo, 70050), nullptr, {{SetupNeed::Servo, 7}}},
      {"servo CN7 on a servo", MakeBlock(kServo, kServo, 70050), mode(7, kModeServo), {}},
      {"servo CN2 (no servo there)", MakeBlock(kServo, kServo, 20050), mode(2, kModeServo), {{SetupNeed::Servo, 2}}},
      {"sensor CN3 on a thermistor", MakeBlock(kIf, 14, 50, 21), mode(3, kModeThermistor), {}},
      // Devices.
      {"LCD", MakeBlock(kLcd, kLcd, 0, 0, 0, "Hi"), nullptr, {{SetupNeed::Lcd}}},
      {"LCD with the LCD", MakeBlock(kLcd, kLcd, 0, 0, 0, "Hi"), flag(&TSetupFlags::useLcd), {}},
      {"PWM", MakeBlock(kPwm, kPwm, 50999, 999999, 999999), nullptr, {{SetupNeed::MotorBoard}}},
      {"4chUSS start", MakeBlock(kUss, kUss, 0, 1), nullptr, {uss}},
      {"USS1 < 20cm", MakeBlock(kWhile, kUss, 200, 3), nullptr, {uss}},
      {"USS1 < 20cm with 4chUSS", MakeBlock(kWhile, kUss, 200, 3), flag(&TSetupFlags::useUss), {}},
      {"receiver key", MakeBlock(kIf, kReceiver, 1), nullptr, {{SetupNeed::Receiver}}},
      {"camera", MakeBlock(kIf, 45, 100201, 10020), nullptr, {{SetupNeed::Camera}}},
      {"direction", MakeBlock(kIf, 15, 90010), nullptr, {compass}},
      {"direction with HMC6352", MakeBlock(kIf, 15, 90010), flag(&TSetupFlags::useHmc), {}},
      // Variable blocks: the operands their C text reads.
      {"B = Dir + 5", MakeBlock(kVar, kVar, Var(1, 0, 41, 1), 5), nullptr, {compass}},
      {"B = Dir + 5 with 9D-Cmp", MakeBlock(kVar, kVar, Var(1, 0, 41, 1), 5), flag(&TSetupFlags::useBno), {}},
      {"A = Uss2", MakeBlock(kVar, 32, Var(0, 0, 0, 0), 45), nullptr, {uss}},
      {"A = B (a value left unused)", MakeBlock(kVar, 32, Var(0, 0, 2, 0), 45), nullptr, {}},
      {"A = Roll + Uss1", MakeBlock(kVar, 32, Var(0, 0, 43, 1), 44), nullptr, {uss, compass}},
      {"C < Pitch", MakeBlock(kIf, 32, Var(2, 3, 0, 0), 42), nullptr, {compass}},
      {"I/O[1]:A = 3", MakeBlock(kVar, kVar, Var(0, 0, 0, 0), 3, 100000), nullptr, {subIo}},
      {"I/O[1]:A = 3 on a master", MakeBlock(kVar, kVar, Var(0, 0, 0, 0), 3, 100000), master, {}},
      {"I/O[1]:A = 3 on a slave", MakeBlock(kVar, kVar, Var(0, 0, 0, 0), 3, 100000), slave, {subIo}},
      {"A = I/O[2]:B", MakeBlock(kVar, kVar, Var(0, 0, 2, 0), 0, 20000), nullptr, {subIo}},
      // Sensor conditions reaching another board.
      {"I/O[1]:CN3 > 50%", MakeBlock(kIf, 14, 50, 21, 100000), nullptr, {subIo}},
      {"I/O[1]:CN3 > 50% on the timer page", MakeBlock(kIf, 14, 50, 21, 100000), nullptr, {}, kTimerPage},
      {"CN3 > I/O[2]:A", MakeBlock(kIf, 14, 0, 10021, 20000), nullptr, {subIo}},
      // Blocks that need nothing of the set-up.
      {"motor", MakeBlock(kMotorFwd, kMotorFwd, 50, 50), nullptr, {}},
      {"wait", MakeBlock(kWait, kWait, 500), nullptr, {}},
      {"LED", MakeBlock(kLedRedOn, kLedRedOn, 1, 1), nullptr, {}},
      {"C code", MakeBlock(kCode, kCode, 0, 0, 0, "lcd_clear();"), nullptr, {}},
  };
  for (const Case& c : cases) {
    TBoardSetup setup = Plain();
    // Calling an empty std::function throws, so rows with nullptr must skip this step.
    if (c.setup) c.setup(setup);
    EXPECT_EQ(SetupMisses(c.block, c.page, setup), c.missing) << c.name;
  }
}

// The same blocks are collected as page 2 and then as page 0, which gives the page names "Sub-2"
// and "Main". Blocks that fit are left out but still count as rows, so indexes 1 and 3 are listed
// as 002 and 004.
TEST(SetupFit, MisfitsOfAPageAreListedByPageAndRow) {
  const QWEAVE blocks[] = {MakeBlock(kWait, kWait, 500), MakeBlock(kOut, kOut, 2, 1), MakeBlock(kMotorStop, kMotorStop),
                           MakeBlock(kVar, 32, Var(0, 0, 41, 1), 44)};
  const QWEAVE* pointers[] = {&blocks[0], &blocks[1], &blocks[2], &blocks[3]};
  std::vector<SetupMisfit> misfits;
  CollectMisfits(pointers, 4, 2, Plain(), misfits);
  // Fatal on a wrong size, because the lines below index into the list.
  ASSERT_EQ(misfits.size(), 2u);
  EXPECT_EQ(SetupMisfitLine(misfits[0]), QStringLiteral("Sub-2  002: CN3 Out (L) / Out (H)"));
  EXPECT_EQ(SetupMisfitLine(misfits[1]), QStringLiteral("Sub-2  004: 4chUSS, 6D-Cmp / HMC6352 / 9D-Cmp"));
  misfits.clear();
  // A count of 2 ends the scan before the fourth block, so one misfit remains.
  CollectMisfits(pointers, 2, 0, Plain(), misfits);
  ASSERT_EQ(misfits.size(), 1u);
  EXPECT_EQ(SetupMisfitLine(misfits[0]), QStringLiteral("Main  002: CN3 Out (L) / Out (H)"));
}

}  // namespace
