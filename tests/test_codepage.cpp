// C-Code pages: the header that carries the set-up, the template of a new page,
// opening and saving C files, the header rewrite, the check for a file changed
// on disk, and the save before a build.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSplitter>

#include "core/CodeGen.h"
#include "core/SetupCodec.h"
#include "core/CodePage.h"
#include "core/FileNames.h"
#include "editor/PageWidgets.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Two slashes and 80 dashes, 82 characters. Tests compare whole lines with it, so the width is
// part of the header format.
const QString kRule = "//" + QString(80, '-');

// Lays the header out by position, and the tests index into it: the set-up line is at 4, the names
// start at 5, and six lines follow them. The size is 11 plus the names, so ten names give 21
// lines, with the includes at 16 to 19 and the closing rule at 20.
QStringList Header(const QString& setupLine, const QStringList& names) {
  QStringList lines = {kRule, "// Title: Main - [ Line.c ]", "// Build:Q  [ Ver ] - [ Build_V190617 ]", kRule,
                       setupLine};
  lines += names;
  lines += {kRule, "#include \"V_Main.h\"", "#include \"V_I2C.h\"", "#include \"V_SIO.h\"", "#include \"V_EIO.h\"",
            kRule};
  return lines;
}

// --- Header ------------------------------------------------------------------------------------

TEST(CodeHeader, SetupLineColumns) {
  // `cno` is the record kind that SetupRecFromHeader picks, not something written in the line. It
  // follows from the second value: 5 gives 7, while 10 and 110000 give 8.
  struct Case {
    const char* line;
    int v1, v2, v3, cno;
    const char* cmt;
  };
  // A value that is no number falls back to its own default: 111111, 110000 or 0. One bad value
  // leaves its neighbours alone, as "abcdef" still reads 110000 and 4 after it. The comment runs
  // from the first "cmt:" to the end of the line, so a second "cmt:" is part of its text.
  const Case cases[] = {
      {"// SetupVal:101111-110000-000004,cmt:note", 101111, 110000, 4, 8, "note"},
      {"// SetupVal:abcdef-110000-000004,cmt:", 111111, 110000, 4, 8, ""},  // letters: the default
      {"// SetupVal:111111-000005-000000,cmt:x", 111111, 5, 0, 7, "x"},     // val2 below 10: no sub-I/O record
      {"// SetupVal:111111-000010-0000xx,cmt:", 111111, 10, 0, 8, ""},
      {"// SetupVal:", 111111, 110000, 0, 8, ""},                          // a line cut short
      {"// SetupVal:000001-110000-000000,cmt:a,cmt:b", 1, 110000, 0, 8, "a,cmt:b"},
  };
  for (const Case& c : cases) {
    // The line is passed as a whole one-line header, so the set-up must be found without rules,
    // title or includes around it.
    const CodeHeaderValues h = ReadCodeHeader({QString::fromLatin1(c.line)});
    ASSERT_TRUE(h.hasSetup) << c.line;
    EXPECT_EQ(h.val[0], c.v1) << c.line;
    EXPECT_EQ(h.val[1], c.v2) << c.line;
    EXPECT_EQ(h.val[2], c.v3) << c.line;
    EXPECT_EQ(h.cmt, QString::fromLatin1(c.cmt)) << c.line;
    EXPECT_EQ(SetupRecFromHeader(h).cno, c.cno) << c.line;
  }
  EXPECT_FALSE(ReadCodeHeader({"//SetupVal:111111-110000-000000,cmt:"}).hasSetup);  // one column off
}

TEST(CodeHeader, EitherRecordKindDecodesTheSameSetup) {
  // 5 lies below the limit of 10 that separates the two record kinds, the other two above it. Each
  // is decoded as kind 7 and then as kind 8.
  for (const int v2 : {5, 110000, 110023}) {
    const int values[3] = {101110, v2, 1234};
    DecodeSetupVal(7, values);
    // DecodeSetupVal leaves its result in globals, so the outcome for kind 7 is copied here before
    // the call for kind 8 overwrites it.
    int modes7[kConnCount];
    std::copy(std::begin(ConnMode), std::end(ConnMode), modes7);
    const TSetupFlags flags7 = SetupFlags;
    const int id7 = subIoId;
    DecodeSetupVal(8, values);
    EXPECT_TRUE(std::equal(std::begin(ConnMode), std::end(ConnMode), modes7)) << v2;
    EXPECT_EQ(SetupFlags.useUss, flags7.useUss);
    EXPECT_EQ(SetupFlags.adv, flags7.adv);
    EXPECT_EQ(subIoId, id7);
  }
}

