// Insertion, removal and clipboard rules over plain block arrays.
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BlockRules.h"
#include "core/Globals.h"

namespace {

// A page written as tokens: IF ELIF ELSE WHILE FOR CONT BREAK END, and s for
// a statement (a wait block). Levels are those the page gets block by block.
const std::map<QString, int> kToken = {
    {"IF", kIf},     {"ELIF", kElseIf},  {"ELSE", kElse}, {"WHILE", kWhile}, {"FOR", kFor},
    {"CONT", kContinue}, {"BREAK", kBreak}, {"END", kEnd},  {"s", kWait},      {"CALL", kSubCall},
};

// Exercises the block-editing rules on pages held in memory, with no window involved. A page is
// written as tokens or as a list of kinds, turned into records with computed levels, and passed to
// the rule functions as an array of pointers. Tables of hand-picked cases fix single answers,
// while a generator of small well-nested pages compares the insertion rules with a plain reference
// scan and with the validity of the resulting page. Clipboard tests work on the global clip
// records and their count, so a fixture clears these around each test.
QWEAVE Rec(int sno, int level = 0) {
  QWEAVE r;
  r.sno = sno;
  r.level = level;
  return r;
}

// Owns the records by value and keeps a parallel array of pointers into them, which is the form
// the rules take. Whatever changes the size of records can move them, so Link has to run before
// ptrs is used again; editing a field of a record in place needs no relinking.
struct Page {
  std::vector<QWEAVE> records;
  std::vector<QWEAVE*> ptrs;

  Page() = default;
  // Fills records completely before linking, since push_back may reallocate, and computes levels
  // last because RecomputeLevels works through the pointers. "IF s ELSE s END" gets levels 0 1 0 1
  // 0. A token missing from kToken makes at() throw, so a typing error in a case cannot pass as
  // some other kind.
  explicit Page(const QString& text) {
    for (const QString& t : text.split(' ', Qt::SkipEmptyParts)) records.push_back(Rec(kToken.at(t)));
    Link();
    RecomputeLevels(ptrs.data(), count());
  }
  explicit Page(const std::vector<int>& kinds) {
    for (int k : kinds) records.push_back(Rec(k));
    Link();
    RecomputeLevels(ptrs.data(), count());
  }
  // A memberwise copy would leave ptrs aimed at the source's records. Relinking makes the copy
  // independent, which inserted() relies on when it edits a copy, and AllValidPages when its
  // growing vector copies pages to new storage.
  Page(const Page& o) : records(o.records) { Link(); }
  void Link() {
    ptrs.clear();
    for (auto& r : records) ptrs.push_back(&r);
  }
  int count() const { return static_cast<int>(records.size()); }
  QWEAVE* const* data() const { return ptrs.data(); }
  bool valid() const { return StructureIsValid(ptrs.data(), count()); }
  bool canInsert(int p, int k) const { return CanInsert(ptrs.data(), count(), p, k); }

