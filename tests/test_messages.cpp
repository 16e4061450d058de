// Message lists: reading rules, the writer's layout, the shipped lists and the
// language editor window.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <set>

#include "core/LangList.h"
#include "editor/V_Language.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "tests/support/TestEnv.h"

namespace {

// The divider line the writer tests expect: two slashes, 75 dashes and CR LF, 79 bytes in all. It
// does not start with '[', so to the reader it is no entry.
const QByteArray kSep = "//" + QByteArray(75, '-') + "\r\n";

// Parses into a fresh array, so a slot no line filled stays a null string, which compares equal to
// "". The tests can therefore check for a rejected line just by looking at its slot.
struct Parsed {
  QString texts[kMsgCount];
  explicit Parsed(const QByteArray& bytes) { ParseLangList(bytes, texts); }
};

// Keeps the message table, language and list paths of the running program.
class MessageTableTest : public ::testing::Test {
 protected:
  QString savedTable[2][kMsgCount];
  // These initialisers run when the fixture object is built, before any SetUp, and gtest builds a
  // new object for each test. A derived SetUp may therefore change LangFile without losing the
  // saved paths.
  QString savedFiles[2] = {LangFile[0], LangFile[1]};
  int savedLang = LangNo;
  void SetUp() override {
    for (int l = 0; l < 2; ++l)
      for (int n = 0; n < kMsgCount; ++n) savedTable[l][n] = MsgTbl[l][n];
  }
  // Runs after a failed ASSERT too. The file dialog and modal handlers are dropped here because
  // the tests install lambdas that refer to their own locals. The message box handler is not among
  // them: a test that sets it clears it itself.
  void TearDown() override {
    for (int l = 0; l < 2; ++l) {
      for (int n = 0; n < kMsgCount; ++n) MsgTbl[l][n] = savedTable[l][n];
      LangFile[l] = savedFiles[l];
    }
    LangNo = savedLang;
    SetFileDialogHandler(nullptr);
    SetModalHandler(nullptr);
  }
};

// Each input line tries one rule. Numbers 000 and 160 lie outside the accepted range, a letter
// among the digits or a blank before '[' makes a line no entry, but blanks may pad the number. The
// character after ']' is skipped without being checked, so "[  3]x" still yields message 3.
TEST(LangListRead, LineRules) {
  const QByteArray longText(300, 'x');
  const Parsed p("// comment\r\n"
                 "[001]:first\r\n"
                 "[002]:\r\n"                 // empty text
                 "[160]:too high\r\n"
                 "[000]:zero\r\n"
                 "[abc]:letters\r\n"
                 "[1a2]:mixed\r\n"
                 "[ 12]:blank and digits\r\n"
                 "[  3]xtwo blanks, odd colon\r\n"
                 " [004]:not at the start\r\n"
                 "[005]:old\n"                // LF only
                 "[005]:new\r\n"              // later line wins
                 "[006]:" + longText + "\r\n"
                 "[007]:" + QByteArray(249, 'y') + "[008]:tail piece\r\n"
                 "[159]:" + ToAnsi(QString::fromUtf8("最後の行")));  // no line end
  EXPECT_EQ(p.texts[1], "first");
  EXPECT_EQ(p.texts[2], "");
  EXPECT_EQ(p.texts[0], "");
  EXPECT_EQ(p.texts[160], "");
  EXPECT_EQ(p.texts[12], "blank and digits");
  EXPECT_EQ(p.texts[3], "two blanks, odd colon");
  EXPECT_EQ(p.texts[4], "");
  EXPECT_EQ(p.texts[5], "new");
  // "[006]:" takes 6 of the 255 bytes, leaving 249 for the text. The other 51 are read as a piece
  // of their own, which starts with 'x' and so is ignored.
  EXPECT_EQ(p.texts[6], QString(255 - 6, 'x'));  // the first 255 bytes of the line
  // Here the prefix and 249 letters fill the 255 bytes exactly, so the next piece begins right at
  // "[008]:" and counts as a new entry.
  EXPECT_EQ(p.texts[7], QString(249, 'y'));
  EXPECT_EQ(p.texts[8], "tail piece");  // the rest of a long line that starts with '['
  EXPECT_EQ(p.texts[159], QString::fromUtf8("最後の行"));
  // The filled slots are 1, 3, 5, 6, 7, 8, 12 and 159. Counting them also catches a rejected line
  // that landed in some slot not checked above, for example "[1a2]" read as message 1 or 12.
  int taken = 0;
  for (const QString& t : p.texts) taken += !t.isEmpty();
  EXPECT_EQ(taken, 8);
}

TEST(LangListRead, LongLineNeverSplitsADoubleByteCharacter) {
  // 248 ASCII bytes, then double-byte characters: byte 255 would be the first
  // half of one, so the line is cut before it.
  const QString kana = QString::fromUtf8("ア").repeated(20);
  // The prefix and the letters make 6 + 248 = 254 bytes, so only one byte is left where the first
  // kana needs two. The remainder starts with that kana, not with '[', and gives no entry.
  const Parsed p("[009]:" + QByteArray(248, 'a') + ToAnsi(kana) + "\r\n");
  EXPECT_EQ(p.texts[9], QString(248, 'a'));
}

TEST(LangListWrite, LayoutWithGroupDividers) {
  QString texts[kMsgCount];
  texts[1] = "one";
  texts[3] = QString::fromUtf8("三");
  // The highest text is number 3, so entries run to 4. In the expected bytes a divider follows
  // each empty entry, here 002 and 004, and one more closes the list; 001 and 003 have texts and
  // get none.
  EXPECT_EQ(LangListBytes(1, texts), kSep + "// English\r\n" + kSep +  //
                                         "[001]:one\r\n"                 //
                                         "[002]:\r\n" + kSep +           //
                                         "[003]:" + ToAnsi(QString::fromUtf8("三")) + "\r\n" +
                                         "[004]:\r\n" + kSep +  // entry N + 1
                                         kSep);
  // With no text at all the highest number counts as 0, so the list still has the single entry
  // 001.
  QString none[kMsgCount];
  EXPECT_EQ(LangListBytes(0, none),
            kSep + "// " + ToAnsi(QString::fromUtf8("日本語")) + "\r\n" + kSep + "[001]:\r\n" + kSep + kSep);
}

TEST(LangListWrite, HighestMessageDecidesTheLastEntry) {
  QString texts[kMsgCount];
  for (int n = 1; n <= 150; ++n) texts[n] = QString("m%1").arg(n);
  const QByteArray bytes = LangListBytes(1, texts);
  EXPECT_TRUE(bytes.endsWith("[150]:m150\r\n[151]:\r\n" + kSep + kSep));
  EXPECT_FALSE(bytes.contains("[152]"));

  // Messages 151 to 158 stay empty, yet the entries now run on to 160. Reading that list back must
  // return the gap as empty strings and must not take the closing entry 160 for a message.
  texts[159] = "last";
  const QByteArray full = LangListBytes(1, texts);
  EXPECT_TRUE(full.endsWith("[159]:last\r\n[160]:\r\n" + kSep + kSep));
  const Parsed back(full);
  for (int n = 0; n < kMsgCount; ++n) EXPECT_EQ(back.texts[n], texts[n]) << n;
}

// A text fits a list line exactly when the writer's line reads back whole:
// 249 bytes after "[nnn]:", double-byte characters counting two.
TEST(LangListWrite, MessageFitsLineExactlyWhenItReadsBackWhole) {
  // Two bytes each in the list's encoding: 124 of them plus one letter make 249 and fit, 125 make
  // 250 and do not. The case of 248 letters plus one of them is 249 characters but 250 bytes,
  // which shows that bytes are counted.
  const QString a = QString::fromUtf8("あ");
  const struct {
    QString text;
    bool fits;
  } cases[] = {
      {QString(249, 'x'), true},         {QString(250, 'x'), false},  {a.repeated(124) + "x", true},
      {"x" + a.repeated(124), true},     {a.repeated(125), false},    {QString(248, 'x') + a, false},
      {QString(300, 'x'), false},        {QString(), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageFitsLine(c.text), c.fits) << c.text.size();
    QString texts[kMsgCount];
    texts[5] = c.text;
    const Parsed back(LangListBytes(1, texts));
    // Compares two truths: the text survives the round trip if and only if it is marked as
    // fitting. A text that is cut must come back different, so a limit set too strictly fails as
    // well as one set too loosely.
    EXPECT_EQ(back.texts[5] == c.text, c.fits) << c.text.size();
  }
}

// Every message number the program uses, and a few that must differ.
const std::set<int> kUsedMessages = [] {
  // Built by a lambda that is called once, so that the finished set can be const. The shipped
  // lists are checked for texts only at these numbers; a message newly used by the program has to
  // be added here to be covered.
  std::set<int> s;
  for (int n = 1; n <= 34; ++n)
    if (n != 7) s.insert(n);
  for (int n = 36; n <= 59; ++n) s.insert(n);
  for (int n : {61, 62, 63, 64, 66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 78}) s.insert(n);
  for (int n = 80; n <= 99; ++n)
    if (n != 86 && n != 93) s.insert(n);
  s.insert(102);
  for (int n = 104; n <= 136; ++n) s.insert(n);
  for (int n : {138, 139, 140, 145, 146, 147, 148, 149, 150, 151, 155, 156, 157}) s.insert(n);
  return s;
}();

TEST(ShippedLists, EveryUsedMessageHasATextInBothLanguages) {
  const Parsed jp(ReadFileBytes(InstallDir() + "Japanese.Txt"));
  const Parsed en(ReadFileBytes(InstallDir() + "English.Txt"));
  for (int n : kUsedMessages) {
    // Trimmed first, so a text of nothing but blanks fails like a missing one.
    EXPECT_FALSE(jp.texts[n].trimmed().isEmpty()) << "Japanese message " << n;
    EXPECT_FALSE(en.texts[n].trimmed().isEmpty()) << "English message " << n;
  }
  // The close query breaks its line before the answer it names.
  EXPECT_TRUE(jp.texts[41].contains(QString::fromUtf8("「はい」")));
  EXPECT_TRUE(en.texts[41].contains("\"Yes\""));
  // The questions of the Yes/No boxes of the port search end as questions.
  for (int n : {76, 157}) {
    // The Japanese text must end in the full-width question mark, a different character from the
    // ASCII one expected in English.
    EXPECT_TRUE(jp.texts[n].endsWith(QString::fromUtf8("？"))) << n;
    EXPECT_TRUE(en.texts[n].endsWith('?')) << n;
  }
  // The build dialog tells its two cancel captions apart.
  EXPECT_NE(jp.texts[54], jp.texts[55]);
  EXPECT_NE(en.texts[54], en.texts[55]);
  // Texts that are composed with others carry no format pieces.
  for (int n = 1; n < kMsgCount; ++n) {
    // This loop runs over every number, not just the used ones, so a '%' in an unused message
    // fails too.
    EXPECT_FALSE(jp.texts[n].contains('%')) << n;
    EXPECT_FALSE(en.texts[n].contains('%')) << n;
  }
}

TEST(ShippedLists, WriterReproducesThemByteForByte) {
  for (int lang = 0; lang < 2; ++lang) {
    const QByteArray bytes = ReadFileBytes(InstallDir() + CommonText::LangFileName[lang]);
    ASSERT_FALSE(bytes.isEmpty());
    const Parsed p(bytes);
    // Because dividers, line ends and empty entries must all match, a shipped list edited by hand
    // has to keep the writer's layout. In return, saving a list without changes leaves its bytes
    // as they were.
    EXPECT_EQ(LangListBytes(lang, p.texts), bytes) << lang;
  }
}

TEST_F(MessageTableTest, LoadFillsTheTableAndAMissingFileLeavesItEmpty) {
  TestProgramDir dir;
  LangFile[0] = dir.file("Japanese.Txt");
  LangFile[1] = dir.file("missing/English.Txt");
  // Put in beforehand to show that a failed load clears its column instead of keeping old texts.
  MsgTbl[1][5] = "stale";
  EXPECT_TRUE(LoadLangList(0));
  EXPECT_FALSE(LoadLangList(1));
  EXPECT_FALSE(LoadLangList(2));
  EXPECT_FALSE(LoadLangList(-1));
  // Checked after the three failed loads, so it also shows that none of them disturbed the
  // Japanese column.
  EXPECT_EQ(MsgTbl[0][149], QString::fromUtf8("はい"));
  for (const QString& t : MsgTbl[1]) EXPECT_TRUE(t.isEmpty());

  // The language number selects the column; a number that is no language
  // reads the Japanese list, and no number reads past the table.
  LangNo = 0;
  EXPECT_EQ(Msg(150), QString::fromUtf8("いいえ"));
  for (int lang : {2, -1, 7}) {
    LangNo = lang;
    EXPECT_EQ(Msg(150), QString::fromUtf8("いいえ"));
  }
  // LangNo is still 7 from the loop, so the language and the message number are both out of range
  // here.
  EXPECT_TRUE(Msg(161).isEmpty());
  EXPECT_TRUE(Msg(-3).isEmpty());
}

TEST_F(MessageTableTest, WriteKeepsTheOldFileWhenItCannotWrite) {
  TestProgramDir dir;
  LangFile[0] = dir.file("Japanese.Txt");
  // Fills the table from a good list first; the later writes take their texts from it, whatever
  // path LangFile then names.
  LoadLangList(0);
  LangFile[0] = dir.file("no-folder/Japanese.Txt");
  EXPECT_FALSE(WriteLangList(0));
  LangFile[0] = dir.file("copy.Txt");
  EXPECT_TRUE(WriteLangList(0));
  EXPECT_EQ(ReadFileBytes(dir.file("copy.Txt")), ReadFileBytes(dir.file("Japanese.Txt")));

  // A full disk part way through: failure, and the previous list whole.
  ASSERT_TRUE(WriteFileBytes(dir.file("copy.Txt"), "previous"));
  QString reason;
  {
    // The used messages reach 157, so at least 158 entries are written. At 8 bytes or more each,
    // for "[nnn]:" and the line end, that is 1264, above this limit of 1024. The braces end the
    // limit before the file is read back.
    FileSizeLimit limit(1024);
    EXPECT_FALSE(WriteLangList(0, &reason));
  }
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(ReadFileBytes(dir.file("copy.Txt")), "previous");
}

class LanguageEditorTest : public MessageTableTest {
 protected:
  TestProgramDir dir;
  std::unique_ptr<TfrmLanguage> form;
  // The base SetUp comes first, as it must save the table before the two loads overwrite it. The
  // lists are loaded before the form is created, so that it has texts to show.
  void SetUp() override {
    MessageTableTest::SetUp();
    LangFile[0] = dir.file("Japanese.Txt");
    LangFile[1] = dir.file("English.Txt");
    LoadLangList(0);
    LoadLangList(1);
    form = std::make_unique<TfrmLanguage>();
    form->show();
  }
  // The form goes before the base class restores the table and paths, so nothing it does while
  // closing can touch the restored values.
  void TearDown() override {
    form.reset();
    MessageTableTest::TearDown();
  }
  // Types a text over a cell, where row is the message number and the grid's own row is one less.
  // Column 1 is Japanese and 2 is English. The editor is left open without Enter, so the form's
  // own commands have to take in a text still being typed.
  void EditCell(int col, int row, const QString& text) {
    QTableWidget* grid = form->sGrid;
    grid->setCurrentCell(row - 1, col);
    // The editor an earlier edit closed goes only at the next event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->editItem(grid->item(row - 1, col));
    // findChild takes a line edit it finds under the grid, so a closed editor still waiting for
    // deletion could be returned in place of the new one. A failed ASSERT below leaves only this
    // helper; the calling test goes on.
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Ctrl+A selects the old text, so that either way of entering the new one replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    bool ascii = true;
    for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
    if (ascii)
      QTest::keyClicks(editor, text);
    else
      editor->insert(text);  // what an input method commits
  }
};

TEST_F(LanguageEditorTest, ShowsBothLanguagesInTheGrid) {
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("二カ国語メッセージリスト"));
  EXPECT_EQ(form->RowCount(), 160);
  EXPECT_EQ(form->sGrid->columnCount(), 3);
  EXPECT_EQ(form->sGrid->horizontalHeaderItem(1)->text(), QString::fromUtf8("日本語"));
  EXPECT_EQ(form->sGrid->horizontalHeaderItem(2)->text(), "English");
  EXPECT_EQ(form->sGrid->columnWidth(0), 24);
  EXPECT_EQ(form->sGrid->columnWidth(2), 300);
  // Cell takes the column first and then the message number, while the grid's own items count rows
  // from 0: item(0, 0) below is the number cell of message 1.
  EXPECT_EQ(form->Cell(0, 7), "007");
  EXPECT_EQ(form->Cell(0, 159), "159");
  EXPECT_EQ(form->Cell(1, 149), QString::fromUtf8("はい"));
  EXPECT_EQ(form->Cell(2, 149), "Yes");
  EXPECT_FALSE(form->sGrid->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(LanguageEditorTest, ClosingAppliesEditsWithoutWritingFiles) {
  const QByteArray before = ReadFileBytes(LangFile[1]);
  EditCell(2, 64, "Shut");
  // The cell editor is still open at this point, so closing must commit it before the texts go to
  // the table.
  form->mmQuitClick();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(MsgTbl[1][64], "Shut");
  EXPECT_EQ(ReadFileBytes(LangFile[1]), before);
}

TEST_F(LanguageEditorTest, OpenMovesBothListsToTheChosenFolder) {
  QString texts[kMsgCount];
  texts[1] = "other one";
  ASSERT_TRUE(WriteFileBytes(dir.file("other/English.Txt"), LangListBytes(1, texts)));
  texts[1] = QString::fromUtf8("別の一");
  ASSERT_TRUE(WriteFileBytes(dir.file("other/Japanese.Txt"), LangListBytes(0, texts)));

  FileDialogCall asked;
  SetFileDialogHandler([&](const FileDialogCall& call) {
    asked = call;
    // No such file is created. Only the folder of the answer matters, and each list is looked up
    // there under its own name.
    return dir.file("other/whatever.Txt");
  });
  // Message 2 is empty in the other folder's Japanese list, so the check at the end shows that
  // opening discards the edit rather than carrying it over.
  EditCell(1, 2, "lost edit");
  form->mmOpenClick();
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(asked.fileName, dir.file("Japanese.Txt"));
  EXPECT_EQ(LangFile[0], dir.file("other/Japanese.Txt"));
  EXPECT_EQ(LangFile[1], dir.file("other/English.Txt"));
  EXPECT_EQ(MsgTbl[1][1], "other one");
  EXPECT_EQ(form->Cell(1, 1), QString::fromUtf8("別の一"));
  EXPECT_EQ(form->Cell(1, 2), "");
}

TEST_F(LanguageEditorTest, SaveWritesBothListsIntoTheChosenFolder) {
  ASSERT_TRUE(QDir().mkpath(dir.file("saved")));
  SetFileDialogHandler([&](const FileDialogCall& call) {
    EXPECT_TRUE(call.save);
    // As with Open, the typed name is dropped and only its folder is used.
    return dir.file("saved/Anything.Txt");
  });
  EditCell(2, 7, "Seven");
  form->mmSaveClick();
  EXPECT_EQ(LangFile[0], dir.file("saved/Japanese.Txt"));
  EXPECT_EQ(LangFile[1], dir.file("saved/English.Txt"));
  EXPECT_EQ(ReadFileBytes(LangFile[0]), ReadFileBytes(dir.file("Japanese.Txt")));  // unchanged list, same bytes
  const Parsed english(ReadFileBytes(LangFile[1]));
  EXPECT_EQ(english.texts[7], "Seven");
  EXPECT_EQ(english.texts[149], "Yes");
}

TEST_F(LanguageEditorTest, SaveGoesOnWhenOneListCannotBeWritten) {
  ASSERT_TRUE(QDir().mkpath(dir.file("saved")));
  // A folder under the list's name makes writing the Japanese list fail, while the English one
  // beside it can still be written.
  ASSERT_TRUE(QDir().mkpath(dir.file("saved/Japanese.Txt")));  // a folder in its place
  SetFileDialogHandler([&](const FileDialogCall&) { return dir.file("saved/x.Txt"); });
  std::vector<MessageBoxCall> boxes;
  SetMessageBoxHandler([&](const MessageBoxCall& call) {
    boxes.push_back(call);
    return IDOK;
  });
  form->mmSaveClick();
  SetMessageBoxHandler(nullptr);
  EXPECT_TRUE(QFileInfo(dir.file("saved/Japanese.Txt")).isDir());
  EXPECT_EQ(ReadFileBytes(dir.file("saved/English.Txt")), ReadFileBytes(dir.file("English.Txt")));
  ASSERT_EQ(boxes.size(), 1u);  // the list that was not written is told
  EXPECT_TRUE(boxes[0].text.contains(dir.file("saved/Japanese.Txt")));
}

// A message longer than a list line keeps would come back cut at the next
// Open: Save names it, selects its cell and saves nothing.
TEST_F(LanguageEditorTest, SaveRefusesAMessageLongerThanAListLineKeeps) {
  const QByteArray japanese = ReadFileBytes(LangFile[0]), english = ReadFileBytes(LangFile[1]);
  int dialogs = 0;
  SetFileDialogHandler([&](const FileDialogCall&) {
    ++dialogs;
    return LangFile[0];
  });
  std::vector<MessageBoxCall> boxes;
  SetMessageBoxHandler([&](const MessageBoxCall& call) {
    boxes.push_back(call);
    return IDOK;
  });
  EditCell(2, 7, QString(300, 'x'));
  form->mmSaveClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("007") && boxes[0].text.contains("English") &&
              boxes[0].text.contains("300") && boxes[0].text.contains("249"))
      << boxes[0].text.toStdString();
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONWARNING);
  // The length check comes before the file dialog, so the user is not asked for a folder when the
  // save cannot go ahead.
  EXPECT_EQ(dialogs, 0);
  // Message 7 sits in grid row 6.
  EXPECT_EQ(form->sGrid->currentRow(), 6);
  EXPECT_EQ(form->sGrid->currentColumn(), 2);
  EXPECT_EQ(ReadFileBytes(LangFile[0]), japanese);
  EXPECT_EQ(ReadFileBytes(LangFile[1]), english);

