/*
 * Decides which block may go where on a page, and keeps levels, edit buffer and clipboard in order
 * around such edits. CanInsert judges one block from the stored levels around the place, whereas
 * StructureIsValid walks the list with its own stack and ignores levels. CheckPaste uses both, the
 * second on a trial list. When blocks are gone, CloseBlockGaps closes up the pointers and
 * recomputes the levels that the insert tests depend on. The Clip functions share the global
 * ClipBlocks and ClipCount.
 */
#include "core/BlockRules.h"

#include <vector>

#include "core/Globals.h"

namespace {

bool IsLoop(int sno) { return sno == kWhile || sno == kFor; }

// ELSE before block p: p must stand on the level of an IF that has no ELSE
// yet, at the END of that IF (the forward scan), with nothing but the IF's
// own ELSE-IF sections between the IF and p on that level (the backward
// scan). Any other block on that level is a closed structure or a statement
// after the IF's END: p then lies outside the IF.
bool CanInsertElse(const QWEAVE* const* blocks, int count, int p) {
  const int level = blocks[p]->level;
  bool endFound = false;
  for (int j = p; j < count && !endFound; ++j) {
    const QWEAVE* b = blocks[j];
    if (b->level != level) continue;
    // The new ELSE would stand before another section of the same IF.
    if (b->sno == kElseIf || b->sno == kElse) return false;
    endFound = b->sno == kEnd;
  }
  if (!endFound) return false;
  for (int j = p; j >= 0; --j) {
    const QWEAVE* b = blocks[j];
    if (b->level != level) continue;
    if (b->sno == kElseIf) return true;
    if (b->sno == kElse) return false;
    if (b->sno == kIf) return j != p;
    if (j != p) return false;
  }
  return false;
}

// ELSE-IF before block p: before the END, the ELSE or another ELSE-IF of an
// IF on p's level, never after its ELSE.
bool CanInsertElseIf(const QWEAVE* const* blocks, int count, int p) {
  const int level = blocks[p]->level;
  bool sectionEnd = false;
  for (int j = p; j < count && !sectionEnd; ++j) {
    const QWEAVE* b = blocks[j];
    sectionEnd = b->level == level && (b->sno == kElseIf || b->sno == kElse || b->sno == kEnd);
  }
  if (!sectionEnd) return false;
  for (int j = p; j >= 0; --j) {
    const QWEAVE* b = blocks[j];
    if (b->level != level) continue;
    if (b->sno == kElseIf) return true;
    // An ELSE at p moves behind the new block, which is allowed; one further up means the place is
    // already past it.
    if (b->sno == kElse) return j == p;
    if (b->sno == kIf) return j != p;
    if (j != p) return false;
  }
  return false;
}

// CONTINUE or BREAK before block p: inside a WHILE or FOR. Never directly
// before a loop (even one nested in another loop), and the loop must enclose
// the place: a loop that was closed above p does not count.
bool CanInsertLoopJump(const QWEAVE* const* blocks, int count, int p, int k) {
  bool endFollows = false;
  for (int j = p; j < count && !endFollows; ++j) endFollows = blocks[j]->sno == kEnd;
  if (!endFollows || IsLoop(blocks[p]->sno)) return false;
  int inner = BlockLevel(blocks, p, k);
  for (int j = p - 1; j >= 0 && inner > 0; --j) {
    const QWEAVE* b = blocks[j];
    // Blocks at inner or deeper are neighbours or closed structures; a shallower one encloses the
    // place. With a WHILE on level 0 and an IF on 1 above a place on level 2, inner drops to 1 at
    // the IF, then the WHILE is found.
    if (b->level >= inner) continue;
    if (IsLoop(b->sno)) return true;
    inner = b->level;
  }
  return false;
}

// An open IF or loop on the stack of StructureIsValid; elseSeen matters for an IF only, to refuse
// any section after its ELSE.
struct Frame {
  int sno;
  bool elseSeen;
};

}  // namespace