TEST(CodeHeader, ConnectorNamesAndWhereReadingStops) {
  // 200 + 7 + 60 characters, but 274 bytes in the ANSI code page, as the seven in the middle take
  // two bytes each. The limit of 255 therefore falls inside the run of 'y'.
  const QString longName = QString(200, 'x') + QString::fromUtf8("日本語テキスト") + QString(60, 'y');
  const QStringList lines = {
      "// CN01:Ball",
      QString::fromUtf8("// CN03:左タッチ"),
      "// CNab:Fallback",   // no number: connector 1
      "// CN11:Nowhere",    // outside 1..10: ignored
      "// CN00:Nowhere",
      "// CN10:" + longName,
      "#include \"V_Main.h\"",
      "// CN02:TooLate",  // after the includes
      "// SetupVal:000000-000000-000000,cmt:",
  };
  // Reading ends at the first "#include". The set-up line and the CN02 name below it are not
  // taken, which is why hasSetup and nameSet[1] stay false.
  const CodeHeaderValues h = ReadCodeHeader(lines);
  EXPECT_FALSE(h.hasSetup);
  EXPECT_TRUE(h.nameSet[0]);
  EXPECT_EQ(h.name[0], "Fallback");  // the later line wins
  EXPECT_FALSE(h.nameSet[1]);
  EXPECT_EQ(h.name[2], QString::fromUtf8("左タッチ"));
  // At most 255 bytes: 200 letters, 7 double-byte characters (14 bytes), then
  // 41 of the 60 letters.
  EXPECT_TRUE(h.nameSet[9]);
  // AnsiLength counts bytes, not characters: the name kept has 248 characters and fills the 255
  // bytes exactly.
  EXPECT_LE(AnsiLength(h.name[9]), 255);
  EXPECT_EQ(h.name[9], QString(200, 'x') + QString::fromUtf8("日本語テキスト") + QString(41, 'y'));
  // U+FFFD would show that the cut had split a double-byte character and left half of it to be
  // decoded.
  EXPECT_FALSE(h.name[9].contains(QChar(0xFFFD)));
  // The limit falls between the two bytes of the last character. It has to go as a whole, leaving
  // 254 bytes rather than 255 with a broken end.
  const QString odd = "// CN01:" + QString(254, 'x') + QString::fromUtf8("語");  // 254 + 2 bytes
  EXPECT_EQ(ReadCodeHeader({odd}).name[0], QString(254, 'x'));
}

// A header as the writer makes it: set-up value `v1`, connector names
// `<prefix>1` to `<prefix>10`.
QStringList WriterHeader(const QString& v1, const QString& prefix) {
  QStringList names;
  // Two digits keep the name at the same column for connectors 1 to 9 and for 10. The prefix is
  // joined on after formatting, so a percent sign in it would not be read as a format.
  for (int k = 1; k <= kConnCount; ++k) names << QString::asprintf("// CN%02d:", k) + prefix + QString::number(k);
  return Header("// SetupVal:" + v1 + "-110000-000000,cmt:", names);
}

