// The direction sensor dialog: EditBuf in and out, axis ranges, the range
// shown as 10 when stored as 0, step buttons, the HMC compass, and C that
// compiles for what it stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <memory>

#include "blocks/V_DirSens.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Each test gets its own TfrmDir, with the global frmDir pointing at it. EditBuf is both input and
// output: Load fills it, Run shows the form, and the test reads back what OK stored. Running the
// form twice in one test shows whether state from the first showing leaks into the second.
class DirDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupFlags = TSetupFlags{};
    SetupFlags.useDir = true;
    form_ = std::make_unique<TfrmDir>();
    frmDir = form_.get();
  }
  void TearDown() override {
    form_.reset();
    SetupFlags = TSetupFlags{};
  }
  // val1 is judge * 1000 + range, so 45020 is 45 degrees +-20. val2 is axis * 100000 + judge
  // variable * 1000 + range variable: 201002 is roll (2) with the judge from A (1) and the range
  // from B (2), and 0 as a variable means the fixed value. The 77 in val3 is a marker that must
  // survive.
  static void Load(int val1, int val2, const QString& cmt = QString()) {
    EditBuf = TEditBuf{.sno = kIf, .cno = 15, .val1 = val1, .val2 = val2, .val3 = 77, .cmt = cmt};
  }
  // No closing button is passed, so `act` has to click OK or Cancel itself wherever the test
  // depends on what gets stored.
  int Run(const std::function<void(TfrmDir&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmDir& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  // The sliders count from the top, so the angle is the maximum minus the slider position: 300 of
  // 360 sits at position 60. Reading the slider's value() directly would give the mirrored number.
  static int Judge(TfrmDir& d) { return TfrmDir::TrackValue(d.tBarJudge); }
  static int Range(TfrmDir& d) { return TfrmDir::TrackValue(d.tBarRange); }
  std::unique_ptr<TfrmDir> form_;
};

TEST_F(DirDialogTest, ShowAndOkKeepTheBlock) {
  struct Case {
    const char* name;
    bool bno;
    int val1, val2, outVal1, outVal2;
  };
  // Out-of-range input is bounded, not refused: pitch 300 becomes 180 unless the 9-axis compass is
  // on, axis 7 falls back to direction (0), and variables 99 and 50 fall back to the fixed value.
  const Case cases[] = {
      {"new block", false, 0, 0, 10, 0},
      {"stored range 0 reopens as 10", false, 90000, 0, 90010, 0},
      {"pitch 45 +-20, judge C", false, 45020, 103000, 45020, 103000},
      {"roll 170 +-90 from A and B", false, 170090, 201002, 170090, 201002},
      {"direction 360 +-180", false, 360180, 0, 360180, 0},
      {"pitch above its maximum", false, 300050, 100000, 180050, 100000},
      {"pitch with the 9-axis compass", true, 300050, 100000, 300050, 100000},
      {"axis 7 counts as direction", false, 30015, 700000, 30015, 0},
      {"variables beyond the list", false, 30015, 99050, 30015, 0},
  };
  for (const Case& c : cases) {
    SetupFlags.useBno = c.bno;
    Load(c.val1, c.val2, "c");
    EXPECT_EQ(Run(Ok), mrOk) << c.name;
    EXPECT_EQ(EditBuf.val1, c.outVal1) << c.name;
    EXPECT_EQ(EditBuf.val2, c.outVal2) << c.name;
    EXPECT_EQ(EditBuf.val3, 77) << c.name;  // not the dialog's
    EXPECT_EQ(EditBuf.cno, 15) << c.name;
    EXPECT_EQ(EditBuf.cmt, "c") << c.name;
  }
}

TEST_F(DirDialogTest, NewBlockShowsDirectionAtZeroWithRangeTen) {
  Load(0, 0);
  Run([&](TfrmDir& d) {
    EXPECT_TRUE(d.rbDir->isChecked());
    EXPECT_EQ(d.cmbJudge->currentText(), "  0 Deg");
    EXPECT_EQ(d.cmbRange->currentText(), " 10 Deg");
    EXPECT_EQ(d.tBarJudge->maximum(), 360);
    EXPECT_EQ(d.tBarRange->maximum(), 180);
    // A range of 0 chosen in the dialog is stored as 0.
    for (int i = 0; i < 10; ++i) QTest::mouseClick(d.btnDown01Range, Qt::LeftButton);
    Ok(d);
  });
  // Ten single steps take the shown 10 down to 0. The stored 0 then equals a new block's value,
  // which opens as 10 again.
  EXPECT_EQ(EditBuf.val1, 0);
}

TEST_F(DirDialogTest, AxisSwitchKeepsTheThumbsAndFreesTheVariables) {
  Load(300030, 5);  // direction 300, range from E
  Run([&](TfrmDir& d) {
    EXPECT_EQ(d.cmbRange->currentIndex(), 5);
    // Changing the axis lowers the maxima from 360 and 180 to 180 and 90 while the slider
    // positions stay, so the angles change: position 60 now reads 180 - 60 = 120.
    QTest::mouseClick(d.rbRoll, Qt::LeftButton);
    EXPECT_EQ(d.tBarJudge->maximum(), 180);
    EXPECT_EQ(Judge(d), 120);  // the thumb stays 60 from the top
    EXPECT_EQ(Range(d), 0);  // position 150 clamped to the new maximum 90
    EXPECT_EQ(d.cmbRange->currentIndex(), 0);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 120000);
  // The 2 in front is roll; the range variable E (5) has gone, because the switch sets the list
  // back to the fixed value.
  EXPECT_EQ(EditBuf.val2, 200000);
}

TEST_F(DirDialogTest, PitchAfterDirectionShowsItsOwnValues) {
  Load(350100, 0);
  Run(Ok);
  Load(90020, 100000);
  Run([&](TfrmDir& d) {
    EXPECT_EQ(Judge(d), 90);
    EXPECT_EQ(Range(d), 20);
  });
  // Going back to direction raises the maximum from 180 to 360. A slider clamps to its current
  // maximum, so 350 comes out right only if the new maximum is in place before the value.
  Load(350100, 0);
  Run([&](TfrmDir& d) {
    EXPECT_EQ(Judge(d), 350);
    EXPECT_EQ(Range(d), 100);
  });
}

// A quarter of each scale fills the lower quarter of its bar, nothing above.
TEST_F(DirDialogTest, TrackBarsFillFromTheBottomToTheThumb) {
  Load(90045, 0);  // direction 90 of 360, range 45 of 180
  Run([&](TfrmDir& d) {
    EXPECT_EQ(Judge(d), 90);
    EXPECT_EQ(Range(d), 45);
    for (QSlider* bar : {d.tBarJudge, d.tBarRange}) {
      const TrackFill fill = VerticalTrackFill(bar);
      EXPECT_EQ(fill.upper, 0);
      // Direction 90 lies at position 270 of 360 and range 45 at 135 of 180, both in the lower
      // part. The check asks for some fill there, not for an exact length.
      EXPECT_GT(fill.lower, 0);
    }
  });
}

TEST_F(DirDialogTest, StepButtonsStopAtTheEndsAndSelectTheFixedValue) {
  struct Case {
    int judge;
    QPushButton* TfrmDir::*button;
    int after;
  };
  // A step of 10 that would pass an end stops on it: 355 gives 360, not 365, and 3 gives 0, not
  // -7.
  const Case cases[] = {{355, &TfrmDir::btnUp10Deg, 360},
                        {3, &TfrmDir::btnDown10Deg, 0},
                        {100, &TfrmDir::btnUp01Deg, 101},
                        {100, &TfrmDir::btnDown01Deg, 99}};
  for (const Case& c : cases) {
    Load(c.judge * 1000 + 10, 1000);  // judge from variable A
    Run([&](TfrmDir& d) {
      EXPECT_EQ(d.cmbJudge->currentIndex(), 1);
      QTest::mouseClick(d.*c.button, Qt::LeftButton);
      EXPECT_EQ(Judge(d), c.after) << c.judge;
      // Stepping chooses a fixed angle, so the list has to leave variable A for entry 0; otherwise
      // the stored block would still read the variable and ignore the new angle.
      EXPECT_EQ(d.cmbJudge->currentIndex(), 0);
      EXPECT_EQ(d.focusWidget(), d.btnOk);
    });
  }
}

TEST_F(DirDialogTest, HmcCompassHidesTheAxesAndKeepsTheStoredOne) {
  SetupFlags.useDir = false;
  SetupFlags.useHmc = true;
  Load(45015, 200000);
  Run([&](TfrmDir& d) {
    EXPECT_EQ(d.pnlDir->title(), "HMC6352 Sensor");
    // isHidden() reports each button's own hidden state, so it doesn't depend on whether the
    // parents are on screen.
    EXPECT_TRUE(d.rbDir->isHidden() && d.rbPitch->isHidden() && d.rbRoll->isHidden());
    Ok(d);
  });
  // Axis 2 can't be seen or changed here, yet OK must write it back, so opening a block under this
  // compass doesn't lose its roll setting.
  EXPECT_EQ(EditBuf.val2, 200000);
}

TEST_F(DirDialogTest, CancelLeavesEditBufAlone) {
  Load(45015, 200000, "keep");
  Run([&](TfrmDir& d) {
    QTest::mouseClick(d.rbDir, Qt::LeftButton);
    QTest::mouseClick(d.btnUp10Deg, Qt::LeftButton);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(EditBuf.val1, 45015);
  EXPECT_EQ(EditBuf.val2, 200000);
  EXPECT_EQ(EditBuf.cmt, "keep");
}

TEST_F(DirDialogTest, StoredConditionsCompile) {
  std::vector<QWEAVE> blocks;
  // The first pair is spelled out because it fixes the element type; the braces after it are
  // converted to that type.
  for (const auto& [compass, val2] : {std::pair{&TSetupFlags::useDir, 100000}, {&TSetupFlags::useBno, 203004},
                                      {&TSetupFlags::useHmc, 0}}) {
    SetupFlags = TSetupFlags{};
    SetupFlags.*compass = true;
    Load(90010, val2);
    Run(Ok);
    // Each compass is compiled by itself, since SetupFlags is global and changes every round; a
    // block kept from the last round would be built under the wrong compass.
    blocks.clear();
    AppendEdited(blocks);
    const HostBuildResult r = CompileBlocks(blocks);
    EXPECT_TRUE(r.ok) << r.output.toStdString();
  }
}

TEST_F(DirDialogTest, LooksRightOffscreen) {
  Load(90020, 100000, "comment");
  Run([&](TfrmDir& d) {
    const QImage image = d.grab().toImage();
    // The picture is saved only when the environment variable names a folder; the geometry checks
    // below run either way.
    if (qEnvironmentVariableIsSet("QWEAVE_SHOTS")) image.save(qEnvironmentVariable("QWEAVE_SHOTS") + "/dirsens.png");
    EXPECT_TRUE(d.pnlBase->rect().contains(d.pnlDir->geometry()));
    EXPECT_LT(d.pnlDir->geometry().right(), d.btnOk->x());
    EXPECT_TRUE(d.pnlDir->rect().contains(d.pnlRangeTrack->geometry()));
    EXPECT_LT(d.pnlDir->geometry().bottom(), d.edtCmt->y());
  });
}

}  // namespace
