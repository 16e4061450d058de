#pragma once
// The block record and the rules that follow from block kinds.
#include <QString>

#include <cstdint>

// Block kinds (sno).
enum BlockKind : int {
  kEnd = 0,
  kIf = 1,
  kElseIf = 2,
  kElse = 3,
  kWhile = 4,
  kFor = 5,
  kContinue = 6,
  kBreak = 7,
  kSetup = 8,
  kSubCall = 9,
  kReturn = 10,
  kMotorVar = 19,
  kMotorStop = 20,
  kMotorFwd = 21,
  kMotorBwd = 22,
  kSpinLeft = 23,
  kSpinRight = 24,
  kTurnFwdLeft = 25,
  kTurnFwdRight = 26,
  kTurnBwdLeft = 27,
  kTurnBwdRight = 28,
  kWait = 29,
  kTimer = 30,
  kVar = 31,
  kCode = 33,
  kLedGreenOff = 34,
  kLedGreenOn = 35,
  kLedRedOff = 36,
  kLedRedOn = 37,
  kPwm = 38,
  kServo = 39,
  kOut = 40,
  kLcd = 41,
  kReceiver = 43,
  kUss = 44,
};

// cno of an END: which structure it closes.
enum EndKind : int { kEndOfIf = 2, kEndOfWhile = 3, kEndOfFor = 4 };

constexpr int kMaxBlocks = 1000;  // blocks on one page
constexpr int kMaxPages = 31;     // Main and Sub-1..Sub-30
constexpr int kTimerPage = 30;    // Sub-30 is the timer-interrupt sub-program
constexpr int kRowHeight = 30;    // pixels between block rows
constexpr int kLevelWidth = 40;   // pixels between levels

// One block of a page, or a record of the clipboard. The controls that show a
// block belong to its page window.
struct QWEAVE {
  int32_t sno = 0;
  int32_t level = 0;
  int32_t cno = 0;
  int32_t val1 = 0;
  int32_t val2 = 0;
  int32_t val3 = 0;
  int32_t btnCount = 0;  // buttons that show the block: 1, or 2 with a command button
  QString cmt;
};

// The one current-block record through which a block travels to its dialog.
struct TEditBuf {
  int32_t sno = 0;
  int32_t cno = 0;
  int32_t val1 = 0;
  int32_t val2 = 0;
  int32_t val3 = 0;
  QString cmt;
};
extern TEditBuf EditBuf;

// Copies what a block carries from one of its records to another (a page's
// block, a clipboard entry, the edit buffer, a line of a flow file): kind,
// command number, values and comment. The level stays.
template <class To, class From>
void CopyBlockContent(To& to, const From& from) {
  to.sno = from.sno;
  to.cno = from.cno;
  to.val1 = from.val1;
  to.val2 = from.val2;
  to.val3 = from.val3;
  to.cmt = from.cmt;
}

// Kinds that show only the structure button (END, ELSE, CONTINUE, BREAK).
constexpr bool HasCommandButton(int sno) { return sno != kEnd && sno != kElse && sno != kContinue && sno != kBreak; }
// Kinds that deepen the block after them (IF, ELSE-IF, ELSE, WHILE, FOR).
constexpr bool OpensLevel(int sno) { return sno >= kIf && sno <= kFor; }
// Kinds that open a structure closed by an END (IF, WHILE, FOR).
constexpr bool OpensStructure(int sno) { return sno == kIf || sno == kWhile || sno == kFor; }
// Kinds that stand one level up from their predecessor's inner level.
constexpr bool ClosesLevel(int sno) { return sno == kEnd || sno == kElseIf || sno == kElse; }

// Level of a block of kind `sno` placed below a block of kind `prevSno` on
// level `prevLevel`.
constexpr int LevelAfter(int prevLevel, int prevSno, int sno) {
  const int level = prevLevel + (OpensLevel(prevSno) ? 1 : 0) - (ClosesLevel(sno) ? 1 : 0);
  return level < 0 ? 0 : level;
}

// Level of a block of kind `sno` placed at index i, its predecessor being
// blocks[i - 1] (which must exist for i > 0).
int BlockLevel(const QWEAVE* const* blocks, int i, int sno);

// Index of the last block of the extent that starts at `start`: for IF, WHILE
// and FOR the first later END on the same level (or the last block when none),
// for every other kind the block itself.
int BlockExtentEnd(const QWEAVE* const* blocks, int count, int start);

// Recomputes every block's level from the kinds, top to bottom.
void RecomputeLevels(QWEAVE* const* blocks, int count);
