// The output dialog and the LED dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "blocks/V_Led.h"
#include "blocks/V_OutCn.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// Every connector starts as an unnamed input, then indexes 2, 6 and 9 become outputs, shown as
// CN3, CN7 and CN10. The mix is deliberate: both output modes occur, and CN7 has no name, so the
// empty label is covered too.
class OutCnTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base set-up runs before the connector tables are filled, so the values below are the
    // ones the tests see.
    MainWindowTest::SetUp();
    for (int i = 0; i < kConnCount; ++i) {
      ConnMode[i] = kModeInput;
      ConnName[i].clear();
    }
    ConnMode[2] = kModeOutL;
    ConnMode[6] = kModeOutH;
    ConnMode[9] = kModeOutL;
    ConnName[2] = QStringLiteral("LAMP");
    ConnName[9] = QStringLiteral("BUZZ");
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < frmOutCn->cmbOutCn->count(); ++i) items << frmOutCn->cmbOutCn->itemText(i);
    return items;
  }
};

TEST_F(OutCnTest, LongConnectorNameFitsItsLabel) {
  const QString name = QStringLiteral("Warning buzzer at the back");
  ConnName[9] = name;
  // The comment is left empty so that OK fills it from the connector's name; a label that has to
  // fit its width must not cut what is stored.
  EditBuf = {kOut, kOut, 9, 1, 0, QString()};
  RunDialog(frmOutCn, [&] { EXPECT_TRUE(ShowsNameWithinWidth(frmOutCn->lblOutSym, name)); }, frmOutCn->btnOk);
  EXPECT_EQ(EditBuf.cmt, name);  // the whole name becomes the comment
}

TEST_F(OutCnTest, ListOfOutputConnectors) {
  EditBuf = {kOut, kOut, 9, 1, 0, QStringLiteral("beep")};
  RunDialog(
      frmOutCn,
      [&] {
        EXPECT_EQ(Items(), (QStringList{"CN3", "CN7", "CN10"}));
        EXPECT_EQ(frmOutCn->cmbOutCn->currentText(), QStringLiteral("CN10"));
        EXPECT_EQ(frmOutCn->lblOutSym->text(), QStringLiteral("BUZZ"));
        EXPECT_TRUE(frmOutCn->rbOn->isChecked());
      },
      frmOutCn->btnOk);
  // val1 holds the connector index, not the place in the list: CN10 is the third entry but is
  // stored as 9.
  EXPECT_EQ(EditBuf.val1, 9);
  EXPECT_EQ(EditBuf.val2, 1);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("beep"));
}

TEST_F(OutCnTest, ConnectorNoLongerAnOutputOpensOnTheFirst) {
  // Index 4 is an input, so it isn't in the list and the first output is selected instead. OK then
  // stores index 2, while kIf stays because the block is a condition.
  EditBuf = {kIf, kOut, 4, 0, 0, {}};
  RunDialog(
      frmOutCn,
      [&] {
        EXPECT_EQ(frmOutCn->cmbOutCn->currentText(), QStringLiteral("CN3"));
        EXPECT_TRUE(frmOutCn->rbOff->isChecked());
      },
      frmOutCn->btnOk);
  EXPECT_EQ(EditBuf.val1, 2);
  EXPECT_EQ(EditBuf.sno, kIf);
  EXPECT_EQ(EditBuf.cno, kOut);
  // An empty comment becomes the connector's name; a typed one stays.
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("LAMP"));
}

TEST_F(OutCnTest, IconStepsThroughTheListAndWraps) {
  EditBuf = {kOut, kOut, 9, 0, 0, QStringLiteral("mine")};
  RunDialog(
      frmOutCn,
      [&] {
        // CN10 is the last entry, so the first click wraps round to CN3 and the second reaches
        // CN7, whose empty name must clear the "LAMP" left in the label.
        QTest::mouseClick(frmOutCn->btnIcon, Qt::LeftButton);
        EXPECT_EQ(frmOutCn->cmbOutCn->currentText(), QStringLiteral("CN3"));
        EXPECT_EQ(frmOutCn->lblOutSym->text(), QStringLiteral("LAMP"));
        QTest::mouseClick(frmOutCn->btnIcon, Qt::LeftButton);
        EXPECT_EQ(frmOutCn->lblOutSym->text(), QString());
        QTest::mouseClick(frmOutCn->rbOn, Qt::LeftButton);
      },
      frmOutCn->btnOk);
  EXPECT_EQ(EditBuf.val1, 6);
  EXPECT_EQ(EditBuf.val2, 1);
  EXPECT_EQ(EditBuf.cmt, QStringLiteral("mine"));
}

TEST_F(OutCnTest, NoOutputConnectorLeavesOnlyCancel) {
  for (int i = 0; i < kConnCount; ++i) ConnMode[i] = kModeInput;
  EditBuf = {kOut, kOut, 2, 1, 0, QStringLiteral("x")};
  const int result = RunDialog(
      frmOutCn,
      [&] {
        EXPECT_FALSE(frmOutCn->btnOk->isEnabled());
        EXPECT_EQ(frmOutCn->lblOutSym->text(), QString());
        // With an empty list there is nothing to step to, so this click must pass without effect.
        QTest::mouseClick(frmOutCn->btnIcon, Qt::LeftButton);
        // A disabled button ignores mouse clicks, so the handler is called directly to prove that
        // it also refuses to close the dialog without a connector.
        frmOutCn->btnOkClick();
        EXPECT_TRUE(frmOutCn->isVisible());
      },
      frmOutCn->btnCancel);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(EditBuf.val1, 2);
}