TEST(CodeHeader, RewriteReplacesOnlyTheWritersLines) {
  const QStringList oldHeader = WriterHeader("111111", "old");
  const QStringList newHeader = WriterHeader("222222", "new");
  ASSERT_EQ(newHeader.size(), 21);
  // The body has rules of its own, identical to the header's. A rewrite that took out rules by
  // their text alone would eat these too.
  const QStringList body = {"// Program Name : ", kRule, "void user_main(void)", "{", "  ;", "}", kRule};
  const QString note = "// Line follower, second try";
  const QString mine = "#include \"MyRobot.h\"";
  // The list is taken by value, so removing a line leaves oldHeader whole for the other cases.
  // Index 9 is the line of connector 5, since the names start at index 5.
  const auto without = [](QStringList lines, int index) {
    lines.removeAt(index);
    return lines;
  };
  struct Case {
    const char* name;
    QStringList text, rewritten;
  };
  // Lines of the user keep their place relative to the header lines around them. In the second
  // case the extra include sits between the last header include and the closing rule, and must
  // still be there after both neighbours are replaced.
  const Case cases[] = {
      {"the header and the body", oldHeader + body, newHeader + body},
      {"a note on line 1 and an include below the header's",
       QStringList{note} + oldHeader.mid(0, 20) + QStringList{mine} + oldHeader.mid(20) + body,
       QStringList{note} + newHeader.mid(0, 20) + QStringList{mine} + newHeader.mid(20) + body},
      {"an include after the header", oldHeader + QStringList{mine} + body, newHeader + QStringList{mine} + body},
      {"a deleted connector line comes back in its place", without(oldHeader, 9) + body, newHeader + body},
      // Read back, a second set-up line would win over the new one.
      {"an old set-up line with no place in the new header",
       oldHeader.mid(0, 5) + QStringList{"// SetupVal:333333-110000-000000,cmt:"} + oldHeader.mid(5) + body,
       newHeader + body},
      {"the includes without their closing rule", oldHeader.mid(0, 20) + QStringList{"int x;"},
       newHeader + QStringList{"int x;"}},
      // Without the header's includes there is no header: the user's text
      // stays whole below the new one.
      {"no header", {"int a;", kRule, "#include <x.h>", "//--------x", "int b;"},
       newHeader + QStringList{"int a;", kRule, "#include <x.h>", "//--------x", "int b;"}},
      {"an empty text", {}, newHeader},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide the ones after it. The case name
  // tells them apart.
  for (const Case& c : cases) EXPECT_EQ(WithNewCodeHeader(c.text, newHeader), c.rewritten) << c.name;
}

TEST(CodeHeader, WrittenHeaderReadsBack) {
  // The header writer takes its values from these globals, so they are set before it runs and the
  // values read back are compared with them.
  SetupRec.val1 = 101010;
  SetupRec.val2 = 110023;
  SetupRec.val3 = 4;
  SetupRec.cmt = QString::fromUtf8("メモ");
  for (int i = 0; i < kConnCount; ++i) ConnName[i] = QStringLiteral("N%1").arg(i + 1);
  ConnName[4].clear();
  CodeGen::Listing listing(false, 0);
  CodeGen::WriteSourceHeader({false, "Main - [ a.c ]", "Q", "/b/Build_V190617/"}, BoardSetup, listing);
  // 21 lines even though connector 5 has no name: the writer still gives it a line.
  ASSERT_EQ(listing.Count(), 21);
  const CodeHeaderValues h = ReadCodeHeader(listing.Lines());
  ASSERT_TRUE(h.hasSetup);
  EXPECT_EQ(h.val[0], 101010);
  EXPECT_EQ(h.val[1], 110023);
  EXPECT_EQ(h.val[2], 4);
  EXPECT_EQ(h.cmt, QString::fromUtf8("メモ"));
  for (int i = 0; i < kConnCount; ++i) {
    // True for the cleared connector 5 as well. A line with an empty name counts as set, which
    // differs from a missing line, where the reader leaves nameSet false.
    EXPECT_TRUE(h.nameSet[i]);
    EXPECT_EQ(h.name[i], ConnName[i]);
  }
  // Rewriting a header with itself must change nothing, otherwise repeated set-up changes would
  // make the text grow or drift.
  EXPECT_EQ(WithNewCodeHeader(listing.Lines(), listing.Lines()), listing.Lines());
}

// --- Files -------------------------------------------------------------------------------------

TEST(CodeFile, LineEndsAndRoundTrip) {
  TestProgramDir dir(false);
  struct Case {
    QByteArray bytes;
    QStringList lines;
    QByteArray written;
  };
  // Reading accepts CR LF, a lone LF and a lone CR. Writing puts CR LF after each line, the last
  // one included, so "a\nb" gains a line end it did not have. No lines at all give an empty file,
  // not a single line end.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"a\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"a\rb\r", {"a", "b"}, "a\r\nb\r\n"},
      {"a\r\n\r\n", {"a", ""}, "a\r\n\r\n"},  // a final empty line survives
      {"", {}, ""},
      {"\x93\xfa\x96\x7b\r\n", {QString::fromUtf8("日本")}, "\x93\xfa\x96\x7b\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = dir.file("a.c");
    WriteFileBytes(path, c.bytes);
    QString text;
    ASSERT_TRUE(ReadCodeFile(path, text));
    EXPECT_EQ(TextLines(text), c.lines) << c.bytes.toStdString();
    ASSERT_TRUE(WriteCodeFile(path, TextLines(text)));
    EXPECT_EQ(ReadFileBytes(path), c.written) << c.bytes.toStdString();
  }
  // The optional third argument receives the reason of a failure. The loop above leaves it out, so
  // it must be allowed to be absent.
  QString text;
  QString reason;
  EXPECT_FALSE(ReadCodeFile(dir.file("missing.c"), text, &reason));
  EXPECT_FALSE(reason.isEmpty());
}

TEST(CodeFile, UntouchedLinesComeBackByteForByte) {
  TestProgramDir dir(false);
  struct Case {
    const char* name;
    QByteArray file;
    QString added;  // a line added to the file, and its bytes
    QByteArray addedBytes;
  };
  // Every case starts with bytes that a plain decode and encode could alter or lose. The expected
  // file is the old bytes followed by the added line in the encoding that the file was found to
  // have.
  const Case cases[] = {
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF// \xE9\x80\xB2\r\nint a;\r\n", QString::fromUtf8("// café"),
       "// caf\xC3\xA9"},
      {"UTF-8", "// \xE5\x89\x8D\xE9\x80\xB2 caf\xC3\xA9\r\n", QString::fromUtf8("// 進"), "// \xE9\x80\xB2"},
      {"Shift-JIS", "// \x91\x4F\x90\x69\r\n", QString::fromUtf8("// 進"), "// \x90\x69"},
      // 0xED40 and 0xFA5C are one character; written anew it takes one code.
      {"a Shift-JIS character of two codes", "// \xED\x40\r\n", "x", "x"},
      {"a byte that is no Shift-JIS character", "// \x85\x40\r\n", "x", "x"},
  };
  for (const Case& c : cases) {
    const QString path = dir.file("a.c");
    WriteFileBytes(path, c.file);
    QString text;
    // Filled while reading and handed to both writes. It carries what the text alone cannot: the
    // encoding, and what is needed to give unchanged lines their old bytes back.
    CodeFileForm form;
    ASSERT_TRUE(ReadCodeFile(path, text, nullptr, &form)) << c.name;
    ASSERT_TRUE(WriteCodeFile(path, TextLines(text) << c.added, &form)) << c.name;
    EXPECT_EQ(ReadFileBytes(path), c.file + c.addedBytes + "\r\n") << c.name;
    // Saved again, the file is still what it was.
    ASSERT_TRUE(WriteCodeFile(path, TextLines(text) << c.added << "y", &form)) << c.name;
    // The same form serves the second write, so the first write must leave it fit for the file as
    // it now stands. Here that means the byte-order mark is not doubled and the odd bytes still
    // match.
    EXPECT_EQ(ReadFileBytes(path), c.file + c.addedBytes + "\r\ny\r\n") << c.name;
  }
}

