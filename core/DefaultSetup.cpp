/*
 * Fills a board set-up with the defaults of a product edition. The edition number is reduced to
 * one of three groups, which selects the row in the tables of connector names and modes.
 * ApplyDefaultSetup can run the full reset, which itself starts with the options, and encodes the
 * set-up values last because they are derived from the other fields.
 */
#include "core/DefaultSetup.h"

#include "core/SetupCodec.h"
#include "core/MonitorSettings.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

// Editions 0, 1-2 and 3-4 (and above) differ.
int EditionGroup(int edition) { return edition <= 0 ? 0 : edition <= 2 ? 1 : 2; }

const char* const kConnNames[3][kConnCount] = {
    {"RA0", "RA1", "RA2", "RA3", "RA5", "RB2", "RB3", "RB1:RED", "RB4", "RB0:GRN"},
    {"Ball", "Line", "L-Touch", "R-Touch", "C-Touch", "", "", "", "RED3", "RED2"},
    {"Ball", "Line", "L-Touch", "R-Touch", "", "", "", "", "RED3", "RED2"},
};

// Rows and columns run as in kConnNames: a connector changed in one table needs a look at the same
// place in the other.
const int kConnModes[3][kConnCount] = {
    {1, 1, 1, 1, 1, 1, 1, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
};

}  // namespace

QString EditionConnName(int edition, int index) {
  if (index < 0 || index >= kConnCount) return QString();
  return QString::fromLatin1(kConnNames[EditionGroup(edition)][index]);
}

int EditionConnMode(int edition, int index) {
  if (index < 0 || index >= kConnCount) return kModeInput;
  return kConnModes[EditionGroup(edition)][index];
}

void ResetBoardOptions(TBoardSetup& setup, int edition) {
  setup.subIoOn = false;
  setup.subIoId = 0;
  setup.SetupFlags = TSetupFlags{};
  setup.SetupFlags.useLcd = EditionGroup(edition) == 2;
}

void ResetBoardSetup(TBoardSetup& setup, int edition) {
  ResetBoardOptions(setup, edition);
  for (int i = 0; i < kConnCount; ++i) {
    setup.ConnMode[i] = EditionConnMode(edition, i);
    setup.ConnName[i] = EditionConnName(edition, i);
  }
  // Has to follow the loop, since the output flags are worked out from the modes just set.
  MarkOutputFlags(setup);
  setup.SetupRec.cno = 7;
  setup.SetupRec.cmt.clear();
  EncodeSetupVal(setup);
}

void ApplyDefaultSetup(bool reset) {
  if (reset) ResetBoardSetup(BoardSetup, ProductNo);
  for (int i = 0; i < kUssCount; ++i) UssName[i] = kDefaultUssName[i];
  BoardSetup.SetupFlags.userIntr = false;
  // Needed even without a reset, because `userIntr` has just been cleared and the encoded values
  // must agree with it.
  EncodeSetupVal();
}
