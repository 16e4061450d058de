// The page document: blocks as plain records, with the levels that follow
// from their kinds.
#include <gtest/gtest.h>

#include <QStringList>

#include <map>

#include "core/Globals.h"
#include "core/PageDoc.h"
#include "core/QWeave.h"

namespace {

// Presets the level to 99, far above what the nesting in these tests gives, so a level that was
// worked out can be told from one copied in.
QWEAVE Block(int sno, int cno = 0) {
  QWEAVE b;
  b.sno = sno;
  b.cno = cno;
  b.level = 99;  // never read by Append
  return b;
}

// Appending one block at a time means that a level can depend only on the blocks already placed.
// An IF sits on 0 and its WAIT on 1; ELIF, ELSE and END step back to 0 themselves, and the first
// two open level 1 again for what follows.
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
    // Stops the case on a wrong count, since the loop below indexes the expected levels by block
    // number.
    ASSERT_EQ(doc.Count(), static_cast<int>(c.levels.size())) << c.name;
    for (int i = 0; i < doc.Count(); ++i) EXPECT_EQ(doc.At(i).level, c.levels[i]) << c.name << " block " << i;
  }
}

TEST(PageDocTest, APageHoldsAtMostItsBlockLimit) {
  TPageDoc doc;
  // Append reports a refusal by its result and leaves the count alone, whereas Assign below drops
  // the surplus: given kMaxBlocks + 5 records, it keeps kMaxBlocks.
  for (int i = 0; i < kMaxBlocks; ++i) ASSERT_TRUE(doc.Append(Block(kWait, kWait)));
  EXPECT_FALSE(doc.Append(Block(kWait, kWait)));
  EXPECT_EQ(doc.Count(), kMaxBlocks);

  TPageDoc other;
  other.Assign(std::vector<QWEAVE>(kMaxBlocks + 5, Block(kWait, kWait)));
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

// --- Operations on blocks -----------------------------------------------------------

// A page written as tokens (IF ELIF ELSE WHILE FOR CONT BREAK END, s a wait
// block), built block by block as the editor builds it.
TPageDoc Doc(const QString& text) {
  // An unknown token makes at() throw, so a typing error in a table fails the test instead of
  // building another page.
  static const std::map<QString, int> token = {{"IF", kIf},     {"ELIF", kElseIf},    {"ELSE", kElse},
                                               {"WHILE", kWhile}, {"FOR", kFor},      {"CONT", kContinue},
                                               {"BREAK", kBreak}, {"END", kEnd},      {"s", kWait},
                                               {"CALL", kSubCall}};
  TPageDoc doc;
  for (const QString& t : text.split(' ', Qt::SkipEmptyParts)) {
    // An END gets kEndOfIf whatever it closes. In the shapes below a loaded END therefore reads
    // END2 even after a WHILE, while one brought by InsertBlock reads END3 or END4.
    QWEAVE b = Block(token.at(t), token.at(t) == kEnd ? kEndOfIf : token.at(t));
    b.cmt = t;
    doc.Append(b);
  }
  return doc;
}

// "kind/level" of every block, the END with its command number.
QString Shape(const TPageDoc& doc) {
  QStringList parts;
  for (int i = 0; i < doc.Count(); ++i) {
    const QWEAVE& b = doc.At(i);
    parts << (b.sno == kEnd ? QStringLiteral("END%1/%2").arg(b.cno).arg(b.level)
                            : QStringLiteral("%1/%2").arg(b.sno).arg(b.level));
  }
  return parts.join(' ');
}

// InsertBlock returns the number of blocks it placed, 0 when the position is refused. Inserting
// FOR at 1 in "WHILE s END" puts an empty FOR and END pair on level 1 before the wait block, which
// it does not enclose.
TEST(PageDocOps, InsertingAKindBringsItsPairedBlocksOnTheirLevels) {
  struct Case {
    const char* page;
    int p;
    int kind;
    int added;
    const char* shape;
  };
  const Case cases[] = {
      {"", 0, kIf, 3, "1/0 3/0 END2/0"},
      {"", 0, kWhile, 2, "4/0 END3/0"},
      {"", 0, kFor, 2, "5/0 END4/0"},
      {"s s", 1, kWait, 1, "29/0 29/0 29/0"},
      {"WHILE s END", 1, kFor, 2, "4/0 5/1 END4/1 29/1 END2/0"},
      {"IF s ELSE s END", 4, kWait, 1, "1/0 29/1 3/0 29/1 29/1 END2/0"},
      {"s", 1, kIf, 3, "29/0 1/0 3/0 END2/0"},  // appended
      {"s", 2, kWait, 0, "29/0"},               // beyond the last block
      {"s", -1, kWait, 0, "29/0"},
  };
  for (const Case& c : cases) {
    TPageDoc doc = Doc(c.page);
    EXPECT_EQ(doc.InsertBlock(c.p, c.kind), c.added) << c.page << " + " << c.kind;
    EXPECT_EQ(Shape(doc), c.shape) << c.page << " + " << c.kind;
  }
}

TEST(PageDocOps, NothingIsPlacedBeyondThePageLimit) {
  TPageDoc doc;
  for (int i = 0; i < kMaxBlocks - 2; ++i) doc.InsertBlock(doc.Count(), kWait);
  // A structure goes in whole or not at all. Had the refused IF left a block behind, the WHILE and
  // its END would no longer fit into the two free places.
  EXPECT_EQ(doc.InsertBlock(0, kIf), 0);  // three blocks do not fit
  EXPECT_EQ(doc.InsertBlock(0, kWhile), 2);
  EXPECT_EQ(doc.CreateBlock(0, kWait), nullptr);
  EXPECT_EQ(doc.Count(), kMaxBlocks);
}

TEST(PageDocOps, NewBlocksStartEmptyAndLoadedOnesKeepWhatTheirKindHas) {
  TPageDoc doc;
  const QWEAVE* end = doc.CreateBlock(0, kEnd, kEndOfFor);
  EXPECT_EQ(end->cno, kEndOfFor);
  EXPECT_EQ(end->btnCount, 1);
  // Created at 0 as well, so it pushes the END down and is the block that At(0) reads next.
  EXPECT_EQ(doc.CreateBlock(0, kWait, kEndOfFor)->cno, 0);  // only an END takes the kind
  EXPECT_EQ(doc.At(0).btnCount, 2);

  // One record is used for both kinds, so only its sno decides what is kept: an ELSE drops number,
  // value and text, a wait block keeps all three.
  QWEAVE record = Block(kElse, 7);
  record.val1 = 5;
  record.cmt = "kept?";
  const QWEAVE* els = doc.CreateBlockFrom(0, record);
  EXPECT_EQ(els->cno, 0);
  EXPECT_EQ(els->val1, 0);
  EXPECT_TRUE(els->cmt.isEmpty());
  record.sno = kWait;
  const QWEAVE* wait = doc.CreateBlockFrom(0, record);
  EXPECT_EQ(wait->cno, 7);
  EXPECT_EQ(wait->val1, 5);
  EXPECT_EQ(wait->cmt, "kept?");
}

// The extent of a structure's first block runs to its matching END: deleting block 0 of "WHILE IF
// s END s END s" removes six blocks, passing over the inner END. A position equal to the count
// removes nothing.
TEST(PageDocOps, DeletingRemovesTheExtentAndRelaysTheBlocksBelow) {
  struct Case {
    const char* page;
    int p;
    int removed;
    const char* shape;
  };
  const Case cases[] = {
      {"WHILE IF s END s END s", 0, 6, "29/0"},
      {"IF s ELSE s END", 2, 1, "1/0 29/1 29/1 END2/0"},  // the ELSE alone
      {"s FOR s", 1, 2, "29/0"},                          // no END: up to the last block
      {"s s", 2, 0, "29/0 29/0"},
  };
  for (const Case& c : cases) {
    TPageDoc doc = Doc(c.page);
    EXPECT_EQ(doc.DeleteBlock(c.p), c.removed) << c.page;
    EXPECT_EQ(Shape(doc), c.shape) << c.page;
  }
}

TEST(PageDocOps, RecordsKeepTheirAddressWhileBlocksComeAndGo) {
  TPageDoc doc = Doc("s s s");
  const QWEAVE* second = doc.Blocks()[1];
  doc.InsertBlock(0, kIf);
  doc.DeleteBlock(3);
  // The IF brings three blocks, moving the second record from 1 to 4; deleting the single wait
  // block at 3 moves it to 3.
  EXPECT_EQ(doc.Blocks()[3], second);

  TPageDoc copy(doc);  // a copy owns records of its own
  EXPECT_NE(copy.Blocks()[3], second);
  EXPECT_EQ(Shape(copy), Shape(doc));
}

// The clipboard is global and outlives a document, so it is emptied on both sides of a test.
class PageDocClip : public ::testing::Test {
 protected:
  void SetUp() override { ClipClearRecords(); }
  void TearDown() override { ClipClearRecords(); }
};

TEST_F(PageDocClip, CutAndCopyTakeTheExtentIntoTheClipboard) {
  TPageDoc doc = Doc("s WHILE s END s");
  EXPECT_TRUE(doc.CopyBlocks(1));
  EXPECT_EQ(ClipCount, 3);
  EXPECT_EQ(doc.Count(), 5);
  // Cutting adds to what the clipboard holds: the wait block becomes record 3, after the WHILE,
  // wait and END copied before.
  EXPECT_TRUE(doc.CutBlocks(0));
  EXPECT_EQ(ClipCount, 4);
  EXPECT_EQ(ClipBlocks[3].sno, kWait);
  EXPECT_EQ(Shape(doc), "4/0 29/1 END2/0 29/0");
  EXPECT_FALSE(doc.CutBlocks(4));  // no block there
  EXPECT_EQ(ClipCount, 4);

  // Only the count is raised, to leave two places free. Block 0 has an extent of three, which
  // fails when the held records count (true) and fits when they do not (false).
  ClipCount = kMaxBlocks - 2;
  EXPECT_FALSE(doc.ClipHasRoomFor(0, true));
  EXPECT_TRUE(doc.ClipHasRoomFor(0, false));
  EXPECT_FALSE(doc.CutBlocks(0));  // three records do not fit after those held
  EXPECT_EQ(doc.Count(), 4);
  // Puts back the count of the records really held, before TearDown clears them.
  ClipCount = 4;
}

TEST_F(PageDocClip, PastedRecordsFollowTheirKinds) {
  TPageDoc source = Doc("CALL IF s ELSE END");
  source.Blocks()[0]->val1 = 2;  // a call of Sub-2
  source.Blocks()[3]->cmt = "an ELSE keeps nothing";
  ASSERT_TRUE(source.CopyBlocks(0));
  ASSERT_TRUE(source.CopyBlocks(1));

  TPageDoc sub2 = Doc("s s");
  ASSERT_EQ(sub2.CheckPaste(1), PasteCheck::Allowed);
  // The second argument is the number of the page pasted into. With 2, the call of Sub-2 would
  // call its own page and turns into a code block holding a comment; pasted into page 0 below, it
  // stays a call.
  EXPECT_EQ(sub2.PasteBlocks(1, 2), 5);
  EXPECT_EQ(Shape(sub2), "29/0 33/0 1/0 29/1 3/0 END2/0 29/0");
  EXPECT_EQ(sub2.At(1).cno, kCode);
  EXPECT_EQ(sub2.At(1).cmt, "// CALL");  // a call of the page itself
  EXPECT_EQ(sub2.At(2).cmt, "IF");
  EXPECT_TRUE(sub2.At(5).cmt.isEmpty());  // an END keeps its kind only
  EXPECT_EQ(sub2.At(4).cno, 0);
  EXPECT_TRUE(sub2.At(4).cmt.isEmpty());

  TPageDoc main = Doc("s");
  EXPECT_EQ(main.PasteBlocks(7, 0), 5);  // past the end: appended
  EXPECT_EQ(main.At(1).sno, kSubCall);
  EXPECT_EQ(main.At(1).cmt, "CALL");
}

TEST_F(PageDocClip, PasteChecksTheFirstRecordAndThePageLimit) {
  TPageDoc source = Doc("IF s ELSE s END");
  ASSERT_TRUE(source.CopyBlocks(2));  // an ELSE
  // An ELSE needs a structure around it: position 1 of "s s" has none, while position 2 of "IF s
  // END" lies inside the IF.
  EXPECT_EQ(Doc("s s").CheckPaste(1), PasteCheck::Refused);
  EXPECT_EQ(Doc("IF s END").CheckPaste(2), PasteCheck::Allowed);
  EXPECT_EQ(Doc("s").CheckPaste(1), PasteCheck::Refused);  // appended outside a structure

  // A plain wait block replaces the ELSE, so the page limit is the one reason left to turn the
  // paste down.
  ClipClearRecords();
  ASSERT_TRUE(source.CopyBlocks(1));
  TPageDoc full;
  for (int i = 0; i < kMaxBlocks; ++i) full.InsertBlock(0, kWait);
  EXPECT_EQ(full.CheckPaste(0), PasteCheck::PageFull);
}

}  // namespace