bool CanAppend(int k) { return k != kEnd && k != kElseIf && k != kElse && k != kContinue && k != kBreak; }

bool CanInsert(const QWEAVE* const* blocks, int count, int p, int k) {
  if (p < 0 || p > count) return false;
  // Must come before the switch: the cases below read blocks[p] or blocks[0], which do not exist
  // here on an empty page.
  if (p == count) return CanAppend(k);
  switch (k) {
    case kElse: return CanInsertElse(blocks, count, p);
    case kElseIf: return CanInsertElseIf(blocks, count, p);
    case kContinue:
    case kBreak: return CanInsertLoopJump(blocks, count, p, k);
    case kSetup: return p == 0 && blocks[0]->sno != kSetup;
    default: return true;
  }
}

bool StructureIsValid(const QWEAVE* const* blocks, int count) {
  std::vector<Frame> open;
  // Counts open loops at any depth, so a BREAK inside an IF inside a WHILE passes although the IF
  // is on top of the stack.
  int loops = 0;
  for (int i = 0; i < count; ++i) {
    const int sno = blocks[i]->sno;
    switch (sno) {
      case kIf:
      case kWhile:
      case kFor:
        open.push_back({sno, false});
        if (IsLoop(sno)) ++loops;
        break;
      case kElseIf:
      case kElse:
        if (open.empty() || open.back().sno != kIf || open.back().elseSeen) return false;
        open.back().elseSeen = sno == kElse;
        break;
      case kEnd:
        if (open.empty()) return false;
        if (IsLoop(open.back().sno)) --loops;
        open.pop_back();
        break;
      case kContinue:
      case kBreak:
        if (loops == 0) return false;
        break;
      default: break;
    }
  }
  return open.empty();
}

PasteCheck CheckPaste(const QWEAVE* const* blocks, int count, int p, const QWEAVE* clip, int clipCount) {
  if (clipCount <= 0 || p < 0) return PasteCheck::Refused;
  if (p > count) p = count;
  if (!CanInsert(blocks, count, p, clip[0].sno)) return PasteCheck::Refused;
  if (!FitsOnPage(count, clipCount)) return PasteCheck::PageFull;
  // A page that is already invalid skips the trial, so only the checks above apply to it.
  if (!StructureIsValid(blocks, count)) return PasteCheck::Allowed;
  std::vector<const QWEAVE*> result(blocks, blocks + p);
  result.reserve(count + clipCount);
  for (int i = 0; i < clipCount; ++i) result.push_back(&clip[i]);
  result.insert(result.end(), blocks + p, blocks + count);
  return StructureIsValid(result.data(), static_cast<int>(result.size())) ? PasteCheck::Allowed : PasteCheck::Refused;
}

int RelayoutLevel(const QWEAVE* prev, int sno) {
  if (!prev) return 0;
  int level;
  // A section mark or END steps back one level from a body block, but not from an opener directly
  // before it: after an IF on level 0, END gets 0 with or without a body on level 1.
  if (sno == kEnd)
    level = OpensLevel(prev->sno) ? prev->level : prev->level - 1;
  else if (sno == kElseIf || sno == kElse)
    level = (prev->sno == kIf || prev->sno == kElseIf) ? prev->level : prev->level - 1;
  else
    level = prev->level + (OpensLevel(prev->sno) ? 1 : 0);
  return level < 0 ? 0 : level;
}

int CloseBlockGaps(QWEAVE** blocks, int p, int n) {
  if (p < 0) p = 0;
  int d = p;
  for (int s = p; s < n; ++s) {
    if (!blocks[s]) continue;
    // The block before d already has its new level, so the levels must be worked out front to
    // back.
    blocks[d] = blocks[s];
    blocks[d]->level = RelayoutLevel(d > 0 ? blocks[d - 1] : nullptr, blocks[d]->sno);
    ++d;
  }
  // Moved pointers may still stand in their old slots; clearing the tail leaves each block listed
  // once. Nothing is freed here.
  for (int j = d; j < n; ++j) blocks[j] = nullptr;
  return d;
}

