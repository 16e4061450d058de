#pragma once
// One page of a flow program as plain data: its blocks, the file it belongs
// to and whether it holds changes not saved yet. A page window shows a page;
// the build reads the sub-programs that the Main page calls into documents of
// their own, without any window.
#include <QString>

#include <vector>

// One block of a page, without controls.
struct TBlockRec {
  int sno = 0;
  int level = 0;
  int cno = 0;
  int val1 = 0;
  int val2 = 0;
  int val3 = 0;
  QString cmt;
};

class TPageDoc {
 public:
  int Count() const { return static_cast<int>(blocks_.size()); }
  const TBlockRec& At(int i) const { return blocks_[static_cast<size_t>(i)]; }
  const std::vector<TBlockRec>& Blocks() const { return blocks_; }

  // Appends a block below the last one on the level that follows from the
  // block before it (its own `level` is not read); false, and nothing
  // appended, when the page is full.
  bool Append(const TBlockRec& block);
  // Takes blocks as they stand, levels included (at most a page's worth).
  void Assign(std::vector<TBlockRec> blocks);
  // Empties the page; path and modified flag stay.
  void Clear() { blocks_.clear(); }

  QString Path;           // the page's file
  bool Modified = false;  // changes not saved yet

 private:
  std::vector<TBlockRec> blocks_;
};
