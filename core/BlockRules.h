#pragma once
// Rules of placing, removing and copying blocks on a page, over a plain array
// of block records (`blocks[0..count-1]`, index 0 the top block). The page
// window holds the controls and calls these.
#include "core/QWeave.h"

// Blocks that inserting kind k adds to a page: the IF brings its ELSE and END,
// WHILE and FOR their END.
constexpr int InsertedBlockCount(int k) { return k == kIf ? 3 : (k == kWhile || k == kFor) ? 2 : 1; }

// cno of the END that closes a structure of kind k (0 for other kinds).
constexpr int EndKindFor(int k) { return k == kIf ? kEndOfIf : k == kWhile ? kEndOfWhile : k == kFor ? kEndOfFor : 0; }

// Whether `added` more blocks still fit on a page that holds `count`.
constexpr bool FitsOnPage(int count, int added) { return count + added <= kMaxBlocks; }

// Whether a block of kind k may be inserted before block p (0 <= p < count).
// For p == count this is the rule of appending after the last block.
bool CanInsert(const QWEAVE* const* blocks, int count, int p, int k);

// Whether kind k may be appended below the last block: never the kinds that
// only make sense inside a structure (END, ELSE-IF, ELSE, CONTINUE, BREAK).
bool CanAppend(int k);

// Whether the kinds form well-nested structures: every IF, WHILE and FOR has
// its END, ELSE-IF and ELSE stand in an IF (ELSE last and once), CONTINUE and
// BREAK inside a WHILE or FOR.
bool StructureIsValid(const QWEAVE* const* blocks, int count);

// Outcome of a paste check.
enum class PasteCheck { Allowed, Refused, PageFull };

// Whether the clipboard's records may be pasted before block p (or appended
// when p >= count). A paste never takes a page beyond its block limit and
// never turns a well-nested page into a broken one.
PasteCheck CheckPaste(const QWEAVE* const* blocks, int count, int p, const QWEAVE* clip, int clipCount);

// Level of block `sno` after a removal, from its predecessor `prev` (null for
// the top block). Unlike BlockLevel an ELSE-IF or ELSE stays on the level of
// its predecessor only after an IF or ELSE-IF.
int RelayoutLevel(const QWEAVE* prev, int sno);

// Closes the null gaps among blocks[p..n-1] and sets the level of every block
// from p on; returns the number of blocks left.
int CloseBlockGaps(QWEAVE** blocks, int p, int n);

// Puts the values a new block of kind k starts with into `buf`, as it stands
// when the block's dialog opens (the END kind of a structure is passed on
// through `cno` while the structure's blocks are created; see InsertBlock).
void PresetEditBuf(TEditBuf& buf, int k);

// Which dialog a newly inserted block of kind k opens.
enum class BlockOpener {
  None, Condition, Repeat, SubProg, Speed, Timer, Var, Code, Led, Pwm, Servo, OutCn, Lcd, Receiver, Uss
};
BlockOpener InsertOpener(int k);

// The block a clipboard record becomes when pasted on page `curPage`: a call
// of that very page would call itself, so it becomes commented-out C code.
QWEAVE PastedRecord(const QWEAVE& clip, int curPage);

// Clipboard records. An extent is copied in order; a copy that would take the
// clipboard beyond its limit copies nothing and returns false.
bool ClipAppend(const QWEAVE* const* blocks, int first, int last);
void ClipClearRecords();

// Whether a new cut or copy adds to the clipboard rather than starting it
// afresh: only when the page's last clipboard operation was the same one. The
// marks of a page show what a paste brings, so copies collect only while the
// earlier ones stay marked (`copiesMarked`); once their marks are gone (the
// selection cancelled, a deletion refused, the page reloaded) the collection
// is over.
constexpr bool CutAddsToClip(bool cutChecked, bool copyChecked) { return cutChecked && !copyChecked; }
constexpr bool CopyAddsToClip(bool cutChecked, bool copyChecked, bool copiesMarked) {
  return copyChecked && !cutChecked && copiesMarked;
}

// Enabled items of a page's edit menu opened for block p.
struct EditMenuState {
  bool cnd = false, cut = true, copy = true, paste = false, del = true;
};
// `kind` is the kind of block p (0 past the last block); `clipFirst` the kind
// of the clipboard's first record when `clipCount` > 0.
EditMenuState EditMenuFor(int kind, int clipCount, int clipFirst);
