// The flow-program file: writer layout, reader forms, older files, limits;
// page file names: default names, history names, sub-program numbers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <vector>

#include "core/FileNames.h"
#include "core/FlowFile.h"
#include "shared/FileBoxes.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Application.h"
#include "platform/FileSave.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/TestEnv.h"

namespace {

// Spelled out again inside Title() instead of being reused there, so the expected bytes do not
// lean on the value handed to the writer. The two spaces before the bracket are part of the
// layout.
const QString kMainCaption = QStringLiteral("VELMOR Q-Weave for HX9P  [ Ver.20190706 ]");

// A list of block records and the pointer array a page keeps.
struct Blocks {
  // The records are held by value, while the writer and the number functions take an array of
  // pointers. Order in the vector is page order: the first record added becomes line [0001].
  std::vector<QWEAVE> records;
  std::vector<QWEAVE*> ptrs;
  void add(int sno, int cno, int v1, int v2, int v3, const QString& cmt) {
    QWEAVE b;
    b.sno = sno, b.cno = cno, b.val1 = v1, b.val2 = v2, b.val3 = v3, b.cmt = cmt;
    records.push_back(b);
  }
  // Rebuilds the pointer array on each call, because add() may reallocate `records` and leave
  // older pointers dangling. The result holds until the next add() or data() call, so fetch it
  // right where it is passed on.
  const QWEAVE* const* data() {
    ptrs.clear();
    for (auto& r : records) ptrs.push_back(&r);
    return ptrs.data();
  }
  int count() const { return static_cast<int>(records.size()); }
};

// Turns parsed records back into writer input. Set-up records are left out because the writer
// produces line [0000] from its own TSetupRec argument; keeping them here would shift every block
// number by one.
Blocks FromRecords(const FlowFileData& data) {
  Blocks b;
  for (const FlowRecord& r : data.records)
    if (!r.isSetup()) b.add(r.sno, r.cno, r.val1, r.val2, r.val3, r.cmt);
  return b;
}

// The empty entries matter: CN05 to CN08 must still be written as lines with nothing after the
// colon, and read back as names that were set.
QString Names[kConnCount] = {"Ball", "Line", "L-Touch", "R-Touch", "", "", "", "", "RED3", "RED2"};

// Gives the set-up line val:111111-110000-000000. The set-up button test further down uses the
// same val1 and val2 as the pair whose result depends on SetupDef.
TSetupRec DefaultRec() {
  TSetupRec s;
  s.cno = 7, s.val1 = 111111, s.val2 = 110000, s.val3 = 0;
  return s;
}

// Records every message box and answers with a fixed answer.
struct BoxRecorder {
  std::vector<MessageBoxCall> calls;
  int answer = IDYES;
  BoxRecorder() {
    SetMessageBoxHandler([this](const MessageBoxCall& c) {
      calls.push_back(c);
      return answer;
    });
  }
  // Without this reset the global handler would keep a pointer to a recorder that has gone out of
  // scope, and the next message box would write through it.
  ~BoxRecorder() { SetMessageBoxHandler(nullptr); }
};

// Builds the title line of a main page, line end included. Callers append further lines directly,
// and a test that needs another line end chops the last two bytes.
QByteArray Title(const char* version = "Ver.20190706") {
  return QByteArray("Title:Main - [ Robot1 ] VELMOR Q-Weave for HX9P  [ ") + version + " ]\r\n";
}

}  // namespace

// ---------------------------------------------------------------- writer

TEST(FlowFileWriter, WritesTheExactLayoutInCp932WithCrLf) {
  // Compares whole files byte for byte. The set-up comes out as [0000] and blocks count from
  // [0001]. Each value fills six columns with its sign counted among them, so -50 becomes -00050
  // and, after the separating dash, reads as a double dash: 000050--00050. The comment 前進 must
  // come out as the four CP932 bytes 91 4F 90 69, not as UTF-8.
  Blocks b;
  b.add(kMotorFwd, kMotorFwd, 50, -50, 0, QString::fromUtf8("前進"));
  b.add(kWait, kWait, 1000, 0, 0, "");
  TSetupRec setup = DefaultRec();
  setup.cmt = "io";
  const QByteArray bytes = FlowFileBytes("Main - [ Robot1 ]", kMainCaption, Names, setup, b.data(), b.count());
  const QByteArray expected =
      "Title:Main - [ Robot1 ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]\r\n"
      "CN01:Ball\r\nCN02:Line\r\nCN03:L-Touch\r\nCN04:R-Touch\r\nCN05:\r\nCN06:\r\nCN07:\r\nCN08:\r\n"
      "CN09:RED3\r\nCN10:RED2\r\n"
      "[0000]:sno:08,cno:07,val:111111-110000-000000,cmt:io\r\n"
      "[0001]:sno:21,cno:21,val:000050--00050-000000,cmt:\x91\x4F\x90\x69\r\n"
      "[0002]:sno:29,cno:29,val:001000-000000-000000,cmt:\r\n";
  EXPECT_EQ(bytes, expected);
}

TEST(FlowFileWriter, KeepsTheColumnsForOutOfRangeValuesAndMultiLineTexts) {
  struct Case {
    int sno, cno, v1, v2, v3;
    QString cmt;
    QByteArray line;
  };
  // Values are clamped to what their columns hold. Six columns give 999999 at the top and, with
  // the sign taking one, -99999 at the bottom; the two-column sno and cno stop at 99 and -9. In a
  // comment CR LF, LF and a lone CR each turn into one space, because a line break inside it would
  // start a new line of the file.
  const Case cases[] = {
      {21, 21, 1234567, -123456, 5, "x", "[0007]:sno:21,cno:21,val:999999--99999-000005,cmt:x\r\n"},
      {120, -30, 0, 0, 0, "", "[0007]:sno:99,cno:-9,val:000000-000000-000000,cmt:\r\n"},
      {33, 33, 0, 0, 0, "a=1;\r\nb=2;\nc=3;\rd", "[0007]:sno:33,cno:33,val:000000-000000-000000,cmt:a=1; b=2; c=3; d\r\n"},
  };
  for (const Case& c : cases) {
    const QByteArray line = FlowRecordLine(7, c.sno, c.cno, c.v1, c.v2, c.v3, c.cmt);
    EXPECT_EQ(line, c.line);
    FlowRecord r;
    if (c.sno == 120) {
      // The parser takes a line without its line end, hence the two bytes chopped off. The clamped
      // 120 can be written but not read back, so this row ends here.
      EXPECT_FALSE(ParseFlowRecord(line.chopped(2), r));  // 99 is no block kind
      continue;
    }
    ASSERT_TRUE(ParseFlowRecord(line.chopped(2), r)) << line.constData();
    // Only CR LF shrinks, from two characters to one space. The third text has 17 characters and
    // one CR LF, so 16 are read back; the single LF and CR keep the length.
    EXPECT_EQ(r.cmt.size(), c.cmt.size() - c.cmt.count("\r\n"));
  }
}