TEST(CodeFile, ALineTheEncodingCannotHoldIsNotWritten) {
  TestProgramDir dir(false);
  const QString path = dir.file("a.c");
  WriteFileBytes(path, "int a;\r\n");
  // Two of the lines cannot be held in Shift-JIS, at index 1 and 2. The write reports the first
  // one, counted from 0.
  const QStringList lines = {"int a;", QString::fromUtf8("// café – résumé"), QString::fromUtf8("// ü")};
  CodeFileForm form;  // a new page's file: Shift-JIS
  const CodeWriteResult refused = WriteCodeFile(path, lines, &form);
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.unheldLine, 1);
  // The refusal has to come before the file is opened for writing. Otherwise the old content would
  // already be gone when the bad line is met.
  EXPECT_EQ(ReadFileBytes(path), "int a;\r\n");
  form.encoding = TextEncoding::Utf8;
  const CodeWriteResult written = WriteCodeFile(path, lines, &form);
  EXPECT_TRUE(written.written);
  // -1 stands for no such line, since 0 is a valid index.
  EXPECT_EQ(written.unheldLine, -1);
  // The form came from no file, so UTF-8 is written without a byte-order mark.
  EXPECT_EQ(ReadFileBytes(path), "int a;\r\n" + lines[1].toUtf8() + "\r\n" + lines[2].toUtf8() + "\r\n");
}

TEST(CodeFile, ChangedSinceTheStamp) {
  TestProgramDir dir(false);
  const QString path = dir.file("a.c");
  // A missing file does not count as changed, even against a stamp a day old.
  EXPECT_FALSE(FileChangedSince(path, QDateTime::currentDateTime().addDays(-1)));  // no file
  WriteFileBytes(path, "x");
  const QDateTime stamp = FileAge(path);
  EXPECT_FALSE(FileChangedSince(path, stamp));
  EXPECT_FALSE(FileChangedSince(path, QDateTime()));  // a template page has no stamp
  // The file is now five seconds newer than the stamp, which is what a save by another program
  // looks like.
  EXPECT_TRUE(FileChangedSince(path, stamp.addSecs(-5)));
}

// --- The Main page in the C-Code style ----------------------------------------------------------

class CodePageTest : public MainWindowTest {
 protected:
  // The base fixture comes first, as it provides the window and the program folder used here. The
  // click then turns the Main page to the C-Code style, and the test stops if the switch did not
  // happen.
  void SetUp() override {
    MainWindowTest::SetUp();
    main_->mmCodeClick();
    ASSERT_TRUE(EdtStyle);
    // DatPath_ is where the file dialogs start. The folder name in BatFile_ turns up again in the
    // "Build:" line of the header, which the template test compares.
    DatPath_ = dir_->path() + "User/";
    QDir().mkpath(DatPath_);
    BatFile_ = dir_->path() + "Build/Build_V190617/BuildPath.Bat";
    // Stands in for the file dialog: it records the call and returns answer_ as the chosen path.
    SetFileDialogHandler([this](const FileDialogCall& call) {
      dialogs_.push_back(call);
      return answer_;
    });
  }
  void TearDown() override {
    // The style is a global that outlives the window, so it is put back here. Left on, it would
    // carry over into tests that expect a flow page.
    EdtStyle = false;
    MainWindowTest::TearDown();
  }
  QStringList MemoLines() const { return TextLines(MainPage()->memoCode->toPlainText()); }
  // A C file beside the others, opened into the Main page.
  void Open(const QString& path) {
    // A failing ASSERT in a helper leaves only the helper, not the test that called it. Checks
    // after a failed Open still run and may fail as a consequence.
    answer_ = path;
    ASSERT_TRUE(main_->OpenCodeFile());
  }
  // Sets the modification time directly, so a test can make a file older or newer without waiting.
  // Qt needs the file open for this; it is closed when `f` goes out of scope.
  void SetFileTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }

  // Calls in the order they were made, those from Open included.
  std::vector<FileDialogCall> dialogs_;
  // The path the next file dialog returns. Empty means the user cancelled.
  QString answer_;
};

TEST_F(CodePageTest, TemplateOfANewPage) {
  SetupRec.val1 = 111111;
  SetupRec.val2 = 110000;
  SetupRec.val3 = 0;
  // The template indents its ";" by this tab width, hence the four spaces expected below.
  TAB_Spc_ = 4;
  main_->WriteCodeTemplate();
  const QStringList lines = MemoLines();
  // 21 header lines and 7 lines of program body.
  ASSERT_EQ(lines.size(), 28);
  EXPECT_EQ(lines[0], kRule);
  EXPECT_EQ(lines[1], "// Title: " + MainPage()->windowTitle());
  EXPECT_TRUE(lines[1].contains("NewFile-"));
  EXPECT_EQ(lines[2], "// Build:" + main_->windowTitle() + " - [ Build_V190617 ]");
  EXPECT_EQ(lines[4], "// SetupVal:111111-110000-000000,cmt:");
  EXPECT_EQ(lines[20], kRule);
  EXPECT_EQ(lines.mid(21), (QStringList{"// Program Name : ", kRule, "void user_main(void)", "{", "    ;", "}", kRule}));
  EXPECT_EQ(MainPage()->BlockCount(), 28);
  EXPECT_FALSE(MainPage()->Modified);
  // A page that came from no file has no stamp, and FileChangedSince answers false for an invalid
  // one, so the template cannot be reported as changed on disk.
  EXPECT_FALSE(main_->FileAgeStamp.isValid());
  EXPECT_EQ(CurPage, 0);
}

TEST_F(CodePageTest, NewWritesTheTemplate) {
  MainPage()->memoCode->setPlainText("int old;");
  // Setting the text marks the page as modified. The flag is cleared so that New meets a page with
  // nothing unsaved.
  MainPage()->SetModified(false);
  main_->mmNewClick();
  EXPECT_EQ(MemoLines().size(), 28);
  EXPECT_EQ(MemoLines()[23], "void user_main(void)");
}

