#pragma once
#include <functional>

// Packing of the I/O set-up working set (shared/SetupData.h) into the three
// six-digit set-up values of `SetupRec` and back.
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
// and refreshes its controls after a decode.

// Working set -> val1..val3 of SetupRec. Leaves cno and cmt alone.
void EncodeSetupVal();

// Three stored values (val1, val2, val3) -> working set; does nothing unless
// cno is 7 or 8. Returns whether it decoded.
bool DecodeSetupVal(int cno, const int* val);

// Runs after every decoding, whoever decodes: the set-up dialog brings its
// controls up to date with the new working set. Null for none.
void SetSetupDecodedHandler(std::function<void()> handler);

// The values the readers take for a missing set-up: CN1..CN8 inputs, CN9 and
// CN10 outputs, no options.
constexpr int kDefaultSetupVal[3] = {111111, 110000, 0};