TEST(FlowFileWriter, RoundTripIsByteIdentical) {
  // The blocks cover what could be lost on the way: -99999 and 999999 as the widest values the
  // columns hold, blocks whose sno and cno differ, empty comments, and half-width, full-width and
  // circled characters next to a tilde and a backslash in CP932.
  Blocks b;
  b.add(kIf, 14, 101050, 2, 0, QString::fromUtf8("前進するか"));
  b.add(kMotorBwd, kMotorBwd, -100, -99999, 999999, "");
  b.add(kElse, 0, 0, 0, 0, "");
  b.add(kLcd, kLcd, 1, 2, 0, QString::fromUtf8("ｱｲｳ ＡＢＣ ① ~ \\ end"));
  b.add(kCode, kCode, 0, 0, 0, QString(600, 'c'));  // longer than the old line buffer
  b.add(kEnd, kEndOfIf, 0, 0, 0, "");
  b.add(kSubCall, kSubCall, 1, 0, 0, "Sub1");
  TSetupRec setup = DefaultRec();
  setup.cmt = QString::fromUtf8("設定");
  const QByteArray first = FlowFileBytes("Main - [ R ]", kMainCaption, Names, setup, b.data(), b.count());

  FlowFileData data;
  ASSERT_TRUE(ParseFlowFile(first, data));
  // The set-up line is among the records but not in blockCount, so seven blocks stand for eight
  // records. The asserts here stop the test before front() is read from a list that is not as
  // expected.
  ASSERT_EQ(data.blockCount, b.count());
  ASSERT_EQ(data.records.front().sno, kSetup);
  TSetupRec readSetup;
  readSetup.cno = data.records.front().cno, readSetup.val1 = data.records.front().val1;
  readSetup.val2 = data.records.front().val2, readSetup.val3 = data.records.front().val3;
  readSetup.cmt = data.records.front().cmt;
  QString names[kConnCount];
  for (int k = 0; k < kConnCount; ++k) {
    // The flag is set for the empty names CN05 to CN08 too. It tells that a line was present,
    // which the text alone cannot.
    EXPECT_TRUE(data.connNameSet[k]);
    names[k] = data.connName[k];
  }
  Blocks again = FromRecords(data);
  // Writing the parsed data again and comparing bytes covers every field at once, including the
  // column layout, without listing the fields one by one.
  EXPECT_EQ(FlowFileBytes("Main - [ R ]", kMainCaption, names, readSetup, again.data(), again.count()), first);
}

