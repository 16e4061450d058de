/*
 * Derives levels and structure extents from the order of the block kinds, with LevelAfter deciding
 * each step.
 */
#include "core/QWeave.h"

TEditBuf EditBuf;

int BlockLevel(const QWEAVE* const* blocks, int i, int sno) {
  if (i <= 0) return 0;
  const QWEAVE* prev = blocks[i - 1];
  return LevelAfter(prev->level, prev->sno, sno);
}

int BlockExtentEnd(const QWEAVE* const* blocks, int count, int start) {
  if (start < 0 || start >= count) return start;
  const QWEAVE* first = blocks[start];
  if (!OpensStructure(first->sno)) return start;
  // Inner ENDs lie deeper and are passed over: IF 0, WHILE 1, END 1, END 0 ends at index 3.
  for (int j = start + 1; j < count; ++j)
    if (blocks[j]->sno == kEnd && blocks[j]->level == first->level) return j;
  return count - 1;
}

void RecomputeLevels(QWEAVE* const* blocks, int count) {
  // Must run downwards: each level builds on the renewed one above.
  for (int i = 0; i < count; ++i) blocks[i]->level = BlockLevel(blocks, i, blocks[i]->sno);
}
