/*
 * Keeps a page's blocks as an ordered list of heap records that the page owns, and edits that
 * list. Inserting and pasting go through CreateBlock, which checks for room and gets the level
 * from the blocks already in place; Assign and the copy constructor take records over unchanged.
 * Copying, cutting and pasting share the global clipboard and its ClipCutPending flag.
 */
#include "core/PageDoc.h"

#include <algorithm>

#include "core/Globals.h"

TPageDoc::~TPageDoc() { Clear(); }

TPageDoc::TPageDoc(const TPageDoc& other) : Path(other.Path), Modified(other.Modified) {
  blocks_.reserve(other.blocks_.size());
  for (const QWEAVE* b : other.blocks_) blocks_.push_back(new QWEAVE(*b));
}

TPageDoc& TPageDoc::operator=(const TPageDoc& other) {
  // The copy is finished before it is moved in, so a failed allocation leaves this page's blocks
  // as they were.
  if (this != &other) *this = TPageDoc(other);
  return *this;
}

TPageDoc::TPageDoc(TPageDoc&& other) noexcept
    : Path(std::move(other.Path)), Modified(other.Modified), blocks_(std::move(other.blocks_)) {
  other.blocks_.clear();
}

TPageDoc& TPageDoc::operator=(TPageDoc&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  Path = std::move(other.Path);
  Modified = other.Modified;
  blocks_.swap(other.blocks_);
  return *this;
}

void TPageDoc::Clear() {
  for (QWEAVE* b : blocks_) delete b;
  blocks_.clear();
}

bool TPageDoc::Append(const QWEAVE& record) { return CreateBlockFrom(Count(), record) != nullptr; }

void TPageDoc::Assign(const std::vector<QWEAVE>& blocks) {
  Clear();
  // Records beyond kMaxBlocks are dropped without a report.
  const size_t n = std::min(blocks.size(), static_cast<size_t>(kMaxBlocks));
  blocks_.reserve(n);
  for (size_t i = 0; i < n; ++i) blocks_.push_back(new QWEAVE(blocks[i]));
}

QWEAVE* TPageDoc::CreateBlock(int index, int kind, int endKind) {
  if (index < 0 || index > Count() || !FitsOnPage(Count(), 1)) return nullptr;
  auto* block = new QWEAVE;
  block->sno = kind;
  block->level = BlockLevel(Data(), index, kind);
  if (kind == kEnd) block->cno = endKind;
  block->btnCount = HasCommandButton(kind) ? 2 : 1;
  blocks_.insert(blocks_.begin() + index, block);
  return block;
}

QWEAVE* TPageDoc::CreateBlockFrom(int index, const QWEAVE& record) {
  QWEAVE* block = CreateBlock(index, record.sno, record.cno);
  // Kinds without a command button keep only what CreateBlock set. The level is not taken from the
  // record either, as it depends on the new place.
  if (!block || !HasCommandButton(record.sno)) return block;
  block->cno = record.cno;
  block->val1 = record.val1;
  block->val2 = record.val2;
  block->val3 = record.val3;
  block->cmt = record.cmt;
  return block;
}

int TPageDoc::InsertBlock(int p, int kind) {
  const int added = InsertedBlockCount(kind);
  // Room is checked for the whole group first, so an opening block is not placed without its end.
  if (p < 0 || p > Count() || !FitsOnPage(Count(), added)) return 0;
  CreateBlock(p, kind);
  if (kind == kIf) CreateBlock(p + 1, kElse);
  if (const int endKind = EndKindFor(kind)) CreateBlock(p + added - 1, kEnd, endKind);
  return added;
}

void TPageDoc::RemoveBlock(int i) {
  if (i < 0 || i >= Count()) return;
  delete blocks_[static_cast<size_t>(i)];
  blocks_.erase(blocks_.begin() + i);
}

void TPageDoc::RelayoutFrom(int p) { CloseBlockGaps(blocks_.data(), p, Count()); }

int TPageDoc::DeleteBlock(int p) {
  if (p < 0 || p >= Count()) return 0;
  const int last = ExtentEnd(p);
  // Removed from the back, so the indexes still to be visited stay valid.
  for (int i = last; i >= p; --i) RemoveBlock(i);
  RelayoutFrom(p);
  return last - p + 1;
}

bool TPageDoc::ClipHasRoomFor(int p, bool adds) const {
  const int extent = ExtentEnd(p) - p + 1;
  return (adds ? ClipCount : 0) + extent <= kMaxBlocks;
}

bool TPageDoc::CopyBlocks(int p) {
  if (p < 0 || p >= Count()) return false;
  return ClipAppend(Data(), p, ExtentEnd(p));
}

bool TPageDoc::CutBlocks(int p) {
  // Copying comes first: when it fails, the page is left untouched.
  if (!CopyBlocks(p)) return false;
  DeleteBlock(p);
  ClipCutPending = true;
  return true;
}

PasteCheck TPageDoc::CheckPaste(int p) const { return ::CheckPaste(Data(), Count(), p, ClipBlocks, ClipCount); }

int TPageDoc::PasteBlocks(int p, int page) {
  return PasteRecords(p, page, std::vector<QWEAVE>(ClipBlocks, ClipBlocks + ClipCount));
}

int TPageDoc::PasteRecords(int p, int page, const std::vector<QWEAVE>& records) {
  // A position outside the page means its end.
  if (p < 0 || p > Count()) p = Count();
  int placed = 0;
  // A record that finds no room is not counted, so the placed ones stand without gaps.
  for (const QWEAVE& record : records)
    if (CreateBlockFrom(p + placed, PastedRecord(record, page))) ++placed;
  // A partial paste leaves the flag as it was, as some records found no place.
  if (placed == static_cast<int>(records.size())) ClipCutPending = false;  // the cut blocks stand on a page again
  return placed;
}
