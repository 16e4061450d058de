// The C-code window: the library file's lines, the block text with its
// comment, the row chosen for a code, inserting an entry, the library
// window of the C-Code style and a missing library file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include "core/CodeLib.h"
#include "blocks/V_Code.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The first tests check the text functions that parse library lines, split and join block text,
// and blank parameters. The rest drive the code window, with EditBuf carrying a block in and the
// accepted text out. It is filled before the window is shown, the lambda acts while it is open,
// and the button passed to RunDialog ends the showing. With EdtStyle set, the window is not modal
// and inserts straight into the page's memo instead. The last tests compile the edited blocks as
// C.
TEST(CodeLib, LibraryLines) {
  struct Case {
    const char* line;
    bool entry;
    CodeLibTab tab;
    const char *type, *code, *value, *comment;
  };
  // Tabs separate the fields, and a run of tabs counts as one, so "x" after two tabs is the value.
  // The type is the text before the first space, or two words after const or volatile: "const
  // unsigned char table[]" leaves "char table[]" as code. A leading space therefore gives an empty
  // type. A function has no value, so its second field is the comment.
  const Case cases[] = {
      {"void motor(int left, int right);\t// motors", true, CodeLibTab::Function, "void",
       "motor(int left, int right);", "", "// motors"},
      {"#define LED_ON\t1\tLED on", true, CodeLibTab::Define, "#define", "LED_ON", "1", "LED on"},
      {"const unsigned char table[]\t0\tbytes", true, CodeLibTab::Variable, "const unsigned", "char table[]", "0",
       "bytes"},
      {"int gV[VAR_A]\t0\tvariables", true, CodeLibTab::Variable, "int", "gV[VAR_A]", "0", "variables"},
      {"volatile int flag\t\t x ", true, CodeLibTab::Variable, "volatile int", "flag", "x", ""},
      {" int spaced\t5\tc", true, CodeLibTab::Variable, "", "int spaced", "5", "c"},
      {"// a comment line", false, CodeLibTab::Variable, "", "", "", ""},
      {"/ slash", false, CodeLibTab::Variable, "", "", "", ""},
      {"\tvoid tabbed(void);", false, CodeLibTab::Variable, "", "", "", ""},
      {"", false, CodeLibTab::Variable, "", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto e = ParseCodeLibLine(QLatin1String(c.line));
    ASSERT_EQ(e.has_value(), c.entry) << c.line;
    // Lines without an entry have no fields to compare, and the empty optional must not be
    // dereferenced.
    if (!e) continue;
    EXPECT_EQ(e->tab, c.tab) << c.line;
    EXPECT_EQ(e->type, QLatin1String(c.type)) << c.line;
    EXPECT_EQ(e->code, QLatin1String(c.code)) << c.line;
    EXPECT_EQ(e->value, QLatin1String(c.value)) << c.line;
    EXPECT_EQ(e->comment, QLatin1String(c.comment)) << c.line;
  }
}

TEST(CodeLib, BlockTextAndParameters) {
  // The separator is two spaces, a tab and two slashes. A single space before the slashes does not
  // split, so a comment typed within the code stays there.
  const CodeText t = SplitCodeText(QStringLiteral("wait_ms(100);  \t// wait"));
  EXPECT_EQ(t.code, QStringLiteral("wait_ms(100);"));
  EXPECT_EQ(t.comment, QStringLiteral("wait"));
  EXPECT_EQ(SplitCodeText(QStringLiteral("a = 1; // x")).code, QStringLiteral("a = 1; // x"));
  EXPECT_EQ(JoinCodeText(QStringLiteral("x();"), QString()), QStringLiteral("x();"));
  EXPECT_EQ(JoinCodeText(QStringLiteral("x();"), QStringLiteral("c")), QStringLiteral("x();  \t// c"));

  // From the first bracket on, characters become blanks one for one while the commas stay: "int
  // left" gives 8 blanks and " int right" gives 10. Brackets nested inside are blanked too, as in
  // "a[1]", and an unclosed bracket blanks to the end of the text.
  EXPECT_EQ(BlankParameters(QStringLiteral("motor(int left, int right);")), QStringLiteral("motor(        ,          );"));
  EXPECT_EQ(BlankParameters(QStringLiteral("gV[VAR_A]")), QStringLiteral("gV[     ]"));
  EXPECT_EQ(BlankParameters(QStringLiteral("f(a[1], b)")), QStringLiteral("f(    ,  )"));
  EXPECT_EQ(BlankParameters(QStringLiteral("open(x, y")), QStringLiteral("open( ,  "));

  // The key is the leading name, cut at the first character that cannot belong to it. Empty code
  // falls back to wait_ms, which decides the row preselected for a new block.
  EXPECT_EQ(LibraryKey(QStringLiteral("set_Led(1, LED_ON);")), QStringLiteral("set_Led"));
  EXPECT_EQ(LibraryKey(QStringLiteral("gAD[CN1] > 100")), QStringLiteral("gAD"));
  EXPECT_EQ(LibraryKey(QString()), QStringLiteral("wait_ms"));
}

class CodeTest : public MainWindowTest {
 protected:
  // Column 2 holds the code. Unfilled rows have no item, so the null check turns them into an
  // empty string.
  QString SelectedCode() const {
    QTableWidget* grid = frmCode->ActiveGrid();
    return grid->item(grid->currentRow(), 2) ? grid->item(grid->currentRow(), 2)->text() : QString();
  }
};

TEST_F(CodeTest, CodeAndCommentRoundTrip) {
  EditBuf = {kCode, kCode, 0, 0, 0, QStringLiteral("set_Led(1, LED_ON);  \t// lamp")};
  RunDialog(
      frmCode,
      [&] {
        EXPECT_EQ(frmCode->edtCode->text(), QStringLiteral("set_Led(1, LED_ON);"));
        EXPECT_EQ(frmCode->edtCmt->text(), QStringLiteral("lamp"));
        EXPECT_EQ(frmCode->btnCancel->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(frmCode->size(), QSize(604, 304));
        EXPECT_EQ(frmCode->focusWidget(), frmCode->edtCode);
        // With the caret at the end and nothing selected, an inserted entry extends the existing
        // code rather than replacing it.
        EXPECT_EQ(frmCode->edtCode->cursorPosition(), frmCode->edtCode->text().size());
        EXPECT_FALSE(frmCode->edtCode->hasSelectedText());
        // The first function whose code holds the name.
        EXPECT_EQ(frmCode->pageCont->currentWidget(), frmCode->sGridFunc);
        EXPECT_EQ(SelectedCode(), QStringLiteral("set_Led(int led, int state);"));
        frmCode->edtCmt->clear();
      },
      frmCode->btnOk);
  // An emptied comment takes its separator with it, leaving no trailing blanks or slashes.
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("set_Led(1, LED_ON);"));

  EditBuf = {kCode, kCode, 0, 0, 0, QStringLiteral("x = 1;")};
  EXPECT_EQ(ShowAndCancel(frmCode), mrCancel);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("x = 1;"));
}

