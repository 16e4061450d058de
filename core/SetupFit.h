#pragma once
// Whether a block fits the board's I/O set-up: the connectors and devices
// that its C text drives or reads, against what the set-up provides. The
// generator builds a block whatever the set-up, so a block that does not fit
// calls a connector or a device that V_Type.h does not set up; the build
// lists such blocks before it runs.
#include <QString>

#include <vector>

#include "core/BoardSetup.h"
#include "core/QWeave.h"

// What a block may need of the set-up.
enum class SetupNeed {
  Output,       // the connector is an output: Out (L) or Out (H)
  Servo,        // the connector is a servo (CN7 or CN8)
  Lcd,          // the 16x2 LCD
  MotorBoard,   // the six-channel motor control board
  Ultrasonic,   // the four-channel ultrasonic sensor
  Compass,      // a direction sensor: 6D-Cmp, HMC6352 or 9D-Cmp
  Receiver,     // the controller receiver
  Camera,       // the Pixy camera
  SubIoMaster,  // this board is the master of a sub-I/O chain
};

struct SetupMiss {
  SetupNeed need = SetupNeed::Output;
  int connector = 0;  // the CN number of an Output or Servo need
  friend bool operator==(const SetupMiss&, const SetupMiss&) = default;
};

// What block `b` of page `page` needs that `setup` does not provide, each need
// once, in the order of the enumeration; empty when the block fits.
std::vector<SetupMiss> SetupMisses(const QWEAVE& b, int page, const TBoardSetup& setup);

// A need in the set-up dialog's words: "CN3 Out (L) / Out (H)", "4chUSS".
QString SetupNeedText(const SetupMiss& miss);

// A block that does not fit, where it stands and what it needs.
struct SetupMisfit {
  int page = 0;   // 0 Main, 1..30 Sub-n
  int index = 0;  // the block's index on its page
  std::vector<SetupMiss> misses;
};

// Appends the blocks of one page that do not fit, in page order.
void CollectMisfits(const QWEAVE* const* blocks, int count, int page, const TBoardSetup& setup,
                    std::vector<SetupMisfit>& out);

// One line of the list: page, row as the page numbers it and what the block
// needs ("Sub-2  003: CN3 Out (L) / Out (H), 4chUSS").
QString SetupMisfitLine(const SetupMisfit& misfit);