TEST_F(CodePageTest, SaveOfANeverSavedPageProposesNewFileInTheCurrentFolder) {
  main_->WriteCodeTemplate();
  MainPage()->memoCode->appendPlainText(QString::fromUtf8("// 日本語"));
  ASSERT_TRUE(MainPage()->Modified);
  answer_ = DatPath_ + "Robot.c";
  ASSERT_TRUE(main_->SaveCodeFile());
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_TRUE(dialogs_[0].save);
  // Nothing has been saved yet, so the proposal is built from the current new-file number, padded
  // to two digits, in the current folder.
  EXPECT_EQ(dialogs_[0].fileName, DatPath_ + QString::asprintf("NewFile-%02d.c", NewFileNo));
  EXPECT_EQ(dialogs_[0].folder, DatPath_);
  EXPECT_EQ(dialogs_[0].filter, main_->FileFilter());
  EXPECT_EQ(dialogs_[0].defaultSuffix, "c");

  const QByteArray bytes = ReadFileBytes(answer_);
  // ToAnsi gives the Shift-JIS bytes: a page that never came from a file is written in that
  // encoding. The last line gets its line end as well.
  EXPECT_TRUE(bytes.endsWith("}\r\n" + ToAnsi(kRule) + "\r\n" + ToAnsi(QString::fromUtf8("// 日本語")) + "\r\n"));
  EXPECT_FALSE(MainPage()->Modified);
  EXPECT_EQ(MainPage()->StatusText(2), answer_);
  EXPECT_EQ(MainPage()->windowTitle(), "Main - [ Robot.c ]");
  // Saving takes over the new file time. With the old stamp, the program's own save would look
  // like a change by someone else.
  EXPECT_EQ(main_->FileAgeStamp, FileAge(answer_));

  // Saved again: the dialog proposes the file's own name; cancelled: nothing.
  answer_.clear();
  MainPage()->memoCode->appendPlainText("x");
  EXPECT_FALSE(main_->SaveCodeFile());
  EXPECT_EQ(dialogs_.back().fileName, DatPath_ + "Robot.c");
  EXPECT_TRUE(MainPage()->Modified);
}

TEST_F(CodePageTest, SaveWithHistoryAndSaveFailure) {
  main_->WriteCodeTemplate();
  main_->mmBuildHistory->setChecked(true);
  answer_ = DatPath_ + "Line.c";
  ASSERT_TRUE(main_->SaveCodeFile());
  // With history on, the chosen name serves as a base: "Line.c" becomes "Line_#001-", some further
  // text and ".c". The page then carries the name really written, and no file of the chosen name
  // appears.
  EXPECT_TRUE(MainPage()->StatusText(2).startsWith(DatPath_ + "Line_#001-")) << MainPage()->StatusText(2).toStdString();
  EXPECT_TRUE(MainPage()->StatusText(2).endsWith(".c"));
  EXPECT_FALSE(QFile::exists(answer_));

  // A folder that cannot be written: told, the page stays modified.
  main_->mmBuildConfirm->setChecked(true);
  MainPage()->memoCode->appendPlainText("x");
  answer_ = dir_->path() + "NoSuchFolder/Line.c";
  // Drops earlier messages, so the count below covers this save alone.
  ClearBoxes();
  EXPECT_FALSE(main_->SaveCodeFile());
  EXPECT_TRUE(MainPage()->Modified);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
}

TEST_F(CodePageTest, OpenTakesTheSetupFromTheHeader) {
  const QString path = DatPath_ + "Line.c";
  QStringList lines = Header("// SetupVal:000111-110020-001001,cmt:mine",
                             {"// CN01:Ball", QString::fromUtf8("// CN02:ライン"), "// CN11:ignored"});
  lines << "void user_main(void)" << "{" << "}";
  ASSERT_TRUE(WriteCodeFile(path, lines));
  // The file has no line for connector 3, so this name must survive the opening. Names are
  // replaced one by one, not cleared first.
  ConnName[2] = "Kept";
  Open(path);
  EXPECT_EQ(dialogs_[0].folder, dir_->path() + "User/");
  EXPECT_TRUE(dialogs_[0].fileName.isEmpty());
  EXPECT_EQ(MemoLines(), lines);
  EXPECT_EQ(MainPage()->BlockCount(), lines.size());
  EXPECT_FALSE(MainPage()->Modified);
  EXPECT_EQ(MainPage()->StatusText(2), path);
  EXPECT_EQ(MainPage()->windowTitle(), "Main - [ Line.c ]");
  EXPECT_EQ(DatPath_, ExtractFilePath(path));
  EXPECT_EQ(main_->FileAgeStamp, FileAge(path));

  // The values are numbers, so leading zeros vanish: 000111 becomes 111. The connector modes still
  // count all six digits from the left, which makes ConnMode[0] 0 and ConnMode[3] 1.
  EXPECT_EQ(SetupRec.val1, 111);
  EXPECT_EQ(SetupRec.val2, 110020);
  EXPECT_EQ(SetupRec.val3, 1001);
  EXPECT_EQ(SetupRec.cmt, "mine");
  EXPECT_EQ(SetupRec.cno, 8);
  EXPECT_EQ(ConnMode[0], 0);
  EXPECT_EQ(ConnMode[3], 1);
  EXPECT_TRUE(subIoOn);
  EXPECT_TRUE(SetupFlags.useDir);
  EXPECT_TRUE(SetupFlags.useUss);
  EXPECT_EQ(ConnName[0], "Ball");
  EXPECT_EQ(ConnName[1], QString::fromUtf8("ライン"));
  EXPECT_EQ(ConnName[2], "Kept");
}

