// The ultrasonic dialog in its two modes: EditBuf in and out, channel and
// operator buttons, the distance track bar, and C that compiles for what it
// stores.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "blocks/V_Uss.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

namespace {

// Drives the ultrasonic dialog with simulated clicks, using the global EditBuf as both its input
// and its result. A test fills EditBuf through Load, opens the dialog through Run with a callback
// that acts while it is up, and reads EditBuf back afterwards. The fixture builds a new dialog for
// each test and points frmUss at it, but several Run calls in one test share that dialog, so state
// left by one showing would reach the next.
class UssDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TfrmUss>();
    frmUss = form_.get();
  }
  // Replaces the whole of EditBuf, so nothing carries over from an earlier case; 44 and 5 are
  // fixed marks that should come back unchanged.
  static void Load(int sno, int val1, int val2, const QString& cmt = QString()) {
    EditBuf = TEditBuf{.sno = sno, .cno = 44, .val1 = val1, .val2 = val2, .val3 = 5, .cmt = cmt};
  }
  // Hands RunDialog no button to press, so a callback that wants the block stored has to click OK
  // itself.
  int Run(const std::function<void(TfrmUss&)>& act) { return RunDialog(form_.get(), [&] { act(*form_); }, nullptr); }
  static void Ok(TfrmUss& d) { QTest::mouseClick(d.btnOk, Qt::LeftButton); }
  std::unique_ptr<TfrmUss> form_;
};

TEST_F(UssDialogTest, ConditionShowAndOkKeepTheBlock) {
  struct Case {
    const char* name;
    int val1, val2, out1, out2;
  };
  // val2 packs channel * 10000 + variable * 100 + operator: 20001 is channel index 2 (USS-3), no
  // variable, operator 1 (>). A part out of range falls to 0 without touching the others, so 70001
  // becomes 1. val1 counts tenths of a centimetre and ends at 3000.
  const Case cases[] = {
      {"new block", 0, 0, 0, 0},
      {"USS-3 > 25 cm", 250, 20001, 250, 20001},
      {"USS-4 == 300 cm", 3000, 30002, 3000, 30002},
      {"distance beyond the bar", 5000, 0, 3000, 0},
      {"channel 7 counts as USS-1", 120, 70001, 120, 1},
      {"operator 5 counts as <", 120, 10005, 120, 10000},
      {"variable beyond the list", 120, 9900, 120, 0},
      {"odd tenths are dropped", 125, 0, 120, 0},
  };
  for (const Case& c : cases) {
    Load(kIf, c.val1, c.val2, "u");
    EXPECT_EQ(Run(Ok), mrOk) << c.name;
    EXPECT_EQ(EditBuf.val1, c.out1) << c.name;
    EXPECT_EQ(EditBuf.val2, c.out2) << c.name;
    EXPECT_EQ(EditBuf.val3, 5) << c.name;  // not the dialog's
    EXPECT_EQ(EditBuf.cno, 44) << c.name;
    EXPECT_EQ(EditBuf.cmt, "u") << c.name;
  }
}

