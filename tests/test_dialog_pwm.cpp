// The PWM dialog: the six output codes in and out, the Modify and Rev/Brk
// boxes, variables, step buttons, and C that compiles for what it stores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "blocks/V_Pwm.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Drives the real dialog through the global EditBuf: a test loads a block, Run opens the dialog
// and works its controls, and the test then reads what OK or Cancel left in EditBuf. Each value
// packs two output codes as first * 1000 + second, so 75230 holds 75 and 230. A code is 0 to 100
// for forward percent, 200 to 300 for reverse, 400 to 425 for variables A to Z, 500 to 525 for the
// same reversed, and 999 for an output left unmodified.
class PwmDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TfrmPwm>();
    frmPwm = form_.get();
  }
  // The command number starts at 0 rather than kPwm, so a test can tell whether OK wrote it.
  static void Load(int val1, int val2, int val3, const QString& cmt = QString()) {
    EditBuf = TEditBuf{.sno = kPwm, .cno = 0, .val1 = val1, .val2 = val2, .val3 = val3, .cmt = cmt};
  }
  int Run(const std::function<void(TfrmPwm&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmPwm& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  // A check box reacts over its indicator and text, so the click lands 6 pixels from the left
  // edge; the centre of a wide box may be empty.
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  std::unique_ptr<TfrmPwm> form_;
};

TEST_F(PwmDialogTest, ShowAndOkKeepTheCodes) {
  struct Case {
    const char* name;
    int in[3], out[3];
  };
  // Codes are corrected one by one: 150399 splits into 150, cut to 100, and 399, which is reverse
  // 199 and is cut to 300.
  const Case cases[] = {
      {"new block", {0, 0, 0}, {0, 0, 0}},
      {"forward, reverse, variables, unchanged", {75230, 402501, 999999}, {75230, 402501, 999999}},
      {"reverse 0 stays 200", {200100, 300, 425525}, {200100, 300, 425525}},
      {"any code from 600 is not modified", {600750, 999, 0}, {999999, 999, 0}},
      {"values beyond the track bar", {150399, 0, 0}, {100300, 0, 0}},
      {"variable codes past Z", {450599, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Load(c.in[0], c.in[1], c.in[2], "pwm");
    // The columns shown as variables keep the track bar of their last use: start each from 100.
    for (QSlider* bar : form_->tBar) bar->setValue(100);
    EXPECT_EQ(Run(Ok), mrOk) << c.name;
    EXPECT_EQ(EditBuf.val1, c.out[0]) << c.name;
    EXPECT_EQ(EditBuf.val2, c.out[1]) << c.name;
    EXPECT_EQ(EditBuf.val3, c.out[2]) << c.name;
    EXPECT_EQ(EditBuf.cno, kPwm) << c.name;
    EXPECT_EQ(EditBuf.cmt, "pwm") << c.name;
  }
}

TEST_F(PwmDialogTest, EditedColumnsGiveTheirCodes) {
  Load(0, 0, 0);
  Run([&](TfrmPwm& d) {
    // Code 0 is a real value, 0 % forward, so a new block opens with all six outputs ticked and
    // the later clicks on columns 4 and 5 untick them.
    for (int i = 0; i < kPwmOutputs; ++i) EXPECT_TRUE(d.ckModify[i]->isChecked());
    d.tBar[0]->setValue(75);  // 75 forward
    d.tBar[1]->setValue(30);  // 30 reverse
    Tick(d.ckRev[1]);
    // Item 0 is the fixed percentage and A is item 1, so item 3 is C and is stored as 400 + 2.
    d.cmbSpeed[2]->setCurrentIndex(3);  // C
    d.cmbSpeed[3]->setCurrentIndex(2);  // B reversed
    Tick(d.ckRev[3]);
    Tick(d.ckModify[4]);
    Tick(d.ckModify[5]);
    EXPECT_TRUE(d.pnlCont[4]->isHidden());
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 75 * 1000 + 230);
  EXPECT_EQ(EditBuf.val2, 402 * 1000 + 501);
  EXPECT_EQ(EditBuf.val3, 999 * 1000 + 999);
}

TEST_F(PwmDialogTest, ShowsEachKindOfCode) {
  // The codes are 275, 403, 510 and 700: 75 % reversed, the fourth letter, the eleventh letter
  // reversed, and one from the range that counts as not modified.
  Load(275 * 1000 + 403, 510 * 1000 + 700, 0);
  Run([&](TfrmPwm& d) {
    EXPECT_TRUE(d.ckRev[0]->isChecked());
    EXPECT_EQ(d.cmbSpeed[0]->currentText(), "  75%");
    EXPECT_EQ(d.tBar[0]->value(), 75);
    EXPECT_EQ(d.cmbSpeed[1]->currentText(), "D");
    EXPECT_FALSE(d.ckRev[1]->isChecked());
    EXPECT_EQ(d.cmbSpeed[2]->currentText(), "K");
    EXPECT_TRUE(d.ckRev[2]->isChecked());
    EXPECT_FALSE(d.ckModify[3]->isChecked());
    EXPECT_TRUE(d.pnlCont[3]->isHidden());
    EXPECT_FALSE(d.pnlCont[2]->isHidden());
  });
}

// A code in a variable range that names no variable (past Z) is damaged: it
// opens as a missing value, 0 %, never as full power.
TEST_F(PwmDialogTest, DamagedVariableCodesOpenAsZeroPercent) {
  struct Case {
    int code;
    const char* shown;
    bool rev;
    int stored;
  };
  const Case cases[] = {
      {399, " 100%", true, 300}, {400, "A", false, 400},     {425, "Z", false, 425},     {426, "   0%", false, 0},
      {460, "   0%", false, 0},  {499, "   0%", false, 0},   {500, "A", true, 500},      {525, "Z", true, 525},
      {526, "   0%", false, 0},  {599, "   0%", false, 0},
  };
  for (const Case& c : cases) {
    Load(c.code * 1000 + 100, 0, 0);
    for (QSlider* bar : form_->tBar) bar->setValue(100);  // each column last showed 100 %
    Run([&](TfrmPwm& d) {
      EXPECT_TRUE(d.ckModify[0]->isChecked()) << c.code;
      EXPECT_EQ(d.cmbSpeed[0]->currentText(), c.shown) << c.code;
      EXPECT_EQ(d.ckRev[0]->isChecked(), c.rev) << c.code;
      Ok(d);
    });
    // The second output's code 100 must survive the correction of the first: for 426 the whole
    // value becomes 0 * 1000 + 100.
    EXPECT_EQ(EditBuf.val1, c.stored * 1000 + 100) << c.code;
  }
}

// A duty of 25 fills the lower quarter of its bar, nothing above.
TEST_F(PwmDialogTest, TrackBarsFillFromTheBottomToTheThumb) {
  Load(25 * 1000 + 225, 0, 0);  // 25 forward, 25 reversed
  Run([&](TfrmPwm& d) {
    for (QSlider* bar : {d.tBar[0], d.tBar[1]}) {
      const TrackFill fill = VerticalTrackFill(bar);
      EXPECT_EQ(fill.upper, 0);
      EXPECT_GT(fill.lower, 0);
    }
  });
}

TEST_F(PwmDialogTest, StepButtonsStopAtTheEndsAndTakeTheFixedValue) {
  // 95 + 10 stops at 100 and 0 - 1 stops at 0.
  Load(95 * 1000 + 0, 401000, 0);
  Run([&](TfrmPwm& d) {
    QTest::mouseClick(d.btnUp10[0], Qt::LeftButton);
    QTest::mouseClick(d.btnDown1[1], Qt::LeftButton);
    QTest::mouseClick(d.btnUp1[2], Qt::LeftButton);  // was variable B
    EXPECT_EQ(d.cmbSpeed[2]->currentIndex(), 0);
    EXPECT_EQ(d.focusWidget(), d.tBar[2]);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 100 * 1000 + 0);
  // Load gives a variable column no bar position, so the expected code is read from the bar
  // itself. The division drops the fourth output's code.
  EXPECT_EQ(EditBuf.val2 / 1000, form_->tBar[2]->value());
}

TEST_F(PwmDialogTest, UntickedModifyStores999WhateverTheColumnShows) {
  Load(75230, 0, 0);
  Run([&](TfrmPwm& d) {
    Tick(d.ckModify[1]);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 75999);
}

TEST_F(PwmDialogTest, CancelLeavesEditBufAlone) {
  Load(75230, 402501, 999999, "keep");
  Run([&](TfrmPwm& d) {
    Tick(d.ckModify[0]);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(EditBuf.val1, 75230);
  EXPECT_EQ(EditBuf.cno, 0);
  EXPECT_EQ(EditBuf.cmt, "keep");
}

TEST_F(PwmDialogTest, StoredBlockCompiles) {
  SetupFlags = TSetupFlags{};
  SetupFlags.useMcb = true;
  // One block covers forward, reversed, variable, reversed variable, unmodified and full power.
  Load(75230, 402501, 999100);
  Run(Ok);
  std::vector<QWEAVE> blocks;
  AppendEdited(blocks);
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
  SetupFlags = TSetupFlags{};
}

TEST_F(PwmDialogTest, LooksRightOffscreen) {
  Load(75230, 402501, 999000, "comment");
  Run([&](TfrmPwm& d) {
    const QImage image = d.grab().toImage();
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/pwm.png");
    EXPECT_TRUE(d.pnlBase->rect().contains(d.GroupBox[5]->geometry()));
    // QRect::right() is x + width - 1, hence the + 1 before the gap of 4 pixels is compared.
    EXPECT_EQ(d.edtCmt->geometry().right() + 1, d.btnOk->x() - 4);
    EXPECT_LT(d.GroupBox[0]->geometry().bottom(), d.btnOk->y());
  });
}

}  // namespace
