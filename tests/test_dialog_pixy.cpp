// The camera dialog: EditBuf in and out, the three layouts, the cells, the
// size limits and C that compiles for what it stores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "blocks/V_Pixy.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Each test builds its own TfrmPixy and points the global frmPixy at it, so cells remembered from
// an earlier test can't show up. Values go in through EditBuf with Load and come back through it
// after Ok.
class PixyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TfrmPixy>();
    frmPixy = form_.get();
  }
  // val1 is read digit by digit: signature, one digit for each row of cells, a 0, then the size
  // test (0 none, 1 smaller, 2 larger). In a row the left cell counts 4, the middle 2 and the
  // right 1, so 340102 is signature 3 with cells 1 and 9, larger. val2 is width * 1000 + height.
  static void Load(int val1, int val2, int val3 = 0, const QString& cmt = QString()) {
    EditBuf = TEditBuf{.sno = kIf, .cno = 45, .val1 = val1, .val2 = val2, .val3 = val3, .cmt = cmt};
  }
  // No closing button is passed, so a test that checks the stored values clicks OK or Cancel
  // inside `act`.
  int Run(const std::function<void(TfrmPixy&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmPixy& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  // The click goes near the left edge, onto the box itself; the middle of a wide check box can lie
  // beyond its text, where a click does nothing.
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  // Cells are numbered 1 to 9 as in the stored form, but the array starts at 0.
  static void ClickCell(TfrmPixy& d, int cell) { QTest::mouseClick(d.pnlPos[cell - 1], Qt::LeftButton); }
  static QColor CellColour(TfrmPixy& d, int cell) { return d.pnlPos[cell - 1]->palette().color(QPalette::Window); }
  std::unique_ptr<TfrmPixy> form_;
};

TEST_F(PixyDialogTest, ShowAndOkKeepTheBlock) {
  struct Case {
    const char* name;
    int val1, val2, out1, out2;
  };
  // Sizes are limited to 310 x 190, so 999250 comes back as 310190. Signature 9 isn't in the list
  // and becomes entry 0, which has no tests, so both values are cleared.
  const Case cases[] = {
      {"opener's default", 122200, 50050, 122200, 50050},
      {"signature 3, cells 1 and 9, larger than 100 x 60", 340102, 100060, 340102, 100060},
      {"size only, smaller", 700001, 310190, 700001, 310190},
      {"every cell", 277700, 10010, 277700, 10010},
      {"limits beyond the range", 100001, 999250, 100001, 310190},
      {"signature beyond the list", 900001, 50050, 0, 0},
      {"get pixy", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Load(c.val1, c.val2, 3, "cam");
    EXPECT_EQ(Run(Ok), mrOk) << c.name;
    EXPECT_EQ(EditBuf.val1, c.out1) << c.name;
    EXPECT_EQ(EditBuf.val2, c.out2) << c.name;
    // It was loaded as 3: OK writes 0 to val3 whatever was there.
    EXPECT_EQ(EditBuf.val3, 0) << c.name;
    EXPECT_EQ(EditBuf.cno, 45) << c.name;
    EXPECT_EQ(EditBuf.cmt, "cam") << c.name;
  }
}

TEST_F(PixyDialogTest, DefaultBlockShowsTheMiddleColumn) {
  Load(122200, 50050);
  Run([&](TfrmPixy& d) {
    EXPECT_EQ(d.cmbSigNo->currentText(), "Sig1");
    EXPECT_TRUE(d.ckPosition->isChecked());
    EXPECT_FALSE(d.ckSize->isChecked());
    // 222 in the three row digits means the middle cell of each row, which is cells 2, 5 and 8.
    for (int cell = 1; cell <= 9; ++cell)
      EXPECT_EQ(CellColour(d, cell) == QColor(0xC0, 0xDC, 0xC0), cell == 2 || cell == 5 || cell == 8) << cell;
    EXPECT_EQ(d.pnlBase->size(), QSize(360, 332));
    EXPECT_TRUE(d.pnlLimit->isHidden());
  });
}

TEST_F(PixyDialogTest, CellsAndLimitsMadeInTheDialog) {
  Load(122200, 50050);
  Run([&](TfrmPixy& d) {
    ChooseItem(d.cmbSigNo, 3);
    // A click toggles a cell, so the first three switch the loaded column off and the last two
    // switch the corners on.
    for (const int cell : {2, 5, 8, 1, 9}) ClickCell(d, cell);  // the middle column off, corners on
    Tick(d.ckSize);
    EXPECT_EQ(d.pnlBase->size(), QSize(410, 370));
    EXPECT_FALSE(d.pnlLimit->isHidden());
    QTest::mouseClick(d.btnLimit, Qt::LeftButton);
    EXPECT_EQ(d.btnLimit->text(), ">");
    // Each click adds 10: five take the width from 50 to 100, and one takes the height from 50 to
    // 60.
    for (int i = 0; i < 5; ++i) QTest::mouseClick(d.btnXup, Qt::LeftButton);
    QTest::mouseClick(d.btnYup, Qt::LeftButton);
    EXPECT_EQ(d.pnlLimit->text(), "w:100 x h:60  ");
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 340102);
  EXPECT_EQ(EditBuf.val2, 100060);
}

TEST_F(PixyDialogTest, LimitsStopAtTheirEnds) {
  Load(100001, 310010);
  Run([&](TfrmPixy& d) {
    QTest::mouseClick(d.btnXup, Qt::LeftButton);
    QTest::mouseClick(d.btnYdn, Qt::LeftButton);
    EXPECT_EQ(d.pnlXsize->text(), "310");
    EXPECT_EQ(d.pnlYsize->text(), "10");
    // The preview stays inside the picture at the largest size.
    for (int i = 0; i < 20; ++i) QTest::mouseClick(d.btnYup, Qt::LeftButton);
    EXPECT_TRUE(d.pnlPosBase->rect().contains(d.pnlSize->geometry()));
    // The preview scales a 320 x 200 picture to 240 x 150 in whole numbers: 310 * 240 / 320 gives
    // 232 and 190 * 150 / 200 gives 142.
    EXPECT_EQ(d.pnlSize->size(), QSize(310 * 240 / 320, 190 * 150 / 200));
  });
}

TEST_F(PixyDialogTest, SomeTestAlwaysStays) {
  Load(122200, 50050);
  Run([&](TfrmPixy& d) {
    Tick(d.ckPosition);  // unticked while the size test is off: ticked again at once
    EXPECT_TRUE(d.ckPosition->isChecked());
    Tick(d.ckSize);
    // The order matters: the position test can be given up only once the size test is on, so that
    // a signature is never left without a test.
    Tick(d.ckPosition);  // now the size test remains
    EXPECT_FALSE(d.ckPosition->isChecked());
    for (int cell = 1; cell <= 9; ++cell) EXPECT_NE(CellColour(d, cell), QColor(0xC0, 0xDC, 0xC0)) << cell;
    Ok(d);
  });
  // The cells are stored as 000 when the position test is off, and the size test is at its
  // starting choice, smaller (1).
  EXPECT_EQ(EditBuf.val1, 100001);
}

TEST_F(PixyDialogTest, SizeOnlyBlockReopensWithoutPositionWhateverCameBefore) {
  Load(122200, 50050);
  Run(Ok);
  // The same form is used again, so its ticks have to come from this block, not from the one
  // before: no cells means no position test, and the final 2 means larger.
  Load(200002, 40040);
  Run([&](TfrmPixy& d) {
    EXPECT_FALSE(d.ckPosition->isChecked());
    EXPECT_TRUE(d.ckSize->isChecked());
    EXPECT_EQ(d.btnLimit->text(), ">");
    // The cells of the last use are kept for the next position test.
    Tick(d.ckPosition);
    EXPECT_EQ(CellColour(d, 5), QColor(0xC0, 0xDC, 0xC0));
  });
}

TEST_F(PixyDialogTest, GetPixyShrinksTheDialogToTheList) {
  Load(122200, 50050);
  Run([&](TfrmPixy& d) {
    ChooseItem(d.cmbSigNo, 0);
    EXPECT_EQ(d.pnlBase->size(), QSize(300, 120));
    EXPECT_TRUE(d.pnlPosBase->isHidden());
    EXPECT_TRUE(d.ckPosition->isHidden());
    EXPECT_TRUE(d.lblSigNo->isHidden());
    QTest::mouseClick(d.btnIcon, Qt::LeftButton);  // nothing to step
    // The picture button steps signatures only, so it must not move the list away from entry 0.
    EXPECT_EQ(d.cmbSigNo->currentIndex(), 0);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 0);
}

TEST_F(PixyDialogTest, PictureButtonStepsTheSignature) {
  Load(122200, 50050);
  Run([&](TfrmPixy& d) {
    // After Sig7 comes Sig1, not entry 0, so stepping never turns a signature test into "get
    // pixy".
    for (const char* sig : {"Sig2", "Sig3", "Sig4", "Sig5", "Sig6", "Sig7", "Sig1"}) {
      QTest::mouseClick(d.btnIcon, Qt::LeftButton);
      EXPECT_EQ(d.cmbSigNo->currentText(), sig);
    }
  });
}

TEST_F(PixyDialogTest, CancelLeavesEditBufAlone) {
  Load(340102, 100060, 0, "keep");
  Run([&](TfrmPixy& d) {
    ChooseItem(d.cmbSigNo, 0);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(EditBuf.val1, 340102);
  EXPECT_EQ(EditBuf.val2, 100060);
  EXPECT_EQ(EditBuf.cmt, "keep");
}

TEST_F(PixyDialogTest, StoredConditionsCompile) {
  SetupFlags = TSetupFlags{};
  // The fixture doesn't touch SetupFlags, so the camera is switched on here and the flags are
  // cleared again at the end for the tests that follow.
  SetupFlags.usePixy = true;
  std::vector<QWEAVE> blocks;
  for (const auto& [val1, val2] : {std::pair{122200, 50050}, {340102, 100060}, {700001, 310190}, {0, 0}}) {
    Load(val1, val2);
    Run(Ok);
    AppendEdited(blocks);
  }
  // The four blocks are compiled together, so they must also get along in one program.
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
  SetupFlags = TSetupFlags{};
}

TEST_F(PixyDialogTest, LooksRightOffscreen) {
  // One value for each of the three dialog sizes: signature 0, position only, and position with
  // size.
  const std::pair<int, const char*> layouts[] = {{0, "get"}, {122200, "position"}, {340102, "size"}};
  for (const auto& [val1, name] : layouts) {
    Load(val1, 100060, 0, "comment");
    Run([&](TfrmPixy& d) {
      const QImage image = d.grab().toImage();
      if (qEnvironmentVariableIsSet("QWEAVE_SHOTS"))
        image.save(qEnvironmentVariable("QWEAVE_SHOTS") + QStringLiteral("/pixy_%1.png").arg(name));
      EXPECT_TRUE(d.pnlBase->rect().contains(d.pnlPixy->geometry())) << name;
      EXPECT_LT(d.pnlPixy->geometry().right(), d.btnOk->x()) << name;
      for (QWidget* w : d.pnlPixy->findChildren<QWidget*>()) {
        // findChildren() also returns nested widgets, whose geometry is relative to their own
        // parent, so only direct children can be compared with the panel's rectangle. Hidden ones
        // are skipped because they may keep a place from another layout.
        if (w->parentWidget() != d.pnlPixy || w->isHidden()) continue;
        EXPECT_TRUE(d.pnlPixy->rect().contains(w->geometry())) << name << " " << w->metaObject()->className();
      }
      EXPECT_LT(d.pnlPixy->geometry().bottom(), d.edtCmt->y()) << name;
    });
  }
}

}  // namespace