TEST(FlowFileWriter, FirstTextCp932CannotHold) {
  // ü and ß have no place in CP932, so this text cannot be written without loss.
  const QString odd = QString::fromUtf8("Grüße");
  struct Case {
    const char* name;
    bool mainPage;
    int block;      // the block whose comment is `odd` (-1 none)
    int connector;  // the connector whose name is `odd` (-1 none)
    bool setupComment;
    std::optional<UnheldText::Kind> kind;
    int number;
  };
  // Numbers are one-based, as in the file: block index 2 is reported as 3 and connector index 4 as
  // 5, while the set-up comment carries 0. When a connector name and a block comment both fail,
  // the connector name is the one reported.
  const Case cases[] = {
      {"everything held", true, -1, -1, false, std::nullopt, 0},
      {"a block comment", true, 2, -1, false, UnheldText::Block, 3},
      {"a block comment of a sub page", false, 0, -1, false, UnheldText::Block, 1},
      {"a connector name", true, 2, 4, false, UnheldText::ConnectorName, 5},
      {"the set-up comment", true, -1, -1, true, UnheldText::SetupComment, 0},
      // A sub page's file is never read for its names or its set-up.
      {"names and set-up of a sub page", false, -1, 4, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    Blocks b;
    // The other blocks carry text that is not ASCII but does fit CP932, so a check that merely
    // looked for non-ASCII characters would fail here.
    for (int i = 0; i < 4; ++i) b.add(kCode, kCode, 0, 0, 0, i == c.block ? odd : QString::fromUtf8("前進 ① ~"));
    QString names[kConnCount];
    for (int k = 0; k < kConnCount; ++k) names[k] = k == c.connector ? odd : Names[k];
    TSetupRec setup = DefaultRec();
    if (c.setupComment) setup.cmt = odd;
    const auto unheld = FirstUnheldFlowText(c.mainPage, names, setup, b.data(), b.count());
    // Both optionals must agree before the test goes on: past the next line `unheld` and `c.kind`
    // are dereferenced, and either one being empty there would be undefined behaviour.
    ASSERT_EQ(unheld.has_value(), c.kind.has_value()) << c.name;
    if (!unheld) continue;
    EXPECT_EQ(unheld->kind, *c.kind) << c.name;
    EXPECT_EQ(unheld->number, c.number) << c.name;
    EXPECT_EQ(unheld->text, odd) << c.name;
  }
}

// ---------------------------------------------------------------- reader

TEST(FlowFileReader, AcceptsCrLfLfAndAMissingLastLineEnd) {
  const QByteArray body[] = {Title(), "CN01:Ball", "[0000]:sno:08,cno:07,val:111111-110000-000000,cmt:",
                             "[0001]:sno:21,cno:21,val:000050-000050-000000,cmt:Go",
                             "[0002]:sno:29,cno:29,val:001000-000000-000000,cmt:Wait"};
  struct Case {
    const char* name;
    QByteArray separator;
    bool lastEnd;
  };
  for (const Case& c : {Case{"CR LF", "\r\n", true}, Case{"LF", "\n", true}, Case{"no last end", "\r\n", false},
                        Case{"LF, no last end", "\n", false}}) {
    QByteArray bytes = body[0].chopped(2) + c.separator;
    // The separator follows each line except, when lastEnd is false, the last one. In that case
    // the file ends in the middle of a line, directly after "Wait".
    for (int i = 1; i < 5; ++i) bytes += body[i] + ((i < 4 || c.lastEnd) ? c.separator : QByteArray());
    FlowFileData data;
    ASSERT_TRUE(ParseFlowFile(bytes, data)) << c.name;
    EXPECT_TRUE(data.isMain) << c.name;
    EXPECT_EQ(data.connName[0], "Ball") << c.name;
    // records[0] is the set-up line, so the two blocks sit at index 1 and 2 although blockCount is
    // 2.
    ASSERT_EQ(data.blockCount, 2) << c.name;
    EXPECT_EQ(data.records[1].cmt, "Go") << c.name;
    EXPECT_EQ(data.records[2].cmt, "Wait") << c.name;  // no character cut from the last line
    EXPECT_EQ(data.records[2].val1, 1000) << c.name;
  }
}

TEST(FlowFileReader, ReadsBothBlockLineForms) {
  struct Case {
    QByteArray line;
    int sno, cno, v1, v2, v3;
    QString cmt;
  };
  // The value field is read by columns, not split at dashes: in -00050-000050-000007 the first
  // dash is a sign and the later ones separate, giving -50, 50 and 7. A third value that is absent
  // reads as 0 and an absent comment as empty. Everything after "cmt:" belongs to the comment,
  // commas and spaces included.
  const Case cases[] = {
      {"[0001]:sno:09,cno:09,val:000001-000000-000000,cmt:Sub1", 9, 9, 1, 0, 0, "Sub1"},
      {"[0001]:sno:09,cno:09,val:000001-000000,cmt:Sub1", 9, 9, 1, 0, 0, "Sub1"},       // older: two values
      {"[0001]:sno:21,cno:21,val:-00050-000050-000007,cmt:", 21, 21, -50, 50, 7, ""},  // exactly 50 characters
      {"[0001]:sno:21,cno:21,val:000050-000050", 21, 21, 50, 50, 0, ""},               // no comment at all
      {"[0001]:sno:41,cno:41,val:000001-000000,cmt:", 41, 41, 1, 0, 0, ""},
      {"[0003]:sno:33,cno:33,val:000000-000000-000000,cmt:x = a , b;", 33, 33, 0, 0, 0, "x = a , b;"},
  };
  for (const Case& c : cases) {
    FlowRecord r;
    ASSERT_TRUE(ParseFlowRecord(c.line, r)) << c.line.constData();
    EXPECT_EQ(r.sno, c.sno) << c.line.constData();
    EXPECT_EQ(r.cno, c.cno) << c.line.constData();
    EXPECT_EQ(r.val1, c.v1) << c.line.constData();
    EXPECT_EQ(r.val2, c.v2) << c.line.constData();
    EXPECT_EQ(r.val3, c.v3) << c.line.constData();
    EXPECT_EQ(r.cmt, c.cmt) << c.line.constData();
  }
}

TEST(FlowFileReader, ConnectorNamesOnlyFromTwoDigitLinesOfAMainFile) {
  // Only CN10 and CN03 count. CN1 has a single digit, and CN11 and CN00 lie outside 1 to 10. The
  // number is one-based, so CN10 fills index 9 and CN03 index 2.
  const QByteArray lines = "CN1:Ball\r\nCN10:Ten\r\nCN03:\x91\x4F\x90\x69\r\nCN11:Eleven\r\nCN00:Zero\r\n";
  FlowFileData main;
  ASSERT_TRUE(ParseFlowFile(Title() + lines, main));
  EXPECT_FALSE(main.connNameSet[0]);
  EXPECT_EQ(main.connName[9], "Ten");
  EXPECT_EQ(main.connName[2], QString::fromUtf8("前進"));
  EXPECT_EQ(std::count(std::begin(main.connNameSet), std::end(main.connNameSet), true), 2);

  FlowFileData sub;
  // The same lines under a Sub title set no name at all: the start of the title decides whether
  // the page is the main one, and only then are CN lines taken.
  ASSERT_TRUE(ParseFlowFile("Title:Sub-1 [ Turn ] " + kMainCaption.toLatin1() + "\r\n" + lines, sub));
  EXPECT_FALSE(sub.isMain);
  EXPECT_EQ(std::count(std::begin(sub.connNameSet), std::end(sub.connNameSet), true), 0);
}

TEST(FlowFileReader, SetUpLineIsARecordAndRemembersItsNumbering) {
  FlowFileData data;
  // The sno value 08 makes a line a set-up record, whatever its cno and line number are. Both
  // lines are kept in records without counting as blocks, and numberedZero separates the one
  // written as [0000] from the other. The leading zero of 011005 does not make it octal: it reads
  // as 11005.
  ASSERT_TRUE(ParseFlowFile(Title() + "[0000]:sno:08,cno:08,val:111111-333332-011005,cmt:Set\r\n"
                                      "[0001]:sno:08,cno:07,val:111111-110000-000000,cmt:\r\n",
                            data));
  ASSERT_EQ(data.records.size(), 2u);
  EXPECT_EQ(data.blockCount, 0);
  EXPECT_TRUE(data.records[0].isSetup());
  EXPECT_TRUE(data.records[0].numberedZero);
  EXPECT_EQ(data.records[0].val3, 11005);
  EXPECT_EQ(data.records[0].cmt, "Set");
  EXPECT_FALSE(data.records[1].numberedZero);
}

TEST(FlowFileReader, ThousandAndOneBlockLinesGiveAThousandBlocks) {
  QByteArray bytes = Title() + "[0000]:sno:08,cno:07,val:111111-110000-000000,cmt:\r\n";
  // Each block carries its own number in val1, so the last record shows which end was cut: 1000 is
  // kept and 1001 dropped. The set-up line does not use up one of the thousand places.
  for (int i = 1; i <= 1001; ++i) bytes += FlowRecordLine(i, kWait, kWait, i, 0, 0, "w");
  FlowFileData data;
  ASSERT_TRUE(ParseFlowFile(bytes, data));
  EXPECT_EQ(data.blockCount, kMaxBlocks);
  EXPECT_EQ(data.droppedBlocks, 1);
  EXPECT_EQ(data.records.back().val1, 1000);
}

TEST(FlowFileReader, DamagedLinesAreSkippedAndNamed) {
  const QByteArray bytes = Title() +
                           "[0001]:sno:21,cno:21,val:000050-000050-000000,cmt:ok\r\n"
                           "[0002]:sno:2x,cno:21,val:000050-000050-000000,cmt:bad sno\r\n"
                           "[0003]:sno:21,cno:21,val:0000\r\n"  // cut off
                           "[0004]:sno:21,cno:21,val:000050-000050-00ab00,cmt:bad val3\r\n"
                           "[0005]:sno:17,cno:21,val:000050-000050-000000,cmt:no such kind\r\n"
                           "[0006]:sno:29,cno:29,val:001000-000000-000000,cmt:ok\r\n"
                           "[";
  FlowFileData data;
  ASSERT_TRUE(ParseFlowFile(bytes, data));
  EXPECT_EQ(data.blockCount, 2);
  EXPECT_EQ(data.damagedLines, (std::vector<int>{3, 4, 5, 6, 8}));

  BoxRecorder boxes;
  // The message is dereferenced without a check, which relies on damagedLines having entries, as
  // just compared above.
  ShowFileBox(*DamagedLinesMessage("/x/A.Qwf", data));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, "File Error");
  EXPECT_TRUE(boxes.calls[0].text.contains("3, 4, 5, 6, 8"));
}

TEST(FlowFileReader, FilesThatAreNotFlowFilesAreRefused) {
  TestProgramDir dir(false);
  struct Case {
    QByteArray bytes;
    FlowReadResult result;
  };
  // The title line is what makes a flow file: a well-formed block line without one is refused,
  // while a title alone is enough, even without a line end. The binary row passes its length
  // because its first byte is zero and would otherwise end the string.
  const Case cases[] = {
      {"", FlowReadResult::NotFlowFile},
      {QByteArray("\x00\x01\x02\xff\xfe", 5), FlowReadResult::NotFlowFile},
      {"[0001]:sno:21,cno:21,val:000050-000050-000000,cmt:\r\n", FlowReadResult::NotFlowFile},
      {"Title:Main - [ A ]", FlowReadResult::Ok},  // only a title: an empty page
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir.file("f.Qwf"), c.bytes));
    FlowFileData data;
    EXPECT_EQ(ReadFlowFile(dir.file("f.Qwf"), data), c.result);
  }
  FlowFileData data;
  // A path that cannot be read as a file gets its own result, so a caller can tell it from a file
  // with the wrong content.
  EXPECT_EQ(ReadFlowFile(dir.file("missing.Qwf"), data), FlowReadResult::CantOpen);
  EXPECT_EQ(ReadFlowFile(dir.path(), data), FlowReadResult::CantOpen);  // a folder
}

