#pragma once
// One page of a flow program as plain data: its blocks, the file it belongs
// to and whether it holds changes not saved yet, with the operations of the
// editor on its blocks (placing, deleting, cutting, copying and pasting by
// the rules of core/BlockRules). A page window shows a page's document; the
// build reads the sub-programs that the Main page calls into documents of
// their own, without any window.
//
// The document owns its records. A record keeps its address while it is on
// the page, whatever is inserted or removed around it, so that a block handed
// to its dialog can be followed by its address.
#include <QString>

#include <vector>

#include "core/BlockRules.h"
#include "core/QWeave.h"

class TPageDoc {
 public:
  TPageDoc() = default;
  ~TPageDoc();
  TPageDoc(const TPageDoc& other);
  TPageDoc& operator=(const TPageDoc& other);
  TPageDoc(TPageDoc&& other) noexcept;
  TPageDoc& operator=(TPageDoc&& other) noexcept;

  int Count() const { return static_cast<int>(blocks_.size()); }
  const QWEAVE& At(int i) const { return *blocks_[static_cast<size_t>(i)]; }
  // The records in order, index 0 the top block.
  const std::vector<QWEAVE*>& Blocks() const { return blocks_; }
  // The records as the rules and the generator read them.
  QWEAVE* const* Data() const { return blocks_.data(); }

  // Appends a block below the last one (see CreateBlockFrom); false, and
  // nothing appended, when the page is full.
  bool Append(const QWEAVE& record);
  // Takes blocks as they stand, levels included (at most a page's worth).
  void Assign(const std::vector<QWEAVE>& blocks);
  // Empties the page; path and modified flag stay.
  void Clear();

  // A new record of `kind` at `index` (0..Count()), the blocks from `index`
  // on moving one place down; its level follows from the block above it. An
  // END takes `endKind` (the structure it closes) as its command number,
  // every other kind starts with command number 0 and no values. Null, and
  // nothing changed, when the page is full or `index` is out of range.
  QWEAVE* CreateBlock(int index, int kind, int endKind = 0);
  // A new block at `index` holding what its kind keeps of `record`: an END
  // its command number, the kinds without a command button (ELSE, CONTINUE,
  // BREAK) nothing, every other kind its command number, values and comment.
  QWEAVE* CreateBlockFrom(int index, const QWEAVE& record);

  // Whether a block of `kind` may be placed before block p (p == Count()
  // appends).
  bool CanInsert(int p, int kind) const { return ::CanInsert(Data(), Count(), p, kind); }
  // Places a block of `kind` at p with the blocks a structure brings (an IF
  // its ELSE and END, WHILE and FOR their END); returns how many blocks were
  // added, 0 when they do not fit or p is out of range.
  int InsertBlock(int p, int kind);

  // Last index of the extent that starts at block p (see BlockExtentEnd).
  int ExtentEnd(int p) const { return BlockExtentEnd(Data(), Count(), p); }
  // Frees block i; the blocks below move up and keep their levels.
  void RemoveBlock(int i);
  // Levels of the blocks from p on after a removal (see RelayoutLevel).
  void RelayoutFrom(int p);
  // Removes the extent of block p and relays the blocks below; returns the
  // number of blocks removed.
  int DeleteBlock(int p);

  // Clipboard. Whether the extent of block p fits into the clipboard, after
  // the records it holds when `adds`.
  bool ClipHasRoomFor(int p, bool adds) const;
  // Appends the records of the extent of block p to the clipboard; false, and
  // nothing copied, when they do not fit.
  bool CopyBlocks(int p);
  // Copies the extent of block p to the clipboard and deletes it; the
  // clipboard then holds a pending cut (ClipCutPending).
  bool CutBlocks(int p);
  // Whether the clipboard may be pasted before block p (p >= Count() appends).
  PasteCheck CheckPaste(int p) const;
  // Places the clipboard's records before block p, as they become on page
  // `page` (see PastedRecord), without checking; returns how many were placed.
  // Once every record is placed, a pending cut stands on a page again.
  int PasteBlocks(int p, int page);
  // The same with `records` in place of the clipboard's (its calls numbered
  // for the program, see NumberPastedCalls).
  int PasteRecords(int p, int page, const std::vector<QWEAVE>& records);

  QString Path;           // the page's file
  bool Modified = false;  // changes not saved yet

 private:
  std::vector<QWEAVE*> blocks_;
};
