// The page document: blocks as plain records, with the levels that follow
// from their kinds.
#include <gtest/gtest.h>

#include "core/PageDoc.h"
#include "core/QWeave.h"

namespace {

TBlockRec Block(int sno, int cno = 0) {
  TBlockRec b;
  b.sno = sno;
  b.cno = cno;
  b.level = 99;  // never read by Append
  return b;
}

TEST(PageDocTest, AppendedBlocksTakeTheLevelOfTheirPlace) {
  struct Case {
    const char* name;
    std::vector<int> kinds;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"flat", {kWait, kMotorFwd, kVar}, {0, 0, 0}},
      {"if else end", {kIf, kWait, kElseIf, kWait, kElse, kWait, kEnd}, {0, 1, 0, 1, 0, 1, 0}},
      {"nested loops", {kFor, kWhile, kBreak, kEnd, kContinue, kEnd, kWait}, {0, 1, 2, 1, 1, 0, 0}},
      {"empty structure", {kWhile, kEnd}, {0, 0}},
      {"END at the top stays on level 0", {kEnd, kElse, kWait}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    TPageDoc doc;
    for (int k : c.kinds) ASSERT_TRUE(doc.Append(Block(k)));
    ASSERT_EQ(doc.Count(), static_cast<int>(c.levels.size())) << c.name;
    for (int i = 0; i < doc.Count(); ++i) EXPECT_EQ(doc.At(i).level, c.levels[i]) << c.name << " block " << i;
  }
}

TEST(PageDocTest, APageHoldsAtMostItsBlockLimit) {
  TPageDoc doc;
  for (int i = 0; i < kMaxBlocks; ++i) ASSERT_TRUE(doc.Append(Block(kWait, kWait)));
  EXPECT_FALSE(doc.Append(Block(kWait, kWait)));
  EXPECT_EQ(doc.Count(), kMaxBlocks);

  TPageDoc other;
  other.Assign(std::vector<TBlockRec>(kMaxBlocks + 5, Block(kWait, kWait)));
  EXPECT_EQ(other.Count(), kMaxBlocks);
  EXPECT_EQ(other.At(0).level, 99);  // taken as it stands
}

TEST(PageDocTest, ClearKeepsPathAndModifiedFlag) {
  TPageDoc doc;
  doc.Path = "Main.Qwf";
  doc.Modified = true;
  doc.Append(Block(kWait, kWait));
  doc.Clear();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.Path, "Main.Qwf");
  EXPECT_TRUE(doc.Modified);
}

}  // namespace