TEST_F(OutCnTest, CancelLeavesEditBufAlone) {
  EditBuf = {kOut, kOut, 2, 0, 0, QString()};
  RunDialog(
      frmOutCn,
      [&] {
        QTest::mouseClick(frmOutCn->btnIcon, Qt::LeftButton);
        QTest::mouseClick(frmOutCn->rbOn, Qt::LeftButton);
      },
      frmOutCn->btnCancel);
  EXPECT_EQ(EditBuf.val1, 2);
  EXPECT_EQ(EditBuf.val2, 0);
  // The connector's name is put into an empty comment by OK; stepping through the list must not do
  // it beforehand.
  EXPECT_EQ(EditBuf.cmt, QString());
}

using LedTest = MainWindowTest;

// The button carries the number of its picture in the "glyph" property, so tests can compare
// pictures without looking at pixels.
GlyphId IconGlyph() { return static_cast<GlyphId>(frmLed->btnIcon->property("glyph").toInt()); }

TEST_F(LedTest, RedThreeOnThenGreen) {
  // val1 is the LED, 0 for green and 1 to 3 for the red ones, and val2 is 1 for on. Red3 is the
  // last, so the icon click below goes round to green.
  EditBuf = {kLedRedOn, kLedRedOn, 3, 1, 0, {}};
  RunDialog(
      frmLed,
      [&] {
        EXPECT_EQ(frmLed->pnlLedName->text(), QStringLiteral("Red3"));
        EXPECT_TRUE(frmLed->pnlLedName->styleSheet().contains(QStringLiteral("#ff0000")));
        EXPECT_EQ(IconGlyph(), GlyphId::RLedOn);
        QTest::mouseClick(frmLed->btnIcon, Qt::LeftButton);
        EXPECT_EQ(frmLed->pnlLedName->text(), QStringLiteral("Green"));
        EXPECT_TRUE(frmLed->pnlLedName->styleSheet().contains(QStringLiteral("#00ff00")));
        EXPECT_EQ(IconGlyph(), GlyphId::GLedOn);
        EXPECT_EQ(frmLed->pnlLed->title(), Msg(82));
      },
      frmLed->btnOk);
  EXPECT_EQ(EditBuf.cno, kLedGreenOn);
  // In an output block sno and cno hold the same kind, so a change of colour has to update both.
  EXPECT_EQ(EditBuf.sno, kLedGreenOn);
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 1);
}

TEST_F(LedTest, ConditionKeepsItsKind) {
  struct Case {
    int led;
    bool on;
    int cno;
  };
  // The kind depends on colour and state: 34 and 35 are green off and on, 36 and 37 red off and
  // on. Red LEDs share their kinds, and val1 tells them apart.
  for (const Case c : {Case{0, false, 34}, Case{0, true, 35}, Case{2, false, 36}, Case{1, true, 37}}) {
    EditBuf = {kWhile, kLedGreenOff, c.led, 0, 0, {}};
    RunDialog(
        frmLed,
        [&] {
          QTest::mouseClick(c.on ? frmLed->rbOn : frmLed->rbOff, Qt::LeftButton);
          EXPECT_EQ(IconGlyph(), c.led == 0 ? (c.on ? GlyphId::GLedOn : GlyphId::GLedOff)
                                            : (c.on ? GlyphId::RLedOn : GlyphId::RLedOff));
        },
        frmLed->btnOk);
    // For a condition, sno says which statement it belongs to, so here the dialog may change only
    // cno, unlike in an output block.
    EXPECT_EQ(EditBuf.sno, kWhile);
    EXPECT_EQ(EditBuf.cno, c.cno);
    EXPECT_EQ(EditBuf.val1, c.led);
  }
}

TEST_F(LedTest, CancelLeavesEditBufAlone) {
  EditBuf = {kLedRedOff, kLedRedOff, 1, 0, 0, QStringLiteral("c")};
  RunDialog(
      frmLed,
      [&] {
        QTest::mouseClick(frmLed->btnIcon, Qt::LeftButton);
        QTest::mouseClick(frmLed->rbOn, Qt::LeftButton);
      },
      frmLed->btnCancel);
  EXPECT_EQ(EditBuf.sno, kLedRedOff);
  EXPECT_EQ(EditBuf.cno, kLedRedOff);
  EXPECT_EQ(EditBuf.val1, 1);
}

TEST_F(LedTest, EditedBlocksCompile) {
  // This fixture doesn't prepare any connectors, so CN10 is made an output here; otherwise the
  // output dialog couldn't select it.
  ConnMode[9] = kModeOutL;
  std::vector<QWEAVE> blocks;
  EditBuf = {kLedGreenOff, kLedGreenOff, 2, 1, 0, {}};
  ASSERT_EQ(ShowAndOk(frmLed), mrOk);
  blocks.push_back(BlockFromEditBuf());
  EditBuf = {kOut, kOut, 9, 1, 0, {}};
  ASSERT_EQ(ShowAndOk(frmOutCn), mrOk);
  blocks.push_back(BlockFromEditBuf());
  EditBuf = {kIf, kLedGreenOff, 0, 1, 0, {}};
  ASSERT_EQ(ShowAndOk(frmLed), mrOk);
  blocks.push_back(BlockFromEditBuf());
  EditBuf = {kElseIf, kOut, 9, 0, 0, {}};
  ASSERT_EQ(ShowAndOk(frmOutCn), mrOk);
  blocks.push_back(BlockFromEditBuf());
  // The If and ElseIf blocks above need a closing block, or the generated C would end inside an
  // open branch.
  QWEAVE end;
  end.sno = kEnd;
  end.cno = kEndOfIf;
  blocks.push_back(end);
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
