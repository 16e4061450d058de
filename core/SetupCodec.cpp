#include "core/SetupCodec.h"

#include "core/SetupData.h"

namespace {

std::function<void()> g_decoded;

int Digit(int value, int k) {
  for (int i = 0; i < k; ++i) value /= 10;
  return value % 10;
}

bool Bit(int digit, int bit) { return (digit >> bit) & 1; }

int Flags3(bool b0, bool b1, bool b2) { return int(b0) + 2 * int(b1) + 4 * int(b2); }

// One digit a connector: a mode outside the known ones is written as the
// default mode, so that every value keeps its six digits.
int Modes(const TBoardSetup& setup, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) value = value * 10 + KnownMode(setup.ConnMode[i]);
  return value;
}

}  // namespace

void EncodeSetupVal(TBoardSetup& setup) {
  const TSetupFlags& f = setup.SetupFlags;
  TSetupRec& rec = setup.SetupRec;
  rec.val1 = Modes(setup, 0, 6);
  rec.val2 = Modes(setup, 6, 4) * 100 + Flags3(f.adv, setup.subIoOn, false) * 10 + setup.subIoId;
  rec.val3 = Flags3(f.useDir, f.useMcb, f.useLcd) +              //
             10 * Flags3(f.useVXK5830, f.useHmc, f.useClf) +     //
             100 * Flags3(f.useNB120, f.useNB130, f.useNB190) +  //
             1000 * Flags3(f.useUss, f.useBno, f.useCls) +       //
             10000 * Flags3(f.usePixy, f.useQMRX, false);
}

bool DecodeSetupVal(TBoardSetup& setup, int cno, const int* val) {
  if (cno != 7 && cno != 8) return false;
  const int v1 = val[0], v2 = val[1], v3 = val[2];
  TSetupFlags& f = setup.SetupFlags;
  int* modes = setup.ConnMode;

  // The leading connector of each value takes the whole quotient.
  modes[0] = v1 / 100000;
  for (int i = 1; i < 6; ++i) modes[i] = Digit(v1, 5 - i);
  modes[6] = v2 / 100000;
  for (int i = 7; i < 10; ++i) modes[i] = Digit(v2, 11 - i);

  const int modeFlags = Digit(v2, 1);
  f.adv = Bit(modeFlags, 0);
  setup.subIoOn = Bit(modeFlags, 1);
  setup.subIoId = Digit(v2, 0);

  const int d0 = Digit(v3, 0), d1 = Digit(v3, 1), d2 = Digit(v3, 2), d3 = Digit(v3, 3), d4 = Digit(v3, 4);
  f.useDir = Bit(d0, 0), f.useMcb = Bit(d0, 1), f.useLcd = Bit(d0, 2);
  f.useVXK5830 = Bit(d1, 0), f.useHmc = Bit(d1, 1), f.useClf = Bit(d1, 2);
  f.useNB120 = Bit(d2, 0), f.useNB130 = Bit(d2, 1), f.useNB190 = Bit(d2, 2);
  f.useUss = Bit(d3, 0), f.useBno = Bit(d3, 1), f.useCls = Bit(d3, 2);
  f.usePixy = Bit(d4, 0), f.useQMRX = Bit(d4, 1);
  // A slave board drives no LCD of its own.
  if (setup.subIoId > 0) f.useLcd = false;

  // Only ever set here: the set-up dialog's OK recomputes both from scratch.
  MarkOutputFlags(setup);

  // The modules belong to the advanced set-up.
  if (!f.adv) f.useNB120 = f.useNB130 = f.useNB190 = false;
  return true;
}

void MarkOutputFlags(TBoardSetup& setup) {
  TSetupFlags& f = setup.SetupFlags;
  for (int i = 0; i < 8; ++i) {  // CN9 and CN10 do not count
    const int mode = setup.ConnMode[i];
    if (mode == kModeOutL || mode == kModeOutH) f.anyOut = true;
    if (mode == kModeServo) f.anyServo = true;
  }
}

bool HasDefaultModes(int val1, int val2) {
  return val1 == kDefaultSetupVal[0] && val2 / 100 == kDefaultSetupVal[1] / 100;
}

int SetupFlagGroup(int val3, int group) { return Digit(val3, group); }

int SetupSubIoId(int val2) { return Digit(val2, 0); }

int SetupCnoOf(int val2) { return val2 / 10 != 0 ? 8 : 7; }

void EncodeSetupVal() { EncodeSetupVal(BoardSetup); }

bool DecodeSetupVal(int cno, const int* val) {
  if (!DecodeSetupVal(BoardSetup, cno, val)) return false;
  if (g_decoded) g_decoded();
  return true;
}

void SetSetupDecodedHandler(std::function<void()> handler) { g_decoded = std::move(handler); }