// ---------------------------------------------------------------- older files

TEST(FlowFileVersion, IsTheLastVerFollowedByEightDigits) {
  struct Case {
    QByteArray title;
    QString version;
    bool older;
  };
  // The search runs from the end for a "Ver." with eight digits behind it. A version inside the
  // page name therefore loses to the later one in the caption, and a trailing "Ver.x" is passed
  // over in favour of the one before it. With no match the version is empty, and an empty version
  // counts as older.
  const Case cases[] = {
      {"Title:Main - [ A ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]", "20190706", false},
      {"Title:Main - [ A ] Q-Weave  [ Ver.20140707 ]", "20140707", false},
      {"Title:Main - [ A ] Q-Weave  [ Ver.20131231 ]", "20131231", true},
      {"Title:Main - [ A ]", "", true},
      {"Title:Main - [ MyVer.1 ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]", "20190706", false},
      {"Title:Main - [ Ver.20100101 ] VELMOR Q-Weave for HX9P  [ Ver.20190706 ]", "20190706", false},
      {"Title:Main - [ A ] Q-Weave  [ Ver.20190706 ] Ver.x", "20190706", false},
      {"Title:Main - [ A ] Q-Weave  [ Ver.2019 ]", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlowFileVersion(c.title), c.version) << c.title.constData();
    EXPECT_EQ(IsOlderFlowVersion(FlowFileVersion(c.title)), c.older) << c.title.constData();
  }
}

TEST(FlowFileOlder, VariableOperandsAreRenumberedOnlyInOlderFiles) {
  struct Case {
    int cno, v1, v2, newV1, newV2;
  };
  // For cno 31, val1 may grow by 100, which adds ten to the number standing left of the last
  // digit: 10170 becomes 10270, and 123991 becomes 124091 with its last digit kept. For cno 32,
  // val2 is mapped too: 5 and 20 each move down by four, to 1 and 16, while 4 and 21 go to 30 and
  // 31. Other cno values pass through unchanged.
  const Case cases[] = {
      {31, 10170, 0, 10270, 0},  // second operand 17 -> 27
      {31, 10160, 0, 10160, 0},  // 16 stays
      {31, 123991, 7, 124091, 7},
      {32, 10010, 4, 10010, 30},
      {32, 10010, 5, 10010, 1},
      {32, 10010, 20, 10010, 16},
      {32, 10010, 21, 10010, 31},
      {14, 10170, 4, 10170, 4},  // not a variable operand
  };
  for (const Case& c : cases) {
    // ConvertVarOperands changes its arguments in place, so it works on copies and the table row
    // stays usable for the messages.
    int v1 = c.v1, v2 = c.v2;
    ConvertVarOperands(c.cno, v1, v2);
    EXPECT_EQ(v1, c.newV1) << c.cno << " " << c.v1;
    EXPECT_EQ(v2, c.newV2) << c.cno << " " << c.v2;
  }

  // Here the conversion runs inside ParseFlowFile, which picks the files by the version in the
  // title and the blocks by sno as well as cno. The second line shows val1 and val2 of a cno 32
  // block changing together, and the third keeps 10170 because its sno is 40, although its cno is
  // 31.
  const QByteArray lines = "[0001]:sno:31,cno:31,val:010170-000000-000000,cmt:\r\n"
                           "[0002]:sno:01,cno:32,val:010170-000004-000000,cmt:\r\n"
                           "[0003]:sno:40,cno:31,val:010170-000004-000000,cmt:\r\n";
  FlowFileData older, current;
  ASSERT_TRUE(ParseFlowFile("Title:Main - [ A ] Q-Weave  [ Ver.20130101 ]\r\n" + lines, older));
  ASSERT_TRUE(ParseFlowFile(Title() + lines, current));
  EXPECT_EQ(older.records[0].val1, 10270);
  EXPECT_EQ(older.records[1].val1, 10270);
  EXPECT_EQ(older.records[1].val2, 30);
  EXPECT_EQ(older.records[2].val1, 10170);  // an output block is not a variable block
  EXPECT_EQ(current.records[0].val1, 10170);
  EXPECT_EQ(current.records[1].val2, 4);
}

TEST(FlowFileOlder, AskBeforeConvertingAndWarnAboutOtherBoards) {
  // Filling the table with "M1", "M2" and so on lets the test tell which message number was used
  // without depending on the real wording.
  for (int n = 1; n <= 159; ++n) MsgTbl[0][n] = MsgTbl[1][n] = QString("M%1").arg(n);
  LangNo = 1;
  struct Case {
    QByteArray title;
    int answer;
    bool accepted;
    std::vector<QString> texts;  // start of each box text
  };
  const QString question = "This program was built using a pre-2014 version of Q-Weave.";
  // The board named in the title is checked first, then the version. A board warning has only an
  // OK button, so its answer is ignored: IDNO still accepts the file. The older-version question
  // must be answered with IDYES; both IDNO and IDCANCEL refuse. HX9 must not match HX9P or HX9-UP,
  // which have no warning and a different one. The last row draws both boxes, in that order.
  const Case cases[] = {
      {Title(), IDNO, true, {}},
      {"Title:Main - [ A ] Q-Weave for HX9-UP  [ Ver.20190706 ]", IDNO, true, {"M138"}},
      {"Title:Main - [ A ] Q-Weave for HX9  [ Ver.20190706 ]", IDNO, true, {"M139"}},
      {"Title:Main - [ A ] Q-Weave for KQ4  [ Ver.20190706 ]", IDNO, true, {"M140"}},
      {"Title:Main - [ A ] Q-Weave for HX9P  [ Ver.20120101 ]", IDYES, true, {question}},
      {"Title:Main - [ A ] Q-Weave for HX9P", IDNO, false, {question}},
      {"Title:Main - [ A ] Q-Weave for HX9", IDCANCEL, false, {"M139", question}},
  };
  for (const Case& c : cases) {
    BoxRecorder boxes;
    boxes.answer = c.answer;
    FlowFileData data;
    ASSERT_TRUE(ParseFlowFile(c.title + "\r\n", data));
    EXPECT_EQ(AcceptFlowFile(data, ShowFileBox), c.accepted) << c.title.constData();
    // The number of boxes is asserted before the loop because calls[i] is indexed by the length of
    // the expected list.
    ASSERT_EQ(boxes.calls.size(), c.texts.size()) << c.title.constData();
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_TRUE(boxes.calls[i].text.startsWith(c.texts[i])) << c.title.constData();
      if (c.texts[i] == question) {
        EXPECT_EQ(boxes.calls[i].caption, "M44");
        EXPECT_EQ(boxes.calls[i].flags, MB_YESNO | MB_ICONWARNING);
        // Two line breaks, so the question is laid out over three lines.
        EXPECT_EQ(boxes.calls[i].text.count("\r\n"), 2);
      } else {
        EXPECT_EQ(boxes.calls[i].caption, "Warning");
        EXPECT_EQ(boxes.calls[i].flags, MB_OK | MB_ICONWARNING);
      }
    }
  }
  // Language 0 selects the Japanese wording of the same question. LangNo is global, so the end of
  // the test sets it to 2 for the tests that follow.
  LangNo = 0;
  BoxRecorder boxes;
  FlowFileData data;
  ASSERT_TRUE(ParseFlowFile("Title:Main - [ A ]\r\n", data));
  AcceptFlowFile(data, ShowFileBox);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_TRUE(boxes.calls[0].text.endsWith(QString::fromUtf8("「はい」で開く、「いいえ」で中止します。")));
  LangNo = 2;
}