TEST_F(CodeTest, RowChosenForTheCode) {
  struct Case {
    const char* code;
    int tab;
    const char* row;
  };
  // The tabs are functions, defines and variables, in that order. "gAD[CN2] > 512" is looked up as
  // "gAD", so it finds the gAD[CN1] row despite the other index. An unknown name falls back to the
  // first function row.
  const Case cases[] = {{"", 0, "wait_ms(UINT ms);"},
                        {"LED_ON", 1, "LED_ON"},
                        {"gAD[CN2] > 512", 2, "gAD[CN1]"},
                        {"nothing_like_it", 0, "wait_ms(UINT ms);"}};
  for (const Case& c : cases) {
    EditBuf = {kCode, kCode, 0, 0, 0, QLatin1String(c.code)};
    RunDialog(
        frmCode,
        [&] {
          EXPECT_EQ(frmCode->pageCont->currentIndex(), c.tab) << c.code;
          if (QLatin1String(c.code) != QLatin1String("nothing_like_it"))
            EXPECT_EQ(SelectedCode(), QLatin1String(c.row)) << c.code;
          else
            EXPECT_EQ(frmCode->sGridFunc->currentRow(), 0);
        },
        frmCode->btnCancel);
  }
}

TEST_F(CodeTest, InsertingAnEntry) {
  struct Case {
    int sno;
    const char* row;  // a function row
    const char* inserted;
  };
  // An else-if takes a condition, so the entry loses its semicolon there, while a plain code block
  // keeps it. "int led" becomes 7 blanks in both.
  const Case cases[] = {{kElseIf, "get_Led(int led);", "get_Led(       )"},
                        {kCode, "set_Led(int led, int state);", "set_Led(       ,          );"}};
  for (const Case& c : cases) {
    EditBuf = {c.sno, kCode, 0, 0, 0, QStringLiteral("a + ")};
    RunDialog(
        frmCode,
        [&] {
          QTableWidget* grid = frmCode->sGridFunc;
          frmCode->pageCont->setCurrentWidget(grid);
          const auto found = grid->findItems(QLatin1String(c.row), Qt::MatchExactly);
          // A failed ASSERT leaves just this lambda, but it still keeps found[0] from being read
          // when the row is absent.
          ASSERT_EQ(found.size(), 1);
          grid->setCurrentCell(found[0]->row(), 2);
          QTest::mouseClick(frmCode->btnCode, Qt::LeftButton);
        },
        frmCode->btnOk);
    EXPECT_EQ(EditBuf.cmt, QStringLiteral("a + ") + QLatin1String(c.inserted)) << c.sno;
  }
  // A variable's index is blanked; Enter in a grid inserts too.
  EditBuf = {kCode, kCode, 0, 0, 0, QString()};
  RunDialog(
      frmCode,
      [&] {
        QTableWidget* grid = frmCode->sGridVar;
        frmCode->pageCont->setCurrentWidget(grid);
        grid->setCurrentCell(0, 2);
        QTest::keyClick(grid, Qt::Key_Return);
      },
      frmCode->btnOk);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("gV[     ]"));
}

