// Levels and extents derived from block kinds; CP932 text conversion.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Cp932.h"
#include "core/CommonText.h"
#include "core/QWeave.h"

namespace {

// Checks three groups of helpers without opening a window: block levels and extents, conversion
// between text and bytes, and the CommonText tables. Page turns a list of block kinds into records
// plus the pointer array that BlockLevel and BlockExtentEnd take, so the extent tests run on
// levels computed by BlockLevel, not on levels written by hand. Its pointers refer to its own
// records, so a copied Page would still point into the original.
struct Page {
  std::vector<QWEAVE> records;
  std::vector<QWEAVE*> ptrs;
  explicit Page(std::initializer_list<int> kinds) {
    records.reserve(kinds.size());
    for (int k : kinds) records.push_back(QWEAVE{.sno = k});
    // Addresses are taken after the last push_back, because a vector that grew later could move
    // its records and leave the pointers dangling.
    for (auto& r : records) ptrs.push_back(&r);
    // Ascending order matters: when BlockLevel gets index i, the levels of all earlier blocks are
    // already set.
    for (int i = 0; i < static_cast<int>(ptrs.size()); ++i) ptrs[i]->level = BlockLevel(ptrs.data(), i, ptrs[i]->sno);
  }
  std::vector<int> levels() const {
    std::vector<int> l;
    for (auto& r : records) l.push_back(r.level);
    return l;
  }
};

TEST(BlockLevel, FollowsKindsTable) {
  struct Case {
    std::initializer_list<int> kinds;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {{kIf}, {0}},
      {{kElse}, {0}},                                   // first block always level 0
      {{kWait, kElseIf}, {0}},                          // never below 0 (checked below)
      {{kIf, kEnd}, {0, 0}},                            // END right after its IF
      {{kWhile, kWait, kEnd, kWait}, {0, 1, 0, 0}},
      {{kIf, kWait, kElseIf, kWait, kElse, kWait, kEnd}, {0, 1, 0, 1, 0, 1, 0}},
      {{kFor, kWhile, kBreak, kWait, kEnd, kEnd}, {0, 1, 2, 2, 1, 0}},
      {{kWait, kWait, kMotorFwd}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Page p(c.kinds);
    std::vector<int> expected = c.levels;
    // A case may list fewer levels than kinds; the rest count as 0, so {kWait, kElseIf} with {0}
    // expects {0, 0}.
    expected.resize(p.records.size(), 0);
    EXPECT_EQ(p.levels(), expected);
  }
}

TEST(BlockExtent, StructureRunsToItsEndOnTheSameLevel) {
  Page p({kIf, kWhile, kWait, kEnd, kElse, kWait, kEnd, kWait});
  // The levels are 0 1 2 1 0 1 0 0: the END at 3 closes the inner WHILE on level 1, and the IF
  // runs on past its ELSE to the END at 6.
  EXPECT_EQ(BlockExtentEnd(p.ptrs.data(), 8, 0), 6);
  EXPECT_EQ(BlockExtentEnd(p.ptrs.data(), 8, 1), 3);
  EXPECT_EQ(BlockExtentEnd(p.ptrs.data(), 8, 4), 4);  // ELSE alone
  EXPECT_EQ(BlockExtentEnd(p.ptrs.data(), 8, 6), 6);  // END alone
  Page open({kFor, kWait, kWait});
  EXPECT_EQ(BlockExtentEnd(open.ptrs.data(), 3, 0), 2);  // no END: up to the last block
}

TEST(Cp932, RoundTripsJapaneseAndCountsBytes) {
  const QString text = QString::fromUtf8("前進");
  EXPECT_EQ(ToAnsi(text), QByteArray("\x91\x4F\x90\x69"));
  EXPECT_EQ(FromAnsi(QByteArray("\x91\x4F\x90\x69")), text);
  // Bytes are counted, not characters: 1 + 1 + 2.
  EXPECT_EQ(AnsiLength(QString::fromUtf8("ab前")), 4);
  EXPECT_EQ(FromAnsi(QByteArray("a\x81")), QString::fromUtf8("a\xEF\xBF\xBD"));  // cut-off sequence
  EXPECT_EQ(ToAnsi(QString::fromUtf8("①")), QByteArray("\x87\x40"));            // Windows extension
}

TEST(TextEncoding, DetectedFromTheBytes) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
  };
  // Without a mark, UTF-8 is expected only for bytes that are valid UTF-8 and that a trip through
  // Shift-JIS would alter.
  const Case cases[] = {
      {"nothing", "", TextEncoding::Ansi},
      {"plain ASCII", "int a;\r\n", TextEncoding::Ansi},
      {"Shift-JIS", "// \x91\x4F\x90\x69\r\n", TextEncoding::Ansi},
      {"UTF-8 that Shift-JIS changes", "// \xE5\x89\x8D\xE9\x80\xB2\r\n", TextEncoding::Utf8},  // 前進
      {"a byte-order mark", "\xEF\xBB\xBF" "int a;\r\n", TextEncoding::Utf8Bom},
      {"a byte-order mark before bytes of neither", "\xEF\xBB\xBF\x91\x4F", TextEncoding::Utf8Bom},
      {"UTF-8 that comes back unchanged through Shift-JIS", "caf\xC3\xA9 \xE9\x80\xB2", TextEncoding::Ansi},
      {"bytes of neither", "\xE5\x89\x8D\xE9\x80\xB2 \x91\x4F", TextEncoding::Ansi},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding) << c.name;
}

TEST(TextEncoding, ATextTheEncodingCannotHoldIsTold) {
  bool held = true;
  EXPECT_EQ(ToAnsi(QString::fromUtf8("// café"), &held), QByteArray("// caf?"));
  EXPECT_FALSE(held);
  // The flag is still false from the call before, so this also shows that success sets it back to
  // true.
  EXPECT_EQ(ToAnsi(QString::fromUtf8("前進"), &held), QByteArray("\x91\x4F\x90\x69"));
  EXPECT_TRUE(held);
  EXPECT_EQ(EncodeText(QString::fromUtf8("café 進"), TextEncoding::Utf8, &held), QByteArray("caf\xC3\xA9 \xE9\x80\xB2"));
  EXPECT_TRUE(held);
  EncodeText(QString(QChar(0xD800)), TextEncoding::Utf8Bom, &held);  // half a surrogate pair
  EXPECT_FALSE(held);
  // Lines are decoded one by one: a mark that begins a later line is text.
  EXPECT_EQ(DecodeText("\xEF\xBB\xBFx", TextEncoding::Utf8), QString(QChar(0xFEFF)) + 'x');
}

TEST(CommonText, BoundedLookup) {
  EXPECT_EQ(CommonText::At(CommonText::LedName, 3), "Red3-LED");
  // An index just past either end gives an empty text.
  EXPECT_TRUE(CommonText::At(CommonText::LedName, 4).isEmpty());
  EXPECT_TRUE(CommonText::At(CommonText::LedName, -1).isEmpty());
  EXPECT_EQ(CommonText::UserDir[2], CommonText::UserDir[1]);
  EXPECT_EQ(CommonText::UserDir[4], CommonText::UserDir[3]);
}

}  // namespace