TEST_F(CodePageTest, FileWithoutSetupKeepsTheSetupAndAnEmptyFileIsUnnamed) {
  // A value no header or default here would give, so finding it again shows that the set-up was
  // left alone.
  SetupRec.val1 = 123;
  const QString plain = DatPath_ + "plain.c";
  ASSERT_TRUE(WriteCodeFile(plain, {"int main;"}));
  Open(plain);
  EXPECT_EQ(SetupRec.val1, 123);
  EXPECT_EQ(MainPage()->windowTitle(), "Main - [ plain.c ]");

  const QString empty = DatPath_ + "empty.c";
  WriteFileBytes(empty, "");
  Open(empty);
  // An empty file gives a page without lines. Its name is not taken over either: the status text
  // is empty and the title is that of a new page.
  EXPECT_EQ(MainPage()->BlockCount(), 0);
  EXPECT_TRUE(MainPage()->StatusText(2).isEmpty());
  EXPECT_TRUE(MainPage()->windowTitle().contains("NewFile-"));
}

TEST_F(CodePageTest, UnreadableFileLeavesThePageAsItWas) {
  main_->WriteCodeTemplate();
  MainPage()->memoCode->appendPlainText("int mine;");
  const QString before = MainPage()->memoCode->toPlainText();
  answer_ = DatPath_;  // a folder, not a file
  ClearBoxes();
  EXPECT_FALSE(main_->OpenCodeFile());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  // The file has to be read successfully before anything on the page is touched. Text, modified
  // flag and name are checked because a failure halfway could lose unsaved work.
  EXPECT_EQ(MainPage()->memoCode->toPlainText(), before);
  EXPECT_TRUE(MainPage()->Modified);
  EXPECT_TRUE(MainPage()->StatusText(2).isEmpty());

  answer_.clear();  // cancelled
  EXPECT_FALSE(main_->OpenCodeFile());
  EXPECT_EQ(MainPage()->memoCode->toPlainText(), before);
}

TEST_F(CodePageTest, HeaderRewriteAfterTheSetupDialog) {
  main_->WriteCodeTemplate();
  MainPage()->memoCode->appendPlainText("int mine;");
  // Cleared so that the flag found set further down can come only from the rewrite.
  MainPage()->SetModified(false);
  ConnName[0] = "Front";
  SetupRec.val3 = 4;
  main_->RewriteCodeHeader();
  const QStringList lines = MemoLines();
  // The 28 template lines and the one added. The header is replaced in place and does not grow.
  ASSERT_EQ(lines.size(), 29);
  EXPECT_EQ(lines[5], "// CN01:Front");
  EXPECT_TRUE(lines[4].startsWith("// SetupVal:") && lines[4].contains("-000004,"));
  EXPECT_EQ(lines[21], "// Program Name : ");
  EXPECT_EQ(lines.last(), "int mine;");
  EXPECT_TRUE(MainPage()->Modified);

  // A text without "#include" keeps every line below the new header.
  MainPage()->memoCode->setPlainText("void user_main(void)\n{\n}");
  main_->RewriteCodeHeader();
  // 21 new header lines above the three lines of the text.
  ASSERT_EQ(MemoLines().size(), 24);
  EXPECT_EQ(MemoLines()[20], kRule);
  EXPECT_EQ(MemoLines().mid(21), (QStringList{"void user_main(void)", "{", "}"}));
}

TEST_F(CodePageTest, SetupOkKeepsTheUsersLinesWhereTheyWere) {
  main_->WriteCodeTemplate();
  QStringList lines = MemoLines();
  lines.insert(0, "// my note");
  // The note has moved the header down by one, so its last include is now at 20 and its closing
  // rule at 21. Inserting at 21 puts the user's include between the two.
  lines.insert(21, "#include \"MyRobot.h\"");  // below the header's includes
  MainPage()->memoCode->setPlainText(lines.join('\n'));
  ConnName[1] = "Line2";
  // No dialog is run; its result is returned at once. The name set above stands for the user's
  // input.
  SetModalHandler([](QWidget*) { return static_cast<int>(mrOk); });  // the set-up dialog confirmed
  main_->btnSetupClick();
  const QStringList after = MemoLines();
  ASSERT_EQ(after.size(), lines.size());
  EXPECT_EQ(after[0], "// my note");
  // Connector 2 is normally at index 6; the note on top makes it 7.
  EXPECT_EQ(after[7], "// CN02:Line2");
  EXPECT_EQ(after[20], "#include \"V_EIO.h\"");
  EXPECT_EQ(after[21], "#include \"MyRobot.h\"");
  EXPECT_EQ(after[22], kRule);
  EXPECT_EQ(after.mid(23), lines.mid(23));
}