TEST_F(CodeTest, GridsFromTheLibraryFile) {
  // The shipped library: every entry in its grid, numbered.
  EXPECT_EQ(frmCode->sGridFunc->item(0, 0)->text(), QStringLiteral("  1"));
  EXPECT_EQ(frmCode->sGridFunc->item(0, 2)->text(), QStringLiteral("wait_ms(UINT ms);"));
  EXPECT_EQ(frmCode->sGridDef->item(0, 3)->text(), QStringLiteral("1"));
  // A grid with entries is cut down to their number; 99 rows remain only where nothing was loaded.
  EXPECT_LT(frmCode->sGridFunc->rowCount(), 99);
  EXPECT_EQ(frmCode->sGridFunc->item(frmCode->sGridFunc->rowCount() - 1, 2)->text(), QStringLiteral("pwm_out(void);"));

  // A file without defines leaves that grid with its 99 empty rows under the header.
  WriteFileBytes(ProgramDir() + "C-CodeLib.Txt",
                 ToAnsi(QStringLiteral("// library\r\nvoid motor(int l, int r);\t// モーター\r\n\r\nint gV[VAR_A]\t0\tA..Z")));
  // The constructor reads the library, so a new window is needed to see the rewritten file. Its
  // last line has no line break and must still yield an entry.
  TfrmCode other(main_);
  EXPECT_EQ(other.sGridDef->rowCount(), 99);
  EXPECT_EQ(other.sGridDef->item(0, 2), nullptr);
  EXPECT_EQ(other.sGridFunc->rowCount(), 1);
  EXPECT_EQ(other.sGridFunc->item(0, 4)->text(), QStringLiteral("// モーター"));
  EXPECT_EQ(other.sGridVar->rowCount(), 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CodeTest, MissingLibraryFileIsReportedOnce) {
  QFile::remove(ProgramDir() + "C-CodeLib.Txt");
  // Earlier boxes are dropped so that the count below covers this window alone.
  ClearBoxes();
  TfrmCode other(main_);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("Can't Open C-CodeLib.Txt"));
  EXPECT_EQ(Boxes()[0].caption, QStringLiteral("File Error"));
  EXPECT_EQ(Boxes()[0].flags, MB_OKCANCEL);
  EXPECT_EQ(other.sGridFunc->rowCount(), 99);
  EditBuf = {kCode, kCode, 0, 0, 0, QStringLiteral("x = 1;")};
  EXPECT_EQ(ShowAndOk(&other), mrOk);
  // Still one box: showing and accepting the window does not report the missing file again.
  EXPECT_EQ(Boxes().size(), 1u);
}

// Whatever tab a showing brings to the front, its columns fit the grid's
// width at once: no horizontal scroll bar hides the comments.
TEST_F(CodeTest, ColumnsFitTheGridWhenShown) {
  auto expectColumnsFit = [](const char* what) {
    // Pending layout and resize events must run first, or the widths and the scroll bar would
    // still be those from before the showing.
    QApplication::processEvents();
    QTableWidget* grid = frmCode->ActiveGrid();
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c) total += grid->columnWidth(c);
    // The viewport excludes the headers and any vertical scroll bar, so this is the width the
    // columns really have.
    EXPECT_LE(total, grid->viewport()->width()) << what;
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << what;
  };
  // These codes bring the function, define and variable tabs to the front in turn.
  for (const char* code : {"", "LED_ON", "gAD[CN2] > 512"}) {
    EditBuf = {kCode, kCode, 0, 0, 0, QLatin1String(code)};
    RunDialog(frmCode, [&] { expectColumnsFit(code); }, frmCode->btnCancel);
  }
  EdtStyle = true;  // the library window, two thirds of the screen high
  frmCode->show();
  expectColumnsFit("library window");
  frmCode->resize(900, frmCode->height());
  expectColumnsFit("library window widened");
  frmCode->close();
}