// ---------------------------------------------------------------- set-up effects

TEST(FlowFileSetup, BlocksTurnOnTheirOptionFlags) {
  struct Case {
    int sno, cno, val1, product;
    bool adv, useMcb, useLcd, anyServo, anyOut, userIntr, useVXK5830, lcdButton;
  };
  // The flags hang on sno, cno, val1 and the product. A sub-program call sets userIntr only for
  // number 30, an LCD block sets adv for product 1 but not for product 3, and cno 40 sets anyOut
  // under kOut and kWait but not under kIf.
  const Case cases[] = {
      {kContinue, 0, 0, 1, true, false, false, false, false, false, false, false},
      {kSubCall, 9, 30, 1, true, false, false, false, false, true, false, false},
      {kSubCall, 9, 3, 1, true, false, false, false, false, false, false, false},
      {kCode, 33, 0, 1, true, false, false, false, false, false, false, false},
      {kPwm, 38, 0, 1, true, true, false, false, false, false, false, false},
      {kServo, 39, 0, 1, false, false, false, true, false, false, false, false},
      {kOut, 40, 0, 1, false, false, false, false, true, false, false, false},
      {kLcd, 41, 0, 1, true, false, true, false, false, false, false, true},
      {kLcd, 41, 0, 3, false, false, true, false, false, false, false, true},
      {kReceiver, 43, 0, 1, true, false, false, false, false, false, true, false},
      {kWait, 40, 0, 1, false, false, false, false, true, false, false, false},
      {kIf, 40, 0, 1, false, false, false, false, false, false, false, false},  // conditions set nothing
      {kVar, 31, 0, 1, false, false, false, false, false, false, false, false},
  };
  const int savedProduct = ProductNo;
  for (const Case& c : cases) {
    // SetFlagsForBlock works on the global SetupFlags, so each row starts from fresh flags;
    // otherwise a flag set by one row could still be standing in the next.
    SetupFlags = TSetupFlags();
    ProductNo = c.product;
    FlowRecord r;
    r.sno = c.sno, r.cno = c.cno, r.val1 = c.val1;
    // The return value is a separate result that is not stored in the flags: it is true for the
    // LCD rows alone, for either product.
    EXPECT_EQ(SetFlagsForBlock(r), c.lcdButton) << c.sno;
    const TSetupFlags& f = SetupFlags;
    EXPECT_EQ(f.adv, c.adv) << c.sno;
    EXPECT_EQ(f.useMcb, c.useMcb) << c.sno;
    EXPECT_EQ(f.useLcd, c.useLcd) << c.sno;
    EXPECT_EQ(f.anyServo, c.anyServo) << c.sno;
    EXPECT_EQ(f.anyOut, c.anyOut) << c.sno;
    EXPECT_EQ(f.userIntr, c.userIntr) << c.sno;
    EXPECT_EQ(f.useVXK5830, c.useVXK5830) << c.sno;
  }
  ProductNo = savedProduct;
  SetupFlags = TSetupFlags();
}

TEST(FlowFileSetup, SetUpButtonFollowsTheRecordAndTheSetUpDefault) {
  const int savedDef = SetupDef;
  const TSetupRec savedRec = SetupRec;
  struct Case {
    int v1, v2, setupDef, wanted;
  };
  // With the default pair 111111 and 110000 the result follows SetupDef: -1 for 1, and 0 for 0 or
  // 2. As soon as val1 or val2 differs, the result is 1, shown with SetupDef at 1 and at 0.
  for (const Case& c : {Case{111111, 110000, 1, -1}, Case{111111, 110000, 0, 0}, Case{111111, 110000, 2, 0},
                        Case{111111, 110100, 1, 1}, Case{101111, 110000, 0, 1}}) {
    SetupRec.val1 = c.v1, SetupRec.val2 = c.v2, SetupDef = c.setupDef;
    EXPECT_EQ(SetupButtonAfterSetupRecord(), c.wanted) << c.v1 << " " << c.v2 << " " << c.setupDef;
  }
  // SetupRec and SetupDef are globals shared with the other tests, so the values saved at the
  // start are put back.
  SetupDef = savedDef;
  SetupRec = savedRec;
}

// ---------------------------------------------------------------- saving

namespace {
// Lets no file grow beyond `limit` bytes while it lives (works for root too).
}  // namespace

TEST(FileSave, AFailedWriteKeepsThePreviousFile) {
  TestProgramDir dir(false);
  const QString path = dir.file("Robot.Qwf");
  ASSERT_TRUE(WriteFileBytes(path, "previous"));
  QString error;
  for (int size : {2000, 64 * 1024}) {  // within and beyond the write buffer
    // The limit lives for one pass of the loop only. Both sizes exceed 1024 bytes, but the small
    // one can stay buffered until it is flushed, so its failure may show later than that of the
    // large one; SaveFileBytes has to report both.
    FileSizeLimit limit(1024);
    EXPECT_FALSE(SaveFileBytes(path, QByteArray(size, 'x'), &error)) << size;
  }
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadFileBytes(path), "previous");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Robot.Qwf"});  // no temporary left

  // After the failures the same path must still accept a normal save that replaces the old
  // content. A save into a folder that does not exist fails instead of creating it.
  EXPECT_TRUE(SaveFileBytes(path, "new", &error));
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_FALSE(SaveFileBytes(dir.file("no/such/folder/A.Qwf"), "x", &error));
}

// The start-up of both programs makes a write past the file-size limit fail
// instead of ending the process: run in a child whose signal is at its default.
TEST(FileSave, WritePastTheSizeLimitFailsInsteadOfEndingTheProgram) {
  TestProgramDir dir(false);
  const QString path = dir.file("Robot.Qwf");
  ASSERT_TRUE(WriteFileBytes(path, "previous"));
  // The size limit and the signal setting belong to a process, so a child takes them on and the
  // test program itself keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ ends the process. Setting it explicitly first means that a
    // disposition inherited from the test program cannot hide an IgnoreFileSizeSignal that does
    // nothing.
    std::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
    rlimit l{};
    // The limits are read first so that only the soft one changes and the hard one is passed back
    // as it was.
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &l);
    QString error;
    const bool saved = SaveFileBytes(path, QByteArray(64 * 1024, 'x'), &error);
    // _exit leaves at once, without running destructors or exit handlers. A normal return would
    // let the child run the clean-up of `dir` and carry on with the remaining tests as a second
    // test program. The result travels back as the exit status, since a failed expectation in the
    // child would not reach the parent.
    _exit(!saved && !error.isEmpty() ? 0 : 1);  // failed and told why
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by the signal has no exit status, so this is checked before WEXITSTATUS is used;
  // the message names the signal.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileBytes(path), "previous");
}

