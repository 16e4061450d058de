#pragma once
// The board's I/O set-up: how the ten connectors are used and which options
// are attached. One working set for the whole program.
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
};

// The stored form of the set-up (the set-up line of a flow-program file).
struct TSetupRec {
  int cno = 7;  // 7 without sub-I/O, 8 with
  int val1 = 0;
  int val2 = 0;
  int val3 = 0;
  QString cmt;
};

extern int ConnMode[kConnCount];
extern QString ConnName[kConnCount];
extern TSetupFlags SetupFlags;
extern bool subIoOn;
extern int subIoId;
extern int Mcu2620;
extern TSetupRec SetupRec;