TEST_F(CodeTest, LibraryWindowInsertsIntoThePageText) {
  EdtStyle = true;
  TfrmProg* page = MainPage();
  page->memoCode->setPlainText(QStringLiteral("void user_main(void)\n{\n  x = ;\n}"));
  QTextCursor caret(page->memoCode->document()->findBlockByNumber(2));
  // The third line is "  x = ;", so 6 characters on from its start the caret stands just before
  // the semicolon.
  caret.setPosition(caret.position() + 6);
  // A QTextCursor built on the document is separate from the editor's own, so moving it has no
  // effect on the memo until it is set.
  page->memoCode->setTextCursor(caret);
  const int position = caret.position();
  frmCode->show();
  QApplication::processEvents();
  EXPECT_EQ(frmCode->btnCancel->text(), QStringLiteral("Close"));
  EXPECT_FALSE(frmCode->edtCode->isVisible());
  EXPECT_FALSE(frmCode->btnOk->isVisible());
  EXPECT_FALSE(frmCode->isModal());
  QTableWidget* grid = frmCode->sGridFunc;
  frmCode->pageCont->setCurrentWidget(grid);
  grid->setCurrentCell(grid->findItems(QStringLiteral("get_timer(int timer);"), Qt::MatchExactly)[0]->row(), 2);
  QTest::mouseClick(frmCode->btnCode, Qt::LeftButton);
  // The entry keeps its own semicolon, which lands before the one already in the line. "int timer"
  // became 9 blanks.
  EXPECT_EQ(page->memoCode->document()->findBlockByNumber(2).text(), QStringLiteral("  x = get_timer(         );;"));
  // The caret stays in front of the inserted text instead of moving behind it.
  EXPECT_EQ(page->memoCode->textCursor().position(), position);
  QTest::mouseClick(frmCode->btnCancel, Qt::LeftButton);
  EXPECT_FALSE(frmCode->isVisible());
}

TEST_F(CodeTest, EditedBlocksCompile) {
  std::vector<QWEAVE> blocks;
  // The second comment belongs to an if condition. Written inside the parentheses, it would
  // swallow the closing one and the C would not compile.
  for (TEditBuf b : {TEditBuf{kCode, kCode, 0, 0, 0, QStringLiteral("wait_ms(100);  \t// pause")},
                     TEditBuf{kIf, kCode, 0, 0, 0, QStringLiteral("get_Led(0) == LED_ON  \t// green")}}) {
    EditBuf = b;
    ASSERT_EQ(ShowAndOk(frmCode), mrOk);
    // The block is taken from EditBuf now, because the next round overwrites it.
    blocks.push_back(BlockFromEditBuf());
  }
  // The if block above needs a matching end block, tied to it by kEndOfIf, to complete the
  // sequence.
  QWEAVE end;
  end.sno = kEnd;
  end.cno = kEndOfIf;
  blocks.push_back(end);
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

TEST_F(CodeTest, CommentEndingInABackslashByteKeepsTheNextLine) {
  // "ソ" is 0x83 0x5C on disk: at a line's end it would join the closing
  // brace of the function to the comment.
  for (const QString& comment : {QStringLiteral("ソ"), QStringLiteral("path C:\\"), QStringLiteral("表 ")}) {
    // C joins a line ending in a backslash to the next before it removes comments. The second text
    // ends in a plain backslash. "表" also has 0x5C as its last byte, and the space after it
    // matters because some compilers, GCC among them, still join lines when blanks follow the
    // backslash.
    EditBuf = {kCode, kCode, 0, 0, 0, QString()};
    RunDialog(
        frmCode,
        [&] {
          frmCode->edtCode->setText(QStringLiteral("gV[VAR_A] = 1;"));
          frmCode->edtCmt->setText(comment);
        },
        frmCode->btnOk);
    // A swallowed brace would leave the function open, so a successful compile shows that the line
    // after the comment survived.
    const HostBuildResult r = CompileBlocks({BlockFromEditBuf()});
    EXPECT_TRUE(r.ok) << r.output.toStdString();
  }
}

}  // namespace
