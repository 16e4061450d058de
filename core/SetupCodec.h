#pragma once
#include <functional>

#include "core/BoardSetup.h"

// Packing of a board set-up (core/BoardSetup.h) into the three six-digit
// set-up values of its `SetupRec` and back.
//
// val1: digits 5..0 = modes of CN1..CN6.
// val2: digits 5..2 = modes of CN7..CN10; digit 1 = adv (1) + subIoOn (2);
//       digit 0 = subIoId.
// val3: three flags per digit (bit values 1, 2, 4):
//       digit 0 useDir, useMcb, useLcd;     digit 1 useVXK5830, useHmc, useClf;
//       digit 2 useNB120, useNB130, useNB190; digit 3 useUss, useBno, useCls;
//       digit 4 usePixy, useQMRX.
//
// The set-up dialog forwards its EncodeSetupVal / DecodeSetupVal members here
// and refreshes its controls after a decode of the working set.

// Modes and flags of `setup` -> val1..val3 of its SetupRec. Leaves cno and
// cmt alone. A connector mode outside the known ones is written as an input
// (KnownMode), so each value keeps its six digits.
void EncodeSetupVal(TBoardSetup& setup);

// Three stored values (val1, val2, val3) -> modes and flags of `setup`; does
// nothing unless cno is 7 or 8. Returns whether it decoded.
bool DecodeSetupVal(TBoardSetup& setup, int cno, const int* val);

// Sets `anyOut` when one of CN1..CN8 is an output and `anyServo` when one is
// a servo; never clears either.
void MarkOutputFlags(TBoardSetup& setup);

// The same on the program's working set (core/SetupData.h).
void EncodeSetupVal();
bool DecodeSetupVal(int cno, const int* val);

// Runs after every decoding of the working set, whoever decodes: the set-up
// dialog brings its controls up to date with it. Null for none.
void SetSetupDecodedHandler(std::function<void()> handler);

// The values the readers take for a missing set-up: CN1..CN8 inputs, CN9 and
// CN10 outputs, no options.
constexpr int kDefaultSetupVal[3] = {111111, 110000, 0};

// What a set-up block's caption reads of its packed values, without decoding
// a whole set-up.
// Whether CN1..CN10 hold the modes of the default set-up, whatever the flags.
bool HasDefaultModes(int val1, int val2);
// Digit `group` of val3: three flags as bits 1, 2 and 4 (see above).
int SetupFlagGroup(int val3, int group);
// The sub-I/O board number (digit 0 of val2), 0 on the master board.
int SetupSubIoId(int val2);
// The set-up kind (cno) of stored values that name none, as a C-Code page's
// header gives them: 8 (with sub-I/O) when val2 holds anything above its
// board digit, else 7.
int SetupCnoOf(int val2);