TEST_F(CodePageTest, Utf8FileIsSavedAsUtf8WithItsUntouchedLinesAsTheyWere) {
  const QString path = DatPath_ + "Utf8.c";
  // A byte-order mark and a comment stand above the header, and the header has no connector names.
  // Opening must cope with both, and saving must bring these bytes back unchanged.
  const QByteArray file = "\xEF\xBB\xBF// \xE9\x80\xB2\xE3\x82\x80\r\n" + ToAnsi(Header("// SetupVal:111111-110000-000000,cmt:", {}).join("\r\n")) +
                          "\r\nvoid user_main(void)\r\n{\r\n}\r\n";
  WriteFileBytes(path, file);
  Open(path);
  EXPECT_EQ(MemoLines()[0], QString::fromUtf8("// 進む"));
  MainPage()->memoCode->moveCursor(QTextCursor::End);  // on the line after the last line end
  MainPage()->memoCode->insertPlainText(QString::fromUtf8("// café"));
  answer_ = path;
  ASSERT_TRUE(main_->SaveCodeFile());
  // The old bytes are followed by the new line in UTF-8. The inserted text had no line end; the
  // writer adds it.
  EXPECT_EQ(ReadFileBytes(path), file + "// caf\xC3\xA9\r\n");
  EXPECT_FALSE(MainPage()->Modified);
}

TEST_F(CodePageTest, TextTheFileCannotHoldIsToldAndNeitherSavedNorBuilt) {
  main_->WriteCodeTemplate();
  MainPage()->memoCode->appendPlainText(QString::fromUtf8("// café – résumé"));  // line 29
  answer_ = DatPath_ + "Cafe.c";
  ClearBoxes();
  EXPECT_FALSE(main_->SaveCodeFile());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "File Error");
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_TRUE(Boxes()[0].text.contains(QString::fromUtf8("29 行目"))) << Boxes()[0].text.toStdString();
  EXPECT_TRUE(Boxes()[0].text.contains(QString::fromUtf8("// café – résumé")));
  EXPECT_TRUE(MainPage()->Modified);
  EXPECT_FALSE(QFile::exists(answer_));

  // The build stops at its save: nothing is built from '?' text.
  main_->SetBuildJob(0);
  int shown = 0;
  SetModalHandler([&shown](QWidget*) {
    ++shown;
    return static_cast<int>(mrCancel);
  });
  main_->mmBuildClick();
  // No form was shown, so the build ended before its own dialog.
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(MainPage()->Modified);
  // The boxes were not cleared in between: one is from the direct save, the second from the
  // build's save.
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(CodePageTest, StyleSwitchWritesTheTemplateAndTheSetupButtonTheHeader) {
  // The switch of style in SetUp has already written the template, without marking the page as
  // modified.
  EXPECT_EQ(MemoLines().size(), 28);
  EXPECT_FALSE(MainPage()->Modified);
  ConnName[1] = "Line2";
  SetModalHandler([](QWidget*) { return static_cast<int>(mrOk); });  // the set-up dialog confirmed
  main_->btnSetupClick();
  EXPECT_EQ(MemoLines()[6], "// CN02:Line2");
  EXPECT_EQ(MemoLines().size(), 28);
  EXPECT_TRUE(MainPage()->Modified);
}

TEST_F(CodePageTest, FileChangedOnDiskAsksForAReload) {
  const QString path = DatPath_ + "Line.c";
  ASSERT_TRUE(WriteCodeFile(path, Header("// SetupVal:111111-110000-000000,cmt:", {})));
  // A minute in the past, so that setting the time to now below gives a clearly newer file, even
  // where file times are coarse.
  SetFileTime(path, QDateTime::currentDateTime().addSecs(-60));
  Open(path);
  EXPECT_FALSE(main_->CheckFileAge(path));
  EXPECT_TRUE(Boxes().empty());

  SetFileTime(path, QDateTime::currentDateTime());
  EXPECT_TRUE(main_->CheckFileAge(path));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Line.c Modified. Please Reload File.");
  EXPECT_EQ(Boxes()[0].caption, Msg(44));
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONQUESTION);
  // The check does not take over the new time, so the warning comes back with each call.
  EXPECT_TRUE(main_->CheckFileAge(path));  // again, until opened or saved again

  answer_ = path;
  // A changed file can still be saved over from here. The save renews the stamp, and that ends the
  // warning.
  ASSERT_TRUE(main_->SaveCodeFile());
  EXPECT_FALSE(main_->CheckFileAge(path));
}

TEST_F(CodePageTest, InterruptSubProgramIsFoundInTheText) {
  main_->WriteCodeTemplate();
  // The template has no such function, so the answer changes only through the text added next.
  EXPECT_FALSE(main_->HasInterruptSub());
  MainPage()->memoCode->appendPlainText("void user_sub_30(void)\n{\n}");
  EXPECT_TRUE(main_->HasInterruptSub());
}

