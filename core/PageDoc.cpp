#include "core/PageDoc.h"

#include "core/QWeave.h"

bool TPageDoc::Append(const TBlockRec& block) {
  if (Count() >= kMaxBlocks) return false;
  const int level = blocks_.empty() ? 0 : LevelAfter(blocks_.back().level, blocks_.back().sno, block.sno);
  blocks_.push_back(block);
  blocks_.back().level = level;
  return true;
}

void TPageDoc::Assign(std::vector<TBlockRec> blocks) {
  if (blocks.size() > static_cast<size_t>(kMaxBlocks)) blocks.resize(kMaxBlocks);
  blocks_ = std::move(blocks);
}