TEST_F(UssDialogTest, VariableHidesTheTrackBarAndKeepsTheDistance) {
  Load(kWhile, 800, 10402);  // USS-2 == D
  Run([&](TfrmUss& d) {
    EXPECT_EQ(d.lblUss->text(), "USS-2");
    EXPECT_EQ(d.btnJudge->text(), "==");
    EXPECT_EQ(d.cmbVar->currentIndex(), 4);
    EXPECT_TRUE(d.pnlTrack->isHidden());
    // Measured while the track bar is hidden, as the base for the growth checked once item 0, the
    // plain distance, brings the bar back.
    const int narrow = d.width();
    ChooseItem(d.cmbVar, 0);
    EXPECT_FALSE(d.pnlTrack->isHidden());
    EXPECT_EQ(d.width(), narrow + d.pnlTrack->width());
    EXPECT_EQ(d.cmbVar->itemText(0), " 80cm");
    ChooseItem(d.cmbVar, 4);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val2, 10402);
  EXPECT_EQ(EditBuf.val1, 800);
}

TEST_F(UssDialogTest, ChannelAndOperatorButtonsCycle) {
  // Opens as USS-2 and <, so both loops below run past the last entry and wrap to the first.
  Load(kIf, 0, 10000);
  Run([&](TfrmUss& d) {
    for (const char* channel : {"USS-3", "USS-4", "USS-1", "USS-2"}) {
      QTest::mouseClick(d.btnIcon, Qt::LeftButton);
      EXPECT_EQ(d.lblUss->text(), channel);
    }
    for (const char* op : {">", "==", "<"}) {
      QTest::mouseClick(d.btnJudge, Qt::LeftButton);
      EXPECT_EQ(d.btnJudge->text(), op);
    }
  });
}

TEST_F(UssDialogTest, StepButtonsStopAtTheEnds) {
  // 295 cm plus 10 would be 305, so the step stops at 300; below, 5 cm minus 10 stops at 0 and one
  // more centimetre down stays there.
  Load(kIf, 2950, 0);
  Run([&](TfrmUss& d) {
    QTest::mouseClick(d.btn10cmUp, Qt::LeftButton);
    EXPECT_EQ(d.cmbVar->currentText(), "300cm");
    EXPECT_EQ(d.focusWidget(), d.btnOk);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 3000);
  Load(kIf, 50, 0);
  Run([&](TfrmUss& d) {
    QTest::mouseClick(d.btn10cmDown, Qt::LeftButton);
    QTest::mouseClick(d.btn1cmDown, Qt::LeftButton);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 0);
}

TEST_F(UssDialogTest, StatementStartsAndStops) {
  Load(kUss, 0, 2, "s");  // a stored 2 opens as STOP
  Run([&](TfrmUss& d) {
    EXPECT_EQ(d.btnJudge->text(), "STOP");
    EXPECT_TRUE(d.cmbVar->isHidden());
    EXPECT_TRUE(d.lblUss->isHidden());
    EXPECT_LT(d.btnJudge->geometry().right(), d.pnlUss->width());
    QTest::mouseClick(d.btnJudge, Qt::LeftButton);
    EXPECT_EQ(d.btnJudge->text(), "START");
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val1, 0);
  EXPECT_EQ(EditBuf.val2, 1);
  // EditBuf is not loaded again: this run opens on the START just stored as 1, and one click makes
  // it STOP, saved as 0 and not as 2.
  Run([&](TfrmUss& d) {
    QTest::mouseClick(d.btnJudge, Qt::LeftButton);
    Ok(d);
  });
  EXPECT_EQ(EditBuf.val2, 0);
  // The condition layout comes back at the next condition.
  Load(kIf, 100, 0);
  Run([&](TfrmUss& d) {
    EXPECT_FALSE(d.cmbVar->isHidden());
    EXPECT_FALSE(d.pnlTrack->isHidden());
    EXPECT_EQ(d.btnJudge->text(), "<");
  });
}

TEST_F(UssDialogTest, CancelLeavesEditBufAlone) {
  Load(kIf, 250, 20001, "keep");
  Run([&](TfrmUss& d) {
    QTest::mouseClick(d.btnIcon, Qt::LeftButton);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_EQ(EditBuf.val1, 250);
  EXPECT_EQ(EditBuf.val2, 20001);
  EXPECT_EQ(EditBuf.cmt, "keep");
}

TEST_F(UssDialogTest, StoredBlocksCompile) {
  SetupFlags = TSetupFlags{};
  SetupFlags.useUss = true;
  std::vector<QWEAVE> blocks;
  auto edit = [&](int sno, int val1, int val2) {
    Load(sno, val1, val2);
    Run(Ok);
    AppendEdited(blocks);
  };
  edit(kUss, 0, 1);
  edit(kIf, 250, 20001);
  edit(kWhile, 0, 30502);
  edit(kUss, 0, 0);
  const HostBuildResult r = CompileBlocks(blocks);
  // EXPECT does not leave the test on failure, so the global flags are still reset below.
  EXPECT_TRUE(r.ok) << r.output.toStdString();
  SetupFlags = TSetupFlags{};
}

TEST_F(UssDialogTest, LooksRightOffscreen) {
  for (const int sno : {kIf, kUss}) {
    Load(sno, 250, 20001, "comment");
    Run([&](TfrmUss& d) {
      const QImage image = d.grab().toImage();
      if (qEnvironmentVariableIsSet("QWEAVE_SHOTS"))
        image.save(qEnvironmentVariable("QWEAVE_SHOTS") + QStringLiteral("/uss%1.png").arg(sno));
      EXPECT_TRUE(d.pnlBase->rect().contains(d.pnlUss->geometry()));
      EXPECT_LT(d.pnlUss->geometry().right(), d.btnOk->x());
      if (sno == kIf) {
        EXPECT_TRUE(d.pnlUss->rect().contains(d.pnlTrack->geometry()));
      }
      // QRect::right() is x + width - 1, hence the + 1; the comment box ends 8 pixels before the
      // edge of the base panel.
      EXPECT_EQ(d.edtCmt->geometry().right() + 1, d.pnlBase->width() - 8);
    });
  }
}

}  // namespace