// ---------------------------------------------------------------- names

TEST(PageFileNames, DefaultNamesAndTheFirstFreeNumber) {
  TestProgramDir dir(false);
  EXPECT_EQ(DefaultMainName(3), "NewFile-03");
  EXPECT_EQ(DefaultSubName(12), "SubFile-12");
  const QStringList flow = PageFileExts(false), code = PageFileExts(true);
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, flow), 0);
  WriteFileBytes(dir.file("NewFile-00.Qwf"), "x");
  WriteFileBytes(dir.file("NewFile-01.qwf"), "x");  // the extension in any case
  WriteFileBytes(dir.file("NewFile-02.c"), "x");    // another kind of file
  WriteFileBytes(dir.file("NewFile-03.Qwf"), "x");
  // Numbers are tried from 0 upwards. 00, 01 and 03 are taken by flow files, while 02 exists only
  // as a .c file and is free for a flow page. For a code page it is the other way round: 02 is
  // taken and 03 is not.
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, flow), 2);
  EXPECT_EQ(FirstFreeNewFileNo(dir.path().chopped(1), 7, flow), 2);  // folder without the trailing '/'
  // A C page is saved as a C file through the dialog, and under its bare
  // default name by a build that saves it unasked: both take a number.
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, code), 0);
  WriteFileBytes(dir.file("NewFile-00"), "x");
  WriteFileBytes(dir.file("NewFile-01.C"), "x");
  WriteFileBytes(dir.file("NewFile-03.bak"), "x");  // neither
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, code), 3);
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, flow), 2);  // a bare name is not a flow file
  // With all the two-digit numbers 00 to 99 in use, the second argument comes back as the result.
  // In the calls before this one it had no effect.
  for (int k = 0; k < 100; ++k) WriteFileBytes(dir.file(DefaultMainName(k) + ".Qwf"), "x");
  EXPECT_EQ(FirstFreeNewFileNo(dir.path(), 7, flow), 7);

  // Gives the number following the one in the name. Text that is not a number counts as 0 and so
  // yields 1, and a name that does not start with "NewFile-" yields -1, so the caller can tell
  // that there is nothing to count on.
  EXPECT_EQ(NewFileNoAfter("/p/NewFile-05.Qwf"), 6);
  EXPECT_EQ(NewFileNoAfter("/p/NewFile-x5.Qwf"), 1);
  EXPECT_EQ(NewFileNoAfter("/p/NewFile-"), 1);
  EXPECT_EQ(NewFileNoAfter("/p/Robot.Qwf"), -1);
}

TEST(PageFileNames, HistoryNamesCountUp) {
  // A fixed time makes the stamp predictable: 190706-123456 is the date followed by the time of
  // day.
  const QDateTime when(QDate(2019, 7, 6), QTime(12, 34, 56));
  struct Case {
    QString path;
    bool code;
    QString name;
    int historyNo;
  };
  // A history suffix is recognised only as a whole, number and stamp together, at the end of the
  // file name: "A_#1" is an ordinary name, and a suffix in a folder name is ignored. The number
  // found is increased by one and padded to at least three digits, so 999 goes to 1000 without
  // being cut. An unreadable number such as "abc" counts as 1. The code flag picks the extension,
  // whatever the path had.
  const Case cases[] = {
      {"/u/Line.Qwf", false, "/u/Line_#001-190706-123456.Qwf", 0},
      {"/u/Line_#001-190101-010101.Qwf", false, "/u/Line_#002-190706-123456.Qwf", 1},
      {"/u/Line_#041-190101-010101.c", true, "/u/Line_#042-190706-123456.c", 41},
      {"/u/Line.Qwf", true, "/u/Line_#001-190706-123456.c", 0},
      {"/u/A_#1.Qwf", false, "/u/A_#1_#001-190706-123456.Qwf", 0},
      {"A.Qwf", false, "A_#001-190706-123456.Qwf", 0},  // short name, no folder
      {"", false, "_#001-190706-123456.Qwf", 0},
      {"/u/x_#005-190101-0101/A.Qwf", false, "/u/x_#005-190101-0101/A_#001-190706-123456.Qwf", 0},
      {"/u/_#007-190101-010101.Qwf", false, "/u/_#008-190706-123456.Qwf", 7},
      {"/u/L_#abc-190101-010101.Qwf", false, "/u/L_#002-190706-123456.Qwf", 1},
      {"/u/L_#999-190101-010101.Qwf", false, "/u/L_#1000-190706-123456.Qwf", 999},
      {"/u/L_#1000-190101-010101.Qwf", false, "/u/L_#1001-190706-123456.Qwf", 1000},
      {"/u/L_#12345-190101-010101.Qwf", false, "/u/L_#12346-190706-123456.Qwf", 12345},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeHistoryName(c.path, c.code, when), c.name) << c.path.toStdString();
    // MakeHistoryName also stores the number it found in the global HistoryNo, with 0 for a name
    // that had no suffix. The comparison must follow the call directly, as the next row overwrites
    // it.
    EXPECT_EQ(HistoryNo, c.historyNo) << c.path.toStdString();
  }
}

TEST(PageFileNames, CallNamesStayInTheProgramFolder) {
  struct Case {
    QString call, name, path;
  };
  // Everything up to the last slash or backslash is dropped, so a call cannot climb out of the
  // program folder by "..". The name loses its flow extension, the path keeps it as given. ".."
  // and an empty call name no file and give an empty path. The absolute rows count on those files
  // not existing where the test runs.
  const Case cases[] = {
      {"Sub1", "Sub1", "/prog/Sub1"},
      {"Sub1.Qwf", "Sub1", "/prog/Sub1.Qwf"},
      {"Sub1.qwf", "Sub1", "/prog/Sub1.qwf"},
      {"C:\\Users\\pupil\\HX9P\\Sub1", "Sub1", "/prog/Sub1"},
      {"/home/other/Sub1.Qwf", "Sub1", "/prog/Sub1.Qwf"},
      {"../../etc/passwd", "passwd", "/prog/passwd"},
      {"..", "..", ""},
      {"a/..", "..", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubProgramName(c.call), c.name) << c.call.toStdString();
    EXPECT_EQ(SubProgramPath(c.call, "/prog/"), c.path) << c.call.toStdString();
  }
}

