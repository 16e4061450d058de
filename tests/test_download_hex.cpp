// The HEX file as the download sends it: lines, where the transfer stops, the
// load offset, the check of damaged files, and the time-outs typed into the
// download dialog.
#include <gtest/gtest.h>

#include "core/HexSend.h"
#include "link/V_DownLoad.h"

namespace {

QList<QByteArray> Texts(const QList<THexLine>& lines) {
  QList<QByteArray> texts;
  for (const THexLine& line : lines) texts << line.text;
  return texts;
}

// The checksum makes all bytes of a record add up to a multiple of 256. In kData the length 0x10
// and the data 0 to 15, which sum to 0x78, give 0x88, and 0x100 - 0x88 is the final 78.
const QByteArray kExtended = ":020000040000FA";
const QByteArray kData = ":10000000000102030405060708090A0B0C0D0E0F78";
const QByteArray kHigh = ":047FF000FFFFFFFF91";
const QByteArray kEnd = ":00000001FF";

TEST(HexSendLines, LineEndsAreNotSentAndEveryFormOfLineEndCounts) {
  const QList<QByteArray> records = {kExtended, kData, kEnd};
  struct Case {
    const char* name;
    QByteArray data;
  };
  // Each form must give the same three records. Blank lines yield no record of their own, wherever
  // they stand.
  const Case cases[] = {
      {"CR LF", kExtended + "\r\n" + kData + "\r\n" + kEnd + "\r\n"},
      {"no line end after the last line", kExtended + "\r\n" + kData + "\r\n" + kEnd},
      {"LF only", kExtended + "\n" + kData + "\n" + kEnd + "\n"},
      {"CR only", kExtended + "\r" + kData + "\r" + kEnd},
      {"blank lines", "\r\n" + kExtended + "\r\n\r\n" + kData + "\r\n\n" + kEnd + "\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(HexSendLines(c.data)), records) << c.name;
}

TEST(HexSendLines, EachLineKnowsTheOffsetReachedInTheFile) {
  const QByteArray data = kExtended + "\r\n" + kEnd;
  const QList<THexLine> lines = HexSendLines(data);
  ASSERT_EQ(lines.size(), 2);
  // `end` stops before the line end: 15 for the first line, and 15 + 2 + 11 = 28 for the last,
  // which is the whole size.
  EXPECT_EQ(lines[0].end, kExtended.size());
  EXPECT_EQ(lines[1].end, data.size());
  EXPECT_TRUE(HexSendLines(QByteArray()).isEmpty());
  EXPECT_TRUE(HexSendLines("\r\n\n\r").isEmpty());
}

TEST(HexSendLines, TheEndRecordAndTheLoadOffset) {
  EXPECT_TRUE(IsHexEndLine(kEnd));
  for (const QByteArray& line : {kExtended, kData, kHigh}) EXPECT_FALSE(IsHexEndLine(line)) << line.constData();
  EXPECT_EQ(HexLoadOffset(kHigh), 0x7FF0);
  // The offset is the four digits after the length, in capital or small letters. Text too short to
  // hold them, or with a digit that is not hexadecimal, gives -1.
  EXPECT_EQ(HexLoadOffset(":10A5c0000000"), 0xA5C0);
  EXPECT_EQ(HexLoadOffset(kExtended), 0);
  EXPECT_EQ(HexLoadOffset(":10"), -1);
  EXPECT_EQ(HexLoadOffset(":10G00000"), -1);
}

TEST(CheckHexLines, ASoundFilePassesAndLinesAfterTheEndAreNotLookedAt) {
  const QByteArray data = kExtended + "\r\n" + kData + "\r\n" + kHigh + "\r\n" + kEnd + "\r\n" + "\x1A junk";
  const THexCheck check = CheckHexLines(HexSendLines(data));
  EXPECT_TRUE(check.ok) << check.why.toStdString();
  // Small letters are accepted as hexadecimal digits, so the same record still has a matching
  // checksum.
  EXPECT_TRUE(CheckHexLines(HexSendLines(kData.toLower() + "\r\n" + kEnd)).ok);
}

TEST(CheckHexLines, DamagedFilesAreRefusedWithTheirFirstBadLine) {
  struct Case {
    const char* name;
    QByteArray data;
    int line;
  };
  // Lines count from 1. A missing end record is reported one past the last line, hence 3 for a
  // file of two lines and 1 for an empty one. The unknown type 09 has a correct checksum (09 + F7
  // = 100), so the type alone makes it fail.
  const Case cases[] = {
      {"empty file", "", 1},
      {"cut off before the end record", kExtended + "\r\n" + kData + "\r\n", 3},
      {"wrong checksum", kExtended + "\r\n:10000000000102030405060708090A0B0C0D0E0F77\r\n" + kEnd, 2},
      {"a byte lost", kExtended + "\r\n:10000000000102030405060708090A0B0C0D0E78\r\n" + kEnd, 2},
      {"not a record", "Hello, board\r\n" + kEnd, 1},
      {"not hexadecimal", ":1000000000010203040506070809XA0B0C0D0E0F78\r\n" + kEnd, 1},
      {"even length", ":00000001F\r\n", 1},
      {"unknown record type", ":00000009F7\r\n" + kEnd, 1},
      {"empty data record where the transfer would stop", ":0000000000\r\n" + kData + "\r\n" + kEnd, 1},
  };
  for (const Case& c : cases) {
    const THexCheck check = CheckHexLines(HexSendLines(c.data));
    EXPECT_FALSE(check.ok) << c.name;
    EXPECT_EQ(check.line, c.line) << c.name;
    EXPECT_FALSE(check.why.isEmpty()) << c.name;
  }
}

TEST(TimeoutFromText, WholeNumbersOfZeroOrMoreElse100) {
  // Zero is a valid time-out and spaces around the number are ignored. A fraction is not rounded:
  // "1.5" gives 100 just as text and negative numbers do.
  const std::pair<const char*, int> cases[] = {{"250", 250}, {"0", 0},    {" 40 ", 40}, {"", 100},
                                               {"abc", 100}, {"1.5", 100}, {"-1", 100},  {"-2147483648", 100}};
  for (const auto& [text, value] : cases) EXPECT_EQ(TimeoutFromText(QString::fromLatin1(text)), value) << text;
}

}  // namespace