  // Double-byte characters count two: 125 of them are too long, 124 fit.
  boxes.clear();
  const QString a = QString::fromUtf8("あ");
  // Message 7 has to be made short again, or it would still be refused and the check of message 8
  // would show nothing.
  EditCell(2, 7, "x");
  EditCell(1, 8, a.repeated(125));
  form->mmSaveClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("008") && boxes[0].text.contains(QString::fromUtf8("日本語")));
  EditCell(1, 8, a.repeated(124));
  form->mmSaveClick();
  // Still the one box from the refusal before: 124 characters take 248 bytes and pass. The dialog
  // now opens for the first time and names the lists' own folder.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(dialogs, 1);
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(Parsed(ReadFileBytes(LangFile[0])).texts[8], a.repeated(124));
}

// Saving into another folder replaces the lists there only when the user
// says so; the lists' own folder asks nothing.
TEST_F(LanguageEditorTest, SaveIntoAnotherFolderAsksBeforeReplacingItsLists) {
  ASSERT_TRUE(WriteFileBytes(dir.file("Other Project/English.Txt"), "theirs, English"));
  ASSERT_TRUE(WriteFileBytes(dir.file("Other Project/Japanese.Txt"), "theirs, Japanese"));
  SetFileDialogHandler([&](const FileDialogCall&) { return dir.file("Other Project/Backup.Txt"); });
  std::vector<MessageBoxCall> boxes;
  // The handler captures this by reference, so changing it later changes the reply without
  // installing a new handler.
  int answer = IDNO;
  SetMessageBoxHandler([&](const MessageBoxCall& call) {
    boxes.push_back(call);
    return answer;
  });
  EditCell(2, 7, "Seven");
  form->mmSaveClick();
  ASSERT_EQ(boxes.size(), 1u);
  // One question covers both lists, so a single No protects the pair.
  EXPECT_TRUE(boxes[0].text.contains(dir.file("Other Project/English.Txt")) &&
              boxes[0].text.contains(dir.file("Other Project/Japanese.Txt")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(ReadFileBytes(dir.file("Other Project/English.Txt")), "theirs, English");  // No: nothing written
  EXPECT_EQ(ReadFileBytes(dir.file("Other Project/Japanese.Txt")), "theirs, Japanese");
  // A refused save must leave the paths alone too, or the next save would take the other folder
  // for the lists' own and ask nothing.
  EXPECT_EQ(LangFile[1], dir.file("English.Txt"));

  answer = IDYES;
  // Nothing is typed again: the edit made before the refused save is still in the grid and gets
  // written now.
  form->mmSaveClick();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(LangFile[1], dir.file("Other Project/English.Txt"));
  EXPECT_EQ(Parsed(ReadFileBytes(LangFile[1])).texts[7], "Seven");
  EXPECT_EQ(Parsed(ReadFileBytes(LangFile[0])).texts[149], QString::fromUtf8("はい"));

  // The lists' own folder, also named another way: no question.
  SetFileDialogHandler([&](const FileDialogCall&) { return dir.file("Other Project/../Other Project/x.Txt"); });
  EditCell(2, 7, "Seven again");
  form->mmSaveClick();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Parsed(ReadFileBytes(dir.file("Other Project/English.Txt"))).texts[7], "Seven again");
  SetMessageBoxHandler(nullptr);
}

TEST_F(LanguageEditorTest, ShownModallyThroughTheSeam) {
  // SetUp has already shown the form, so it is hidden to let ShowModal start from a closed window.
  form->hide();
  // Takes the place of the user in the modal run: it gets the widget being shown, works the form,
  // closes it and hands back the form's result.
  SetModalHandler([&](QWidget* shown) {
    EXPECT_EQ(shown, form.get());
    EXPECT_EQ(form->Cell(2, 150), "No");
    form->mmQuitClick();
    return form->result();
  });
  ShowModal(form.get());
  EXPECT_FALSE(form->isVisible());
}

}  // namespace