// A call's absolute path is taken while it names an existing flow file; a
// path to another kind of file, or to nothing, falls back to the name in the
// program folder.
TEST(PageFileNames, CallPathsNamingAnExistingFlowFileAreHonoured) {
  TestProgramDir dir(false);
  WriteFileBytes(dir.file("other/Sub1.Qwf"), "x");
  WriteFileBytes(dir.file("other/Low.qwf"), "x");
  WriteFileBytes(dir.file("other/notes.txt"), "x");
  struct Case {
    QString call, path;
  };
  // The match ignores the case of the extension, and the extension may be left out, but the path
  // returned is the one on disk: Sub1.QWF yields Sub1.Qwf. A path that ends in a slash has no file
  // name and gives an empty result.
  const Case cases[] = {
      {dir.file("other/Sub1.Qwf"), dir.file("other/Sub1.Qwf")},
      {dir.file("other/Sub1.QWF"), dir.file("other/Sub1.Qwf")},
      {dir.file("other/Sub1"), dir.file("other/Sub1.Qwf")},
      {dir.file("other/Low.Qwf"), dir.file("other/Low.qwf")},
      {dir.file("other/notes.txt"), "/prog/notes.txt"},  // never another kind of file there
      {dir.file("other/Gone.Qwf"), "/prog/Gone.Qwf"},
      {dir.file("other/"), ""},
      {"C:\\Users\\pupil\\Sub1.Qwf", "/prog/Sub1.Qwf"},
  };
  for (const Case& c : cases) EXPECT_EQ(SubProgramPath(c.call, "/prog/"), c.path) << c.call.toStdString();
}

TEST(PageFileNames, FlowFileToOpenAddsTheExtensionInAnyCase) {
  TestProgramDir dir(false);
  WriteFileBytes(dir.file("Low.qwf"), "x");
  WriteFileBytes(dir.file("Both.Qwf"), "x");
  // Both spellings side by side need a file system that tells upper from lower case; on any other
  // the two writes would hit one file.
  WriteFileBytes(dir.file("Both.qwf"), "x");
  EXPECT_EQ(FlowFileToOpen(dir.file("Low")), dir.file("Low.qwf"));
  // When both spellings exist .Qwf wins, and it is also the extension added when no file is found.
  // A name that already has another extension is returned as it is.
  EXPECT_EQ(FlowFileToOpen(dir.file("Both")), dir.file("Both.Qwf"));
  EXPECT_EQ(FlowFileToOpen(dir.file("None")), dir.file("None.Qwf"));
  EXPECT_EQ(FlowFileToOpen(dir.file("Named.txt")), dir.file("Named.txt"));
  // The dot belongs to the folder, so the file has no extension.
  EXPECT_EQ(FileExt("/a.b/c"), "");
  EXPECT_EQ(BaseFileName("C:\\x\\Robot.Qwf"), "Robot");
  EXPECT_EQ(PageFileFilter(false).section(";;", 0, 0), "Q-Weave (*.Qwf *.qwf *.QWF)");
  EXPECT_EQ(PageFileFilter(true).section(";;", 0, 0), "C-Code (*.c *.C)");
}

TEST(SubNumbers, AFileKeepsItsNumberAndNewFilesTakeTheLowestFree) {
  struct Call {
    int val1;
    QString cmt;
  };
  struct Case {
    std::vector<Call> calls;
    QString name;
    bool main;
    int number;
  };
  // The {0, ""} entry that closes most of these lists is the call still waiting for its number. It
  // must neither take a number nor match a file.
  std::vector<Call> full{{0, ""}};
  for (int k = 1; k <= 30; ++k) full.push_back({k, QString("F%1").arg(k)});
  std::vector<Call> plainFull{{0, ""}};
  for (int k = 1; k <= 29; ++k) plainFull.push_back({k, QString("F%1").arg(k)});
  // On the main page a file already called returns its number; otherwise the lowest free one is
  // given, never 30, and 0 when none is left. On a sub page the number after the highest is used:
  // 1 and 3 lead to 4. With 29 and 30 taken nothing follows, so the search starts again and finds
  // 1. An empty name matches no call and simply takes a free number.
  const Case cases[] = {
      {{{0, ""}}, "A", true, 1},
      {{{1, "A"}, {2, "B"}, {3, "C"}, {0, ""}}, "D", true, 4},
      {{{1, "A"}, {3, "C"}, {0, ""}}, "D", true, 2},                  // the gap of a deleted call
      {{{1, "A"}, {4, "B"}, {0, ""}}, "B", true, 4},                  // already called: its number
      {{{1, "A"}, {4, "C:\\old\\B"}, {0, ""}}, "B", true, 4},        // same file under a Windows path
      {{{1, "A"}, {4, "B"}, {0, ""}}, "", true, 2},                   // no file yet
      {{{30, "T"}, {0, ""}}, "T", true, 30},                          // the interrupt keeps its number
      {{{30, "T"}, {0, ""}}, "A", true, 1},
      {full, "New", true, 0},                                         // every number taken
      {plainFull, "New", true, 0},                                    // 30 is only the interrupt
      {plainFull, "F7", true, 7},
      {{{1, "A"}, {3, "C"}}, "D", false, 4},                          // sub page: after the highest
      {{{29, "A"}, {30, "T"}}, "D", false, 1},
      {{{999, "X"}, {0, ""}}, "D", true, 1},                          // a damaged number is not handed out
  };
  for (const Case& c : cases) {
    std::vector<QWEAVE> blocks;
    for (const Call& call : c.calls) {
      QWEAVE b;
      b.sno = b.cno = kSubCall, b.val1 = call.val1, b.cmt = call.cmt;
      blocks.push_back(b);
      QWEAVE other;
      // If these blocks were counted, the sub page row with calls 1 and 3 would see 5 as the
      // highest number and give 6 instead of 4.
      other.sno = other.cno = kWait, other.val1 = 5;  // not a call: never counts
      blocks.push_back(other);
    }
    std::vector<const QWEAVE*> ptrs;
    // Pointers are collected only after the vector has stopped growing, since push_back may move
    // its elements.
    for (auto& b : blocks) ptrs.push_back(&b);
    EXPECT_EQ(FreeSubNumber(ptrs.data(), static_cast<int>(ptrs.size()), c.name, c.main, "/prog/"), c.number)
        << c.name.toStdString() << " main " << c.main;
  }
}

