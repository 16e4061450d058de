// The LCD dialog: line, layout and data lists to and from EditBuf, the
// layout rule, the 16-character text and the refused double quote.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "blocks/V_Lcd.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using LcdTest = MainWindowTest;

// Hidden lists are reported as "hidden", so one comparison covers both how many lists a layout
// shows and what they hold. It has to be called while the dialog is open, because isVisible() is
// false for everything once it is closed.
QStringList DataTexts() {
  QStringList texts;
  for (QComboBox* list : frmLcd->cmbDat) texts << (list->isVisible() ? list->currentText() : QStringLiteral("hidden"));
  return texts;
}

TEST_F(LcdTest, FourVariablesOnLineTwo) {
  // val1 is line * 100000 + layout * 10000 + first item * 100 + second item, and val2 is third *
  // 10000 + fourth * 100. So 140102 is line index 1 (shown as 2), layout 4, A and B, and 30400
  // adds C and D.
  EditBuf = {kLcd, kLcd, 140102, 30400, 0, QStringLiteral("kept")};
  RunDialog(
      frmLcd,
      [&] {
        EXPECT_EQ(frmLcd->cmbLineNo->currentText(), QStringLiteral("2"));
        EXPECT_EQ(frmLcd->cmbForm->currentText(), QStringLiteral("nnn nnn nnn nnn"));
        EXPECT_EQ(DataTexts(), (QStringList{"A", "B", "C", "D"}));
      },
      frmLcd->btnOk);
  EXPECT_EQ(EditBuf.cno, kLcd);
  EXPECT_EQ(EditBuf.val1, 140102);
  EXPECT_EQ(EditBuf.val2, 30400);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("kept"));
}

TEST_F(LcdTest, ConnectorLayoutFillsItsLists) {
  // Layout 5 with items 27 and 28, which are CN1 and CN2. The third and fourth are stored as 0,
  // which isn't a connector, so they open on CN3 and CN4 and are saved as 29 and 30.
  EditBuf = {kLcd, kLcd, 52728, 0, 0, {}};
  RunDialog(
      frmLcd, [&] { EXPECT_EQ(DataTexts(), (QStringList{"CN1", "CN2", "CN3", "CN4"})); }, frmLcd->btnOk);
  EXPECT_EQ(EditBuf.val1, 52728);
  EXPECT_EQ(EditBuf.val2, 293000);
}

TEST_F(LcdTest, FewerListsHideAndClearTheRest) {
  EditBuf = {kLcd, kLcd, 40102, 30400, 0, {}};
  int wideWidth = 0;
  RunDialog(
      frmLcd,
      [&] {
        wideWidth = frmLcd->pnlBase->width();
        ChooseItem(frmLcd->cmbForm, 1);
        EXPECT_EQ(DataTexts(), (QStringList{"A", "hidden", "hidden", "hidden"}));
        // Three of the four lists are hidden, and each takes its own width plus a gap of 6 off the
        // panel.
        EXPECT_EQ(frmLcd->pnlBase->width(), wideWidth - 3 * (frmLcd->cmbDat[0]->width() + 6));
        EXPECT_EQ(frmLcd->width(), frmLcd->pnlBase->width() + 4);
      },
      frmLcd->btnOk);
  // Hidden lists are stored as 0, so B, C and D don't linger in the block: 10100 is line index 0,
  // layout 1 and A alone.
  EXPECT_EQ(EditBuf.val1, 10100);
  EXPECT_EQ(EditBuf.val2, 0);

  EditBuf = {kLcd, kLcd, 40102, 30400, 0, QStringLiteral("Hi")};
  RunDialog(
      frmLcd,
      [&] {
        // Layout 0 shows the text without data, so both values drop to 0 and the comment carries
        // the content.
        ChooseItem(frmLcd->cmbForm, 0);
        EXPECT_EQ(DataTexts(), (QStringList{"hidden", "hidden", "hidden", "hidden"}));
      },
      frmLcd->btnOk);
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 0);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("Hi"));
}