  // The page after inserting kind k (with its paired blocks) before p, the
  // new blocks levelled as the page window levels them.
  Page inserted(int p, int k) const {
    // Works on a copy, so one page can be tried at many positions and with many kinds.
    Page r(*this);
    std::vector<int> kinds = {k};
    // The order of this list is the order on the page: inserting an IF before position 1 of "s s"
    // gives "s IF ELSE END s". A loop gets its END alone, and a plain statement gets nothing.
    if (k == kIf) kinds.push_back(kElse);
    if (EndKindFor(k)) kinds.push_back(kEnd);
    for (size_t i = 0; i < kinds.size(); ++i) {
      // Blocks go in one at a time, because each level is worked out from the blocks already
      // placed before it. Link must come between the insert and BlockLevel, as the insert may have
      // moved the records. Blocks behind the new ones keep their old levels; a later test checks
      // that this is enough.
      r.records.insert(r.records.begin() + p + i, Rec(kinds[i]));
      r.Link();
      r.records[p + i].level = BlockLevel(r.ptrs.data(), p + static_cast<int>(i), kinds[i]);
    }
    return r;
  }
  // Searches the token map by value, since it is keyed by name. A kind without a token is left out
  // of the text, and each name is followed by a space, so messages can append to it directly.
  std::string text() const {
    std::string t;
    for (auto& b : records)
      for (auto& [name, k] : kToken)
        if (k == b.sno) t += name.toStdString() + " ";
    return t;
  }
  std::vector<int> levels() const {
    std::vector<int> l;
    for (auto& b : records) l.push_back(b.level);
    return l;
  }
};

// ---------------------------------------------------------------- insertion

struct InsertCase {
  const char* page;
  // Index of the block the new one is put before; it would take this index itself.
  int p;
  int kind;
  bool allowed;
  const char* why;
};

TEST(CanInsert, PagesAndPositions) {
  const InsertCase cases[] = {
      // ELSE
      {"IF s END", 2, kElse, true, "before the END of an IF without ELSE"},
      {"IF END", 1, kElse, true, "empty IF"},
      {"IF s END", 0, kElse, false, "before the IF itself"},
      {"IF s END", 1, kElse, false, "inside the IF's first section"},
      {"IF s ELSE s END", 4, kElse, false, "the IF has an ELSE"},
      {"IF s ELSE s END", 2, kElse, false, "before the ELSE"},
      {"IF s ELSE s END", 1, kElse, false, "inside an IF that has an ELSE"},
      {"IF s ELIF s END", 4, kElse, true, "after an ELSE-IF section"},
      {"IF s ELIF s END", 2, kElse, false, "before the ELSE-IF"},
      {"s s", 1, kElse, false, "no IF"},
      {"WHILE s END", 2, kElse, false, "END of a WHILE"},
      {"IF s END WHILE s END", 5, kElse, false, "END of a WHILE after a finished IF"},
      {"IF s END WHILE s END", 3, kElse, false, "before a WHILE after a finished IF"},
      {"IF s END s", 3, kElse, false, "statement after a finished IF"},
      {"IF IF s END s END", 3, kElse, true, "END of the inner IF"},
      {"IF IF s END s END", 5, kElse, true, "END of the outer IF, past the inner one"},
      {"IF WHILE s END END", 4, kElse, true, "END of an IF holding a loop"},
      {"IF s END IF s END", 5, kElse, true, "second IF of two"},
      {"WHILE IF s END s END", 5, kElse, false, "loop END after a finished inner IF"},
      {"IF IF ELIF END WHILE END END", 4, kElse, false, "past a closed inner IF into the outer one"},
      // ELSE-IF
      {"IF s ELSE s END", 2, kElseIf, true, "directly before the ELSE"},
      {"IF s ELSE s END", 4, kElseIf, false, "after the ELSE"},
      {"IF s END", 2, kElseIf, true, "before the END"},
      {"IF s ELIF s END", 2, kElseIf, true, "before another ELSE-IF"},
      {"IF s END", 0, kElseIf, false, "before the IF"},
      {"IF s s END", 2, kElseIf, false, "inside a section"},
      {"IF s END WHILE s END", 5, kElseIf, false, "END of a WHILE after a finished IF"},
      {"IF s END FOR s END", 3, kElseIf, false, "before a FOR after a finished IF"},
      {"IF s ELSE s END IF s END", 7, kElseIf, true, "second IF, first has an ELSE"},
      // BREAK / CONTINUE
      {"WHILE s END", 1, kBreak, true, "first block inside a WHILE"},
      {"WHILE END", 1, kBreak, true, "empty WHILE"},
      {"FOR s END", 2, kContinue, true, "before the END of a FOR"},
      {"WHILE s END", 0, kBreak, false, "before the WHILE itself"},
      {"FOR WHILE s END END", 1, kBreak, false, "before an inner loop, inside an outer one"},
      {"s s", 1, kBreak, false, "no loop, no END"},
      {"WHILE s END s", 3, kBreak, false, "after the loop, no END follows"},
      {"WHILE s END IF s END", 4, kBreak, false, "inside an IF after a finished WHILE"},
      {"WHILE s END IF s END", 5, kContinue, false, "at the END of that IF"},
      {"WHILE IF s END END", 2, kBreak, true, "inside an IF inside a WHILE"},
      {"WHILE IF s ELSE s END END", 4, kBreak, true, "ELSE section inside a WHILE"},
      {"FOR s END WHILE s END", 4, kBreak, true, "second loop of two"},
      // set-up and ordinary kinds
      {"s", 0, kSetup, true, "set-up at the top"},
      {"s s", 1, kSetup, false, "set-up below the top"},
      {"IF s END", 0, kWhile, true, "statement anywhere"},
      {"IF s ELSE s END", 2, kIf, true, "structure before an ELSE"},
      {"WHILE s END", 2, kWait, true, "statement before an END"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
  // carries the page, position, kind and reason to find the row.
  for (const auto& c : cases) {
    Page page(c.page);
    EXPECT_EQ(page.canInsert(c.p, c.kind), c.allowed) << c.page << " @" << c.p << " kind " << c.kind << ": " << c.why;
  }
}

TEST(CanInsert, AppendRefusesTheKindsThatBelongInsideAStructure) {
  Page page("WHILE s END");
  // Position 3 equals the block count, so there is no block to stand before. BREAK is refused
  // although a loop ends right there, because the new block would lie after its END.
  for (int k : {kEnd, kElseIf, kElse, kContinue, kBreak}) EXPECT_FALSE(page.canInsert(3, k)) << k;
  for (int k : {kIf, kWhile, kFor, kWait, kMotorFwd, kSubCall, kLcd}) EXPECT_TRUE(page.canInsert(3, k)) << k;
}

// The scans as literally described: the behaviour before the insertion rules
// were made to refuse places outside the structure the scan started from.
bool LiteralScans(const Page& page, int p, int k) {
  // Position p has to name an existing block, since its level is read at once; callers therefore
  // leave out the append position.
  auto b = [&](int j) { return page.records[j]; };
  const int n = page.count();
  const int level = b(p).level;
  // Looks for a matching structure in both directions, considering only blocks on the level of the
  // block at p. Equal level does not prove the same structure: in "IF IF ELIF END WHILE END END"
  // at 4, the forward scan stops at the END of the WHILE and the backward scan passes a closed
  // IF's END to reach its ELIF, so the answer is true.
  if (k == kElse || k == kElseIf) {
    bool found = false;
    for (int j = p; j < n && !found; ++j) {
      if (b(j).level != level) continue;
      // An ELSE must be the last section, so meeting another section ahead before the END rules it
      // out. An ELSE-IF may stand before either kind of section, which is why the next line
      // accepts those as a stop.
      if (k == kElse && (b(j).sno == kElseIf || b(j).sno == kElse)) return false;
      found = b(j).sno == kEnd || (k == kElseIf && (b(j).sno == kElseIf || b(j).sno == kElse));
    }
    if (!found) return false;
    for (int j = p; j >= 0; --j) {
      if (b(j).level != level) continue;
      if (b(j).sno == kElseIf) return true;
      // With an ELSE at or behind the place, the one position left is an ELSE-IF directly before
      // that ELSE, where j still equals p.
      if (b(j).sno == kElse) return k == kElseIf && j == p;
      // When the IF is the block at p itself, the new section would land in front of it and so
      // outside.
      if (b(j).sno == kIf) return j != p;
    }
    return false;
  }
  bool end = false;
  // For BREAK and CONTINUE levels are ignored: some END from p onwards and some loop before p are
  // enough. In "WHILE s END IF s END" at 4, the END at 5 and the finished WHILE at 0 give true,
  // although the place is not in a loop.
  for (int j = p; j < n; ++j) end = end || b(j).sno == kEnd;
  if (!end) return false;
  for (int j = p; j >= 0; --j)
    if (b(j).sno == kWhile || b(j).sno == kFor) return j != p;
  return false;
}

// Every well-nested page of up to seven blocks, grown by the grammar of
// structures: only tokens that may follow are added, and open structures
// always leave room for their END.
std::vector<Page> AllValidPages() {
  // Large enough for an inner structure closed inside an outer one and followed by another, and
  // small enough to try each position of each page.
  constexpr size_t kLength = 7;
  struct Open {
    int sno;
    bool elseSeen;
  };
  std::vector<Page> pages;
  std::vector<int> kinds;
  std::vector<Open> open;
  // A depth-first search with kinds as the page so far and open as the stack of unclosed
  // structures. Both are shared by all recursion depths, so each branch must undo its change
  // before the next one starts. std::function gives the lambda a name it can call itself by.
  std::function<void()> grow = [&] {
    // A page is recorded whenever nothing is open, the empty page first, and then grown further. A
    // branch that runs out of room with a structure still open adds nothing.
    if (open.empty()) pages.emplace_back(kinds);
    const size_t room = kLength - kinds.size();
    if (room == 0) return;
    int loops = 0;
    for (const Open& o : open) loops += o.sno != kIf;
    auto push = [&](int k) {
      kinds.push_back(k);
      grow();
      kinds.pop_back();
    };
    // One place beyond the ENDs still owed is required: with two structures open and three places
    // left, a statement fits and both ENDs still follow, but with two places left only END may be
    // tried.
    if (room > open.size()) {
      for (int k : {kWait, kBreak}) {
        if (k == kBreak && loops == 0) continue;
        push(k);
      }
      for (int k : {kIf, kWhile, kFor}) {
        open.push_back({k, false});
        push(k);
        open.pop_back();
      }
      // Sections belong to the innermost open structure. The elseSeen mark is set just for the
      // recursion below the ELSE, so no second ELSE or later ELSE-IF follows there, and is cleared
      // again for the sibling branches.
      if (!open.empty() && open.back().sno == kIf && !open.back().elseSeen) {
        push(kElseIf);
        open.back().elseSeen = true;
        push(kElse);
        open.back().elseSeen = false;
      }
    }
    if (!open.empty()) {
      // Copied before the pop, because the entry has to return to the stack once the pages that
      // follow this END are done.
      const Open top = open.back();
      open.pop_back();
      push(kEnd);
      open.push_back(top);
    }
  };
  grow();
  return pages;
}

TEST(CanInsert, OnWellNestedPagesAcceptsExactlyTheLiteralAnswersThatStayWellNested) {
  const auto pages = AllValidPages();
  // Guards against a generator that yields little or nothing, which would let the loops below pass
  // without checking much.
  ASSERT_GT(pages.size(), 1000u);
  int refusedNow = 0;
  for (const Page& page : pages) {
    for (int p = 0; p < page.count(); ++p) {
      for (int k : {kElse, kElseIf, kBreak, kContinue}) {
        // An ELSE or ELSE-IF also stays on the level of the block it is put
        // before: it never ends up in an IF other than the one the place is in.
        const Page after = page.inserted(p, k);
        const bool literal = LiteralScans(page, p, k);
        // Validity alone is too weak for sections. Putting ELSE before the WHILE of "IF IF ELIF
        // END WHILE END END" nests well, but the ELSE then belongs to the outer IF at level 0, not
        // to level 1 where the WHILE stood.
        const bool inPlace = k == kBreak || k == kContinue || after.records[p].level == page.records[p].level;
        const bool valid = after.valid() && inPlace;
        // Both conditions are needed. BREAK before the WHILE in "FOR WHILE s END END" would nest
        // well inside the FOR, yet it stays refused because the backward scan meets the WHILE at p
        // itself.
        ASSERT_EQ(page.canInsert(p, k), literal && valid) << page.text() << "kind " << k << " @" << p;
        refusedNow += literal && !valid;
      }
      for (int k : {kIf, kWhile, kFor, kWait}) {
        ASSERT_TRUE(page.canInsert(p, k));
        ASSERT_TRUE(page.inserted(p, k).valid());
      }
    }
  }
  // Shows that the generated pages include places where the plain scans say yes and the rules say
  // no; without any, the comparison above could not tell the two apart.
  EXPECT_GT(refusedNow, 0);
}

TEST(StructureIsValid, Nesting) {
  EXPECT_TRUE(Page("").valid());
  EXPECT_TRUE(Page("IF s ELIF s ELIF ELSE s END").valid());
  EXPECT_TRUE(Page("FOR IF BREAK ELSE CONT END END").valid());
  EXPECT_FALSE(Page("IF s ELSE ELIF END").valid());
  EXPECT_FALSE(Page("IF ELSE ELSE END").valid());
  EXPECT_FALSE(Page("WHILE ELSE END").valid());
  EXPECT_FALSE(Page("WHILE END BREAK").valid());
  EXPECT_FALSE(Page("IF s").valid());
  EXPECT_FALSE(Page("s END").valid());
}

TEST(CanInsert, AcceptedInsertionsKeepEveryLevelConsistent) {
  for (const Page& page : AllValidPages()) {
    // Runs up to and including the block count, as appending is a legal insertion too.
    for (int p = 0; p <= page.count(); ++p) {
      for (int k : {kIf, kElseIf, kElse, kWhile, kFor, kBreak, kWait}) {
        if (!page.canInsert(p, k)) continue;
        Page after = page.inserted(p, k);
        // Recomputed on a second copy so the levels given during insertion stay available for
        // comparison. Equality means an accepted insertion needs no relevelling of the blocks
        // behind it.
        Page relevelled(after);
        RecomputeLevels(relevelled.ptrs.data(), relevelled.count());
        ASSERT_EQ(after.levels(), relevelled.levels()) << "kind " << k << " @" << p;
      }
    }
  }
}

TEST(Insertion, BlockCountsAndPageLimit) {
  EXPECT_EQ(InsertedBlockCount(kIf), 3);
  EXPECT_EQ(InsertedBlockCount(kWhile), 2);
  EXPECT_EQ(InsertedBlockCount(kFor), 2);
  EXPECT_EQ(InsertedBlockCount(kWait), 1);
  // A page may hold exactly 1000 blocks: 999 + 1 and 997 + 3 fit, while 998 + 3 makes 1001 and is
  // refused. The paired blocks count, so a FOR needs two free places.
  EXPECT_TRUE(FitsOnPage(999, InsertedBlockCount(kWait)));
  EXPECT_FALSE(FitsOnPage(998, InsertedBlockCount(kIf)));
  EXPECT_TRUE(FitsOnPage(997, InsertedBlockCount(kIf)));
  EXPECT_FALSE(FitsOnPage(999, InsertedBlockCount(kFor)));
  EXPECT_FALSE(FitsOnPage(1000, 1));
}

TEST(Insertion, EditBufStartsWithTheKindsDefaults) {
  struct Case {
    int k, cno, val1, val2;
    BlockOpener opener;
  };
  const Case cases[] = {
      {kIf, kEndOfIf, 0, 0, BlockOpener::Condition},
      {kWhile, kEndOfWhile, 0, 0, BlockOpener::Condition},
      {kFor, 5, 0, 0, BlockOpener::Repeat},
      {kElseIf, -7, 0, 0, BlockOpener::Condition},  // cno left as it was
      {kElse, -7, 0, 0, BlockOpener::None},
      {kBreak, -7, 0, 0, BlockOpener::None},
      {kSubCall, 9, 0, 0, BlockOpener::SubProg},
      {kReturn, 10, 0, 0, BlockOpener::SubProg},
      {kMotorFwd, 21, 0, 0, BlockOpener::Speed},
      {kTurnBwdRight, 28, 0, 0, BlockOpener::Speed},
      {kWait, 29, 0, 0, BlockOpener::Timer},
      {kTimer, 30, 0, 0, BlockOpener::Timer},
      {kVar, 31, 0, 0, BlockOpener::Var},
      {kCode, 33, 0, 0, BlockOpener::Code},
      {kLedGreenOff, 34, 1, 0, BlockOpener::Led},
      {kLedRedOn, 37, 1, 0, BlockOpener::Led},
      {kPwm, 38, 0, 0, BlockOpener::Pwm},
      {kServo, 39, 0, 0, BlockOpener::Servo},
      {kOut, 40, 0, 0, BlockOpener::OutCn},
      {kLcd, 41, 0, 0, BlockOpener::Lcd},
      {kReceiver, 43, 0, 0, BlockOpener::Receiver},
      {kUss, 44, 0, 0, BlockOpener::Uss},
      {kSetup, -7, 111111, 110000, BlockOpener::None},
  };
  for (const auto& c : cases) {
    // Starts with leftovers in each field, so a field the preset forgets to reset shows up. The -7
    // in cno serves as a marker: rows expecting -7 are kinds for which the preset must leave cno
    // untouched.
    TEditBuf buf{.sno = 99, .cno = -7, .val1 = 5, .val2 = 6, .val3 = 7, .cmt = "old"};
    PresetEditBuf(buf, c.k);
    EXPECT_EQ(buf.sno, c.k);
    EXPECT_EQ(buf.cno, c.cno) << c.k;
    EXPECT_EQ(buf.val1, c.val1) << c.k;
    EXPECT_EQ(buf.val2, c.val2) << c.k;
    EXPECT_EQ(buf.val3, 0);
    EXPECT_TRUE(buf.cmt.isEmpty());
    EXPECT_EQ(InsertOpener(c.k), c.opener) << c.k;
  }
}

// ---------------------------------------------------------------- removal

struct GapCase {
  const char* page;
  // Indexes into the page before deletion, in ascending order, because the first one is handed
  // over as the start of the gaps.
  std::vector<int> removed;
  std::vector<int> levels;
};

TEST(CloseBlockGaps, LevelsAfterDeletion) {
  const GapCase cases[] = {
      {"IF s ELSE s END", {2}, {0, 1, 1, 0}},                   // ELSE gone: both statements in the IF
      {"IF s ELIF s ELSE s END", {2}, {0, 1, 1, 0, 1, 0}},      // ELSE-IF gone
      {"IF ELIF s END", {1}, {0, 1, 0}},                       // empty first section
      {"WHILE s IF s END END s", {2, 3, 4}, {0, 1, 0, 0}},     // an inner structure
      {"s WHILE s END s", {1, 2, 3}, {0, 0}},                  // a whole loop
      {"s s s", {2}, {0, 0}},                                  // the last block
      {"FOR WHILE BREAK END s END", {1, 2, 3}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    Page page(c.page);
    const int n = page.count();
    // Only the pointer array is copied and gets null entries; the records stay in page, so nothing
    // is freed here.
    std::vector<QWEAVE*> blocks = page.ptrs;
    for (int i : c.removed) blocks[i] = nullptr;
    // Closes the gaps from the first null entry on and returns the number of blocks left. For "IF
    // s ELSE s END" without index 2, four pointers move together with levels 0 1 1 0. That count
    // must be right before the loop below dereferences entries, hence the ASSERT.
    const int left = CloseBlockGaps(blocks.data(), c.removed.front(), n);
    ASSERT_EQ(left, n - static_cast<int>(c.removed.size())) << c.page;
    std::vector<int> levels;
    for (int i = 0; i < left; ++i) levels.push_back(blocks[i]->level);
    EXPECT_EQ(levels, c.levels) << c.page;
    // Freed places at the end have to be null, so no block is reachable through two entries.
    for (int i = left; i < n; ++i) EXPECT_EQ(blocks[i], nullptr);
  }
}

TEST(RelayoutLevel, DiffersFromBlockLevelOnlyForSectionsAfterElseOrLoop) {
  // Level 2 leaves room to step down, so a difference between the two functions is not hidden by
  // the floor at 0, which is checked separately at the end.
  const QWEAVE prev[] = {Rec(kElse, 2), Rec(kWhile, 2), Rec(kFor, 2), Rec(kIf, 2), Rec(kElseIf, 2), Rec(kWait, 2)};
  for (const QWEAVE& b : prev) {
    const QWEAVE* page[] = {&b};
    for (int k : {kEnd, kElseIf, kElse, kWait}) {
      // The two agree except for an ELSE or ELSE-IF directly after an ELSE, WHILE or FOR, an order
      // that does not occur in a well-nested page.
      const bool differs = (k == kElseIf || k == kElse) && (b.sno == kElse || b.sno == kWhile || b.sno == kFor);
      EXPECT_EQ(RelayoutLevel(&b, k) != BlockLevel(page, 1, k), differs) << b.sno << " " << k;
    }
  }
  // A null previous block means the first place on the page, which is on level 0.
  EXPECT_EQ(RelayoutLevel(nullptr, kElse), 0);
  const QWEAVE top = Rec(kWait);
  EXPECT_EQ(RelayoutLevel(&top, kEnd), 0);  // never below 0
}

// ---------------------------------------------------------------- clipboard

class Clipboard : public ::testing::Test {
 protected:
  // Clip records are global and outlive a test, so they are cleared before, in case something else
  // left them filled, and after, for the tests that follow.
  void SetUp() override { ClipClearRecords(); }
  void TearDown() override { ClipClearRecords(); }
};

TEST_F(Clipboard, AppendsExtentsAndRefusesToOverflow) {
  Page page("WHILE s END s");
  page.records[1].cno = 29;
  page.records[1].val1 = 500;
  page.records[1].cmt = "half a second";
  // Both bounds are inclusive: the extent of the WHILE at 0 ends at its END, index 2, which gives
  // three records.
  ASSERT_TRUE(ClipAppend(page.data(), 0, BlockExtentEnd(page.data(), 4, 0)));
  ASSERT_EQ(ClipCount, 3);
  EXPECT_EQ(ClipBlocks[1].val1, 500);
  EXPECT_EQ(ClipBlocks[1].cmt, "half a second");

  // Sets the count directly to leave a single free place. The next append takes it, and the one
  // after must fail without changing the count.
  ClipCount = kMaxBlocks - 1;
  EXPECT_TRUE(ClipAppend(page.data(), 3, 3));
  EXPECT_EQ(ClipCount, kMaxBlocks);
  EXPECT_FALSE(ClipAppend(page.data(), 3, 3));
  EXPECT_EQ(ClipCount, kMaxBlocks);
  ClipClearRecords();
  EXPECT_EQ(ClipCount, 0);
  // Clearing empties the records themselves, not just the count.
  EXPECT_TRUE(ClipBlocks[1].cmt.isEmpty());
}

TEST(ClipRules, OnlyTheSameOperationAccumulates) {
  EXPECT_TRUE(CutAddsToClip(true, false));
  EXPECT_FALSE(CutAddsToClip(false, true));
  EXPECT_FALSE(CutAddsToClip(false, false));
  // A copy needs both its second and third argument set to accumulate; a cut follows its first
  // argument in the cases above.
  EXPECT_TRUE(CopyAddsToClip(false, true, true));
  EXPECT_FALSE(CopyAddsToClip(true, false, true));
  EXPECT_FALSE(CopyAddsToClip(false, true, false));  // the earlier copies' marks are gone
}

TEST(PastedRecord, CallOfItsOwnPageBecomesCommentedCode) {
  QWEAVE call = Rec(kSubCall);
  call.cno = 9;
  call.val1 = 2;
  call.cmt = "Line";
  // The call's val1 equals the page pasted onto, so the page would call itself. The record turns
  // into a code block holding its caption as a C comment, while pasting onto page 0 keeps the call
  // intact.
  const QWEAVE own = PastedRecord(call, 2);
  EXPECT_EQ(own.sno, kCode);
  EXPECT_EQ(own.cno, kCode);
  EXPECT_EQ(own.cmt, "// Line");
  const QWEAVE other = PastedRecord(call, 0);
  EXPECT_EQ(other.sno, kSubCall);
  EXPECT_EQ(other.val1, 2);
  EXPECT_EQ(other.cmt, "Line");
}

struct PasteCase {
  const char* page;
  const char* clip;
  int p;
  PasteCheck expected;
};

// Each clip record is judged at the place it would take, not just the first one. Pasting "s BREAK"
// at 3 into "WHILE s END s" puts the BREAK behind the loop's END and is refused; at 1 in "WHILE s
// END" it lands inside and is allowed.
TEST(CheckPaste, PlacesAndStructures) {
  const PasteCase cases[] = {
      {"IF s END", "WHILE s END", 1, PasteCheck::Allowed},
      {"IF s END", "WHILE s END", 3, PasteCheck::Allowed},           // at the end
      {"IF s END", "ELIF s", 2, PasteCheck::Allowed},
      {"IF s ELSE s END", "ELIF s", 4, PasteCheck::Refused},          // after the ELSE
      {"IF s END", "ELIF s", 3, PasteCheck::Refused},                 // ELSE-IF at the end
      {"WHILE s END", "BREAK", 3, PasteCheck::Refused},               // BREAK at the end
      {"WHILE s END s", "s BREAK", 3, PasteCheck::Refused},           // second record outside a loop
      {"WHILE s END", "s BREAK", 1, PasteCheck::Allowed},
      {"IF s END s", "s ELIF", 3, PasteCheck::Refused},               // ELSE-IF after the END
      {"IF s END", "s ELIF", 2, PasteCheck::Allowed},                 // ... or at its END
      {"ELSE WHILE s END", "s ELIF", 0, PasteCheck::Allowed},        // a broken page is not judged whole
  };
  for (const auto& c : cases) {
    Page page(c.page);
    Page clip(c.clip);
    EXPECT_EQ(CheckPaste(page.data(), page.count(), c.p, clip.records.data(), clip.count()), c.expected)
        << c.page << " <- " << c.clip << " @" << c.p;
  }
}

TEST(CheckPaste, NeverBeyondThePageLimit) {
  std::vector<int> kinds(990, kWait);
  // Parentheses matter: they make 990 copies of kWait, where braces would make a list of two
  // numbers.
  Page page(kinds);
  Page ten(std::vector<int>(10, kWait));
  Page eleven(std::vector<int>(11, kWait));
  EXPECT_EQ(CheckPaste(page.data(), 990, 0, ten.records.data(), 10), PasteCheck::Allowed);
  EXPECT_EQ(CheckPaste(page.data(), 990, 0, eleven.records.data(), 11), PasteCheck::PageFull);
  // Page size is judged independently of position: 990 + 11 exceeds 1000 at the end just as at the
  // top.
  EXPECT_EQ(CheckPaste(page.data(), 990, 990, eleven.records.data(), 11), PasteCheck::PageFull);
}

TEST(EditMenu, ItemsByKindAndClipboard) {
  struct Case {
    // clipFirst is the kind of the first clip record. It matters for an ELSE-IF, which can be cut
    // or copied only while the clip is empty or itself starts with an ELSE-IF; paste depends on
    // the count alone in these rows.
    int kind, clipCount, clipFirst;
    bool cnd, cut, copy, paste, del;
  };
  const Case cases[] = {
      {kEnd, 0, 0, false, false, false, false, false},
      {kEnd, 2, kWait, false, false, false, true, false},
      {kIf, 0, 0, true, true, true, false, true},
      {kWhile, 0, 0, true, true, true, false, true},
      {kFor, 0, 0, false, true, true, false, true},
      {kElseIf, 0, 0, true, true, true, false, true},
      {kElseIf, 1, kIf, true, false, false, true, true},
      {kElseIf, 1, kElseIf, true, true, true, true, true},
      {kElse, 0, 0, false, false, false, false, true},
      {kWait, 3, kIf, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    const EditMenuState s = EditMenuFor(c.kind, c.clipCount, c.clipFirst);
    EXPECT_EQ(s.cnd, c.cnd) << c.kind;
    EXPECT_EQ(s.cut, c.cut) << c.kind;
    EXPECT_EQ(s.copy, c.copy) << c.kind;
    EXPECT_EQ(s.paste, c.paste) << c.kind;
    EXPECT_EQ(s.del, c.del) << c.kind;
  }
}

}  // namespace