// A call names a file of the program folder by its name alone and any other
// file by its whole path; calls are told apart by the file they reach.
TEST(SubProgramFiles, CallsNameTheirFileByProgramFolderOrWholePath) {
  // The folder comes from the page's own path, with its closing slash. A page without a path falls
  // back to the second argument.
  EXPECT_EQ(ProgramFolderOf("/prog/Robot.Qwf", "/last/"), "/prog/");
  EXPECT_EQ(ProgramFolderOf("", "/last/"), "/last/");

  struct NameCase {
    QString path, folder, name;
  };
  // Paths are compared after resolving "." and "..", and the folder may lack its closing slash.
  // Only a flow file directly in the program folder is shortened to its bare name; one in a
  // subfolder keeps its whole path, because the bare name would be looked up in the program folder
  // itself.
  const NameCase names[] = {
      {"/prog/Turn.Qwf", "/prog/", "Turn"},
      {"/prog/Turn.qwf", "/prog", "Turn"},
      {"/prog/./Turn.Qwf", "/prog/sub/../", "Turn"},
      {"/prog/Turn.bak", "/prog/", "Turn.bak"},  // a bare Turn would reach Turn.Qwf
      {"/lib/Turn.Qwf", "/prog/", "/lib/Turn.Qwf"},
      {"/prog/sub/Turn.Qwf", "/prog/", "/prog/sub/Turn.Qwf"},
  };
  for (const NameCase& c : names) EXPECT_EQ(CallNameFor(c.path, c.folder), c.name) << c.path.toStdString();

  TestProgramDir dir(false);
  const QString prog = dir.file("prog/");
  WriteFileBytes(prog + "Turn.Qwf", "x");
  // This file has to exist, as an absolute path counts only when it reaches a flow file. Without
  // it the fourth row would fall back to Turn in the program folder and the two calls would
  // compare as equal.
  WriteFileBytes(dir.file("B/Turn.Qwf"), "x");
  struct SameCase {
    QString a, b;
    bool same;
  };
  // The calls are resolved first and the results compared, so spelling does not matter. Two empty
  // calls are the same, but two calls of ".." are not: they hold text that leads to no file.
  const SameCase calls[] = {
      {"Turn", prog + "Turn.Qwf", true},
      {"Turn", "Turn.Qwf", true},
      {"Turn", "C:\\Users\\pupil\\Turn", true},  // an older file's Windows path: the name counts
      {"Turn", dir.file("B/Turn.Qwf"), false},
      {dir.file("B/Turn"), dir.file("B/./Turn.Qwf"), true},
      {"Turn", "Spin", false},
      {"", "", true},  // two calls without a file
      {"", "Turn", false},
      {"..", "..", false},
  };
  for (const SameCase& c : calls)
    EXPECT_EQ(SameCalledFile(c.a, c.b, prog), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

std::vector<QWEAVE> Calls(const std::vector<std::pair<int, QString>>& calls) {
  std::vector<QWEAVE> blocks;
  for (const auto& [number, file] : calls) blocks.push_back(MakeBlock(kSubCall, kSubCall, number, 0, 0, file));
  return blocks;
}
// The pointers lead into the caller's vector, which must stay alive and unchanged while they are
// used. Callers therefore keep the blocks in a named local instead of passing the result of
// Calls() straight in.
std::vector<const QWEAVE*> Pointers(const std::vector<QWEAVE>& blocks) {
  std::vector<const QWEAVE*> ptrs;
  for (const QWEAVE& b : blocks) ptrs.push_back(&b);
  return ptrs;
}

// A file of the program folder and one of the same name elsewhere are two
// sub-programs.
TEST(SubNumbers, SameNamedFilesOfTwoFoldersTakeTwoNumbers) {
  TestProgramDir dir(false);
  const QString prog = dir.file("prog/");
  const QString other = dir.file("B/Turn.Qwf");
  WriteFileBytes(prog + "Turn.Qwf", "x");
  WriteFileBytes(other, "x");
  struct Case {
    std::vector<std::pair<int, QString>> calls;
    QString name;
    int number;
  };
  // Both files exist, so the bare name and the whole path can be told apart. With `other` on 1,
  // the bare "Turn" takes 2. In the last row the whole path leads to the program folder's own
  // file, which "Turn" already calls as 1, so no new number is used.
  const Case cases[] = {
      {{{1, other}, {0, ""}}, "Turn", 2},
      {{{1, other}, {0, ""}}, other, 1},
      {{{1, "Turn"}, {0, ""}}, other, 2},
      {{{1, "Turn"}, {0, ""}}, prog + "Turn.Qwf", 1},
  };
  for (const Case& c : cases) {
    const std::vector<QWEAVE> blocks = Calls(c.calls);
    const std::vector<const QWEAVE*> ptrs = Pointers(blocks);
    EXPECT_EQ(FreeSubNumber(ptrs.data(), static_cast<int>(ptrs.size()), c.name, true, prog), c.number)
        << c.name.toStdString();
  }
}

TEST(SubNumbers, PastedCallsTakeTheNumberOfTheirFileOrAFreeOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, QString>> main, pasted;
    std::vector<int> numbers;
  };
  // Calls are handled in order, and a number given to one counts for the next: B cannot keep 2 and
  // takes 3, so D, which came with 3, moves on to 4. Two calls of one file end up with one number.
  // A number that is free or already belongs to the same file is kept, 30 included, but 30 is not
  // handed out as a replacement.
  const Case cases[] = {
      {"number held by another file", {{1, "A"}, {2, "C"}}, {{2, "B"}}, {3}},
      {"file called already", {{1, "A"}, {2, "C"}}, {{5, "A"}}, {1}},
      {"number free", {{1, "A"}}, {{2, "B"}}, {2}},
      {"a copy of a call", {{1, "A"}, {2, "B"}}, {{2, "B"}}, {2}},
      {"two calls of one file", {{1, "A"}, {2, "C"}}, {{2, "B"}, {2, "B"}}, {3, 3}},
      {"an earlier pasted call holds the number", {{1, "A"}, {2, "C"}}, {{2, "B"}, {3, "D"}}, {3, 4}},
      {"no file, number of another call without one", {{1, ""}}, {{1, ""}}, {1}},
      {"no file, number of a file", {{1, "A"}}, {{1, ""}}, {2}},
      {"the interrupt of another file", {{30, "T"}}, {{30, "U"}}, {1}},
      {"the interrupt, free", {{1, "A"}}, {{30, "T"}}, {30}},
      {"a damaged number", {}, {{999, "X"}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QWEAVE> main = Calls(c.main);
    const std::vector<const QWEAVE*> ptrs = Pointers(main);
    std::vector<QWEAVE> records = Calls(c.pasted);
    records.push_back(MakeBlock(kWait, kWait, 2));  // not a call: left as it is
    ASSERT_TRUE(NumberPastedCalls(ptrs.data(), static_cast<int>(ptrs.size()), records, "/prog/"));
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      EXPECT_EQ(records[i].val1, c.numbers[i]) << i;
      // Only the number may change; the file text stays as it was pasted.
      EXPECT_EQ(records[i].cmt, c.pasted[i].second);
    }
    EXPECT_EQ(records.back().val1, 2);
  }

  // No number left: nothing changes.
  std::vector<std::pair<int, QString>> full;
  for (int k = 1; k <= kLastPlainSubPage; ++k) full.push_back({k, QString("F%1").arg(k)});
  const std::vector<QWEAVE> main = Calls(full);
  const std::vector<const QWEAVE*> ptrs = Pointers(main);
  // The first call could keep 3, since F3 is already number 3, but the second finds every plain
  // number taken. One call that cannot be numbered makes the whole paste fail, and its own 3 is
  // left in place.
  std::vector<QWEAVE> records = Calls({{3, "F3"}, {3, "New"}});
  EXPECT_FALSE(NumberPastedCalls(ptrs.data(), static_cast<int>(ptrs.size()), records, "/prog/"));
  EXPECT_EQ(records[1].val1, 3);
}