TEST_F(CodePageTest, SaveBeforeABuild) {
  const QString path = DatPath_ + "Line.c";
  ASSERT_TRUE(WriteCodeFile(path, Header("// SetupVal:111111-110000-000000,cmt:", {}) +
                                      QStringList{"void user_sub_30(void)", "{", "}"}));
  SetFileTime(path, QDateTime::currentDateTime().addSecs(-60));
  Open(path);

  // Not modified: nothing written, the build goes on.
  BuildJob = 0;
  // Set to the wrong value on purpose: the text contains user_sub_30, and the flag must be worked
  // out from it even when nothing needs saving.
  SetupFlags.userIntr = false;
  EXPECT_TRUE(main_->SaveCodeBeforeBuild());
  EXPECT_TRUE(SetupFlags.userIntr);
  EXPECT_EQ(main_->dlgSaveFileName, path);

  // Mode 1 asks in the settings message box: No stops, Yes writes.
  MainPage()->memoCode->appendPlainText("int added;");
  main_->SetBuildJob(1);
  // Captured by reference, so changing it later changes what the handler returns.
  int answer = mrCancel;
  std::vector<QWidget*> shown;
  SetModalHandler([&](QWidget* form) {
    shown.push_back(form);
    return answer;
  });
  EXPECT_FALSE(main_->SaveCodeBeforeBuild());
  EXPECT_TRUE(MainPage()->Modified);
  answer = mrOk;
  EXPECT_TRUE(main_->SaveCodeBeforeBuild());
  // Checked with ASSERT because the next line reads an element. One box was shown for each of the
  // two calls.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], frmMsgBox);
  EXPECT_EQ(frmMsgBox->MsgBoxMode, TfrmMsgBox::kBuildJobMode);
  EXPECT_FALSE(MainPage()->Modified);
  EXPECT_TRUE(ReadFileBytes(path).endsWith("int added;\r\n"));
  EXPECT_EQ(main_->FileAgeStamp, FileAge(path));

  // Changed by another program: the build stops after the message.
  SetFileTime(path, QDateTime::currentDateTime().addSecs(60));
  MainPage()->memoCode->appendPlainText("int more;");
  ClearBoxes();
  EXPECT_FALSE(main_->SaveCodeBeforeBuild());
  EXPECT_EQ(Boxes().size(), 1u);
  // Still two: the file on disk is checked before the question is asked, so the user is not
  // offered a save that would overwrite the other program's work.
  EXPECT_EQ(shown.size(), 2u);

  // Mode 2 writes under a history name.
  Open(path);
  // Opening again took the new file time and dropped "int more;", so the check for a changed file
  // no longer stops the save.
  MainPage()->memoCode->appendPlainText("int third;");
  main_->SetBuildJob(2);
  EXPECT_TRUE(main_->SaveCodeBeforeBuild());
  EXPECT_TRUE(MainPage()->StatusText(2).startsWith(DatPath_ + "Line_#001-"));
}

TEST_F(CodePageTest, NeverSavedPageBeforeABuildGoesThroughTheSaveDialog) {
  main_->WriteCodeTemplate();
  MainPage()->memoCode->appendPlainText("int x;");
  // Cancelling the dialog has to stop the build, as there is no file to build from.
  answer_.clear();
  EXPECT_FALSE(main_->SaveCodeBeforeBuild());
  answer_ = DatPath_ + "First.c";
  EXPECT_TRUE(main_->SaveCodeBeforeBuild());
  EXPECT_TRUE(QFile::exists(answer_));
}

TEST_F(CodePageTest, SecondNewProgramBuiltWithoutAskingKeepsTheFirst) {
  main_->SetBuildJob(0);
  SetModalHandler([](QWidget*) { return static_cast<int>(mrCancel); });  // the build dialog
  // Runs one round of New, typing and Build, and returns the name the page was saved under. The
  // checks inside are EXPECT, as ASSERT cannot be used in a function that returns a value.
  const auto program = [this](const char* statement) {
    main_->mmNewClick();
    MainPage()->memoCode->appendPlainText(QString::fromLatin1(statement));
    main_->mmBuildClick();
    EXPECT_FALSE(MainPage()->Modified);
    return MainPage()->StatusText(2);
  };
  // A page saved unasked is written under its bare default name.
  const QString first = program("int a;");
  EXPECT_EQ(first, DatPath_ + "NewFile-00");
  const QString second = program("int b;");
  EXPECT_EQ(second, DatPath_ + "NewFile-01");
  // A C file saved through the dialog under a default name takes its number too.
  WriteFileBytes(DatPath_ + "NewFile-02.c", "int c;\r\n");
  // 02 is skipped although that file has the ".c" suffix and the unasked saves have none. Looking
  // for the bare name alone would hand out the same number twice.
  const QString third = program("int d;");
  EXPECT_EQ(third, DatPath_ + "NewFile-03");
  // Read back at the end, to show that the later programs were not written over the earlier ones.
  EXPECT_TRUE(ReadFileBytes(first).endsWith("int a;\r\n"));
  EXPECT_TRUE(ReadFileBytes(second).endsWith("int b;\r\n"));
  EXPECT_EQ(ReadFileBytes(DatPath_ + "NewFile-02.c"), "int c;\r\n");
}

// --- C view of a flow page -----------------------------------------------------------------------

class CodeViewTest : public MainWindowTest {};

TEST_F(CodeViewTest, ViewIsShownBesideTheBlocksAndHiddenAgain) {
  TfrmProg* page = MainPage();
  // This fixture leaves the page in the flow style, so there must be a block for the view to
  // generate C code from.
  page->CreateBlock(0, kMotorFwd);
  page->Blocks[0]->cno = kMotorFwd;
  // isHidden tells whether the widget itself was hidden. isVisible would also be false when merely
  // its window is not on screen.
  EXPECT_TRUE(page->memoCodeView->isHidden());
  main_->mmCodeViewClick();
  EXPECT_FALSE(page->memoCodeView->isHidden());
  const QList<int> sizes = page->splCodeView->sizes();
  ASSERT_EQ(sizes.size(), 2);
  // The view gets about a third of the splitter. The tolerance of 8 pixels leaves room for the
  // handle and for rounding.
  EXPECT_NEAR(sizes[1], page->splCodeView->width() / 3, 8);
  EXPECT_TRUE(page->memoCodeView->toPlainText().contains("#include \"V_Main.h\""));
  main_->mmCodeViewClick();
  EXPECT_TRUE(page->memoCodeView->isHidden());
  // Hiding the view must leave the panel with the blocks in place.
  EXPECT_FALSE(page->pnlBase->isHidden());
}

}  // namespace