void PresetEditBuf(TEditBuf& buf, int k) {
  buf.sno = k;
  buf.val1 = k == kSetup ? 111111 : 0;
  buf.val2 = k == kSetup ? 110000 : 0;
  buf.val3 = 0;
  buf.cmt.clear();
  switch (k) {
    case kIf:
    case kWhile: buf.cno = EndKindFor(k); break;
    case kFor: buf.cno = 5; break;
    case kLedGreenOff:
    case kLedGreenOn:
    case kLedRedOff:
    case kLedRedOn:
      buf.cno = k;
      buf.val1 = 1;
      break;
    case kElseIf: break;  // keeps what it holds; the condition chooser reads the block's own
    default:
      // A kind without an opener leaves the old cno in the buffer, so adding a kind to
      // InsertOpener changes this preset too.
      if (InsertOpener(k) != BlockOpener::None) buf.cno = k;
      break;
  }
}

BlockOpener InsertOpener(int k) {
  switch (k) {
    case kIf:
    case kElseIf:
    case kWhile: return BlockOpener::Condition;
    case kFor: return BlockOpener::Repeat;
    case kSubCall:
    case kReturn: return BlockOpener::SubProg;
    case kWait:
    case kTimer: return BlockOpener::Timer;
    case kVar: return BlockOpener::Var;
    case kCode: return BlockOpener::Code;
    case kPwm: return BlockOpener::Pwm;
    case kServo: return BlockOpener::Servo;
    case kOut: return BlockOpener::OutCn;
    case kLcd: return BlockOpener::Lcd;
    case kReceiver: return BlockOpener::Receiver;
    case kUss: return BlockOpener::Uss;
    default: break;
  }
  // Both ranges rely on the numbering of the kinds: one added between the bounds gets this opener
  // unless the switch catches it first.
  if (k >= kMotorStop && k <= kTurnBwdRight) return BlockOpener::Speed;
  if (k >= kLedGreenOff && k <= kLedRedOn) return BlockOpener::Led;
  return BlockOpener::None;
}

QWEAVE PastedRecord(const QWEAVE& clip, int curPage) {
  QWEAVE r;
  CopyBlockContent(r, clip);
  // A call to the page it is pasted on would make the page call itself. It becomes a code block
  // instead, and a comment "Turn" becomes "// Turn".
  if (r.sno == kSubCall && r.val1 == curPage) {
    r.sno = r.cno = kCode;
    r.cmt = QStringLiteral("// ") + clip.cmt;
  }
  return r;
}

bool ClipAppend(const QWEAVE* const* blocks, int first, int last) {
  if (first < 0 || last < first) return false;
  // Tested for the whole range before anything is copied, so a refused call leaves the clipboard
  // as it was. Blocks 2 to 4 need three free records.
  if (ClipCount + (last - first + 1) > kMaxBlocks) return false;
  for (int i = first; i <= last; ++i) {
    const QWEAVE* b = blocks[i];
    QWEAVE& r = ClipBlocks[ClipCount++];
    r = QWEAVE{};
    CopyBlockContent(r, *b);
  }
  return true;
}

void ClipClearRecords() {
  for (int i = 0; i < ClipCount; ++i) ClipBlocks[i] = QWEAVE{};
  ClipCount = 0;
  ClipCutPending = false;
}

EditMenuState EditMenuFor(int kind, int clipCount, int clipFirst) {
  EditMenuState s;
  s.paste = clipCount != 0;
  switch (kind) {
    case kEnd: s.cut = s.copy = s.del = false; break;
    case kIf:
    case kWhile: s.cnd = true; break;
    case kElseIf:
      s.cnd = true;
      // With records on the clipboard, an ELSE-IF can be cut or copied only if the first of them
      // is an ELSE-IF as well.
      if (clipCount != 0 && clipFirst != kElseIf) s.cut = s.copy = false;
      break;
    case kElse: s.cut = s.copy = false; break;
    default: break;
  }
  return s;
}