TEST_F(LcdTest, ListsTakeTheirDefaultsBack) {
  EditBuf = {kLcd, kLcd, 20304, 0, 0, {}};
  RunDialog(
      frmLcd,
      [&] {
        // An entry that doesn't suit the layout is replaced by that list's own default, which
        // depends on its place: the second list goes back to B although the block was opened with
        // D.
        ChooseItem(frmLcd->cmbDat[1], 0);  // "---" under a variable layout
        EXPECT_EQ(frmLcd->cmbDat[1]->currentText(), QStringLiteral("B"));
        ChooseItem(frmLcd->cmbDat[0], 30);  // a connector under a variable layout
        EXPECT_EQ(frmLcd->cmbDat[0]->currentText(), QStringLiteral("A"));
        ChooseItem(frmLcd->cmbForm, 5);
        EXPECT_EQ(DataTexts(), (QStringList{"CN1", "CN2", "CN3", "CN4"}));
        ChooseItem(frmLcd->cmbDat[2], 7);  // a variable under the connector layout
        EXPECT_EQ(frmLcd->cmbDat[2]->currentText(), QStringLiteral("CN3"));
        ChooseItem(frmLcd->cmbDat[3], 36);
      },
      frmLcd->btnOk);
  EXPECT_EQ(EditBuf.val1, 52728);
  // Item 36 is CN10, a valid choice here, so it is kept: 29 * 10000 + 36 * 100 = 293600.
  EXPECT_EQ(EditBuf.val2, 293600);
}

TEST_F(LcdTest, TextOfSixteenCharactersWithoutQuotes) {
  EditBuf = {kLcd, kLcd, 0, 0, 0, {}};
  RunDialog(
      frmLcd,
      [&] {
        frmLcd->edtCmt->setFocus();
        // Seventeen letters are typed; the Q is one too many and is dropped.
        QTest::keyClicks(frmLcd->edtCmt, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
        EXPECT_EQ(frmLcd->edtCmt->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
      },
      frmLcd->btnOk);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("ABCDEFGHIJKLMNOP"));

  EditBuf = {kLcd, kLcd, 10100, 0, 0, QStringLiteral("old")};
  const int result = RunDialog(
      frmLcd,
      [&] {
        frmLcd->edtCmt->setText(QStringLiteral("say \"hi\""));
        ChooseItem(frmLcd->cmbForm, 0);
        // The quote is refused when OK is clicked: the dialog stays open with the text and the new
        // layout still in it, and EditBuf must keep "old" and 10100 after Cancel.
        QTest::mouseClick(frmLcd->btnOk, Qt::LeftButton);
        EXPECT_TRUE(frmLcd->isVisible());
        EXPECT_EQ(frmLcd->cmbForm->currentIndex(), 0);
        EXPECT_EQ(frmLcd->edtCmt->text(), QStringLiteral("say \"hi\""));
      },
      frmLcd->btnCancel);
  EXPECT_EQ(result, mrCancel);
  // An ASSERT is needed here, as Boxes()[0] would be read out of bounds if no message had been
  // shown.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("Can't use [ \" ]"));
  EXPECT_EQ(Boxes()[0].caption, QStringLiteral("Warning"));
  EXPECT_EQ(Boxes()[0].flags, MB_OK | MB_ICONQUESTION);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("old"));
  EXPECT_EQ(EditBuf.val1, 10100);
}

TEST_F(LcdTest, StoredValuesOutsideTheListsAreBounded) {
  EditBuf = {kLcd, kLcd, 998877, 999900, 0, {}};  // line 9, layout 9, data 88 and 77 ...
  RunDialog(
      frmLcd,
      [&] {
        EXPECT_EQ(frmLcd->cmbLineNo->currentIndex(), 0);
        EXPECT_EQ(frmLcd->cmbForm->currentIndex(), 0);
      },
      frmLcd->btnOk);
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 0);
}

TEST_F(LcdTest, EditedBlocksCompile) {
  std::vector<QWEAVE> blocks;
  // One block for each layout from 0 to 5. The text has a backslash, which is special in a C
  // string, and a character whose second byte in Shift_JIS equals a backslash.
  for (TEditBuf b : {TEditBuf{kLcd, kLcd, 0, 0, 0, QStringLiteral("Hello \\ ソ")}, TEditBuf{kLcd, kLcd, 110100, 0, 0, {}},
                     TEditBuf{kLcd, kLcd, 20102, 0, 0, {}}, TEditBuf{kLcd, kLcd, 30102, 30000, 0, {}},
                     TEditBuf{kLcd, kLcd, 140102, 30400, 0, {}}, TEditBuf{kLcd, kLcd, 52728, 293000, 0, {}}}) {
    EditBuf = b;
    ASSERT_EQ(ShowAndOk(frmLcd), mrOk);
    blocks.push_back(BlockFromEditBuf());
  }
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
