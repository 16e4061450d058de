#pragma once
// The board's I/O set-up as a value: how the ten connectors are used, which
// options are attached, the MCU and the stored set-up record. Plain data: the
// set-up codec packs it, the code generator and the block captions read it.
#include <QString>

// Connector modes.
enum ConnModeValue : int {
  kModeOutL = 0,
  kModeInput = 1,
  kModeOutH = 2,
  kModePing = 3,
  kModeServo = 4,
  kMode2Wire = 5,
  kModeThermistor = 6,
};
constexpr int kConnCount = 10;

// The mode a connector is used in: a stored mode outside the known ones (a
// hand-edited settings file, a damaged set-up line) counts as an input, the
// set-up's default mode, which never drives the pin.
constexpr int KnownMode(int mode) { return mode >= kModeOutL && mode <= kModeThermistor ? mode : kModeInput; }

struct TSetupFlags {
  bool adv = false;
  bool useDir = false;
  bool useMcb = false;
  bool useLcd = false;
  bool useHmc = false;
  bool useClf = false;
  bool useCls = false;
  bool useUss = false;
  bool useBno = false;
  bool usePixy = false;
  bool useQMRX = false;
  bool useNB120 = false;
  bool useNB130 = false;
  bool useNB190 = false;
  bool useVXK5830 = false;
  bool anyOut = false;
  bool anyServo = false;
  bool userIntr = false;

  bool operator==(const TSetupFlags&) const = default;
};

// The stored form of the set-up (the set-up line of a flow-program file).
struct TSetupRec {
  int cno = 7;  // 7 without sub-I/O, 8 with
  int val1 = 0;
  int val2 = 0;
  int val3 = 0;
  QString cmt;

  bool operator==(const TSetupRec&) const = default;
};

struct TBoardSetup {
  int ConnMode[kConnCount] = {};  // mode of CN1..CN10
  QString ConnName[kConnCount];   // free name of CN1..CN10
  TSetupFlags SetupFlags;
  bool subIoOn = false;  // boards chained over I2C
  int subIoId = 0;       // 0 master of the chain, 1..8 slave n
  int Mcu2620 = 0;       // 1 PIC18F2620, 0 PIC18F2520
  TSetupRec SetupRec;

  bool operator==(const TBoardSetup&) const = default;
};
