// The motor speed dialog: speeds and variables to and from EditBuf, the kind
// the speeds give, the step buttons and the icon cycle.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "blocks/V_Speed.h"
#include "platform/Forms.h"
#include "core/Globals.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using SpeedTest = MainWindowTest;

// The signs and the order of the two speeds pick the kind. Opposite signs give 23 or 24, equal
// speeds 20, 21 or 22, and anything else a turn from 25 to 28. A zero counts with the sign of the
// other motor, so 40/0 gives 26, just as 50/20 does.
TEST(SpeedKind, EveryPairOfSpeeds) {
  struct Case {
    int l, r, kind;
  };
  // -40/-10 and -10/-40 show that two backward speeds are told apart by the motor that runs faster
  // backward: the left one gives 28, the right one 27.
  const Case cases[] = {{50, 50, 21},  {50, -10, 24}, {100, -100, 24}, {40, 0, 26},   {50, 20, 26}, {20, 50, 25},
                        {0, 0, 20},    {0, 40, 25},   {0, -40, 27},    {-50, -50, 22}, {-20, 30, 23}, {-40, 0, 28},
                        {-40, -10, 28}, {-10, -40, 27}};
  for (const Case& c : cases) EXPECT_EQ(SpeedKind(c.l, c.r, false), c.kind) << c.l << "/" << c.r;
  // With the third argument true the speeds no longer matter: 50/50 would otherwise give 21.
  EXPECT_EQ(SpeedKind(50, 50, true), kMotorVar);
}

TEST_F(SpeedTest, FullSpinRightOpensWithThumbsAtTheEnds) {
  // The values are sno, cno, val1 (left speed), val2 (right speed), val3 (variables) and the
  // comment.
  EditBuf = {kSpinRight, kSpinRight, 100, -100, 0, QStringLiteral("spin")};
  // The lambda works on the open dialog and the button passed last ends it. What OK stores can
  // therefore be checked only after this call.
  RunDialog(
      frmSpeed,
      [&] {
        // The largest value stands at the top of a vertical track bar.
        EXPECT_EQ(frmSpeed->tBarLSpeed->value(), frmSpeed->tBarLSpeed->maximum());
        EXPECT_FALSE(frmSpeed->tBarLSpeed->invertedAppearance());
        EXPECT_EQ(frmSpeed->tBarRSpeed->value(), frmSpeed->tBarRSpeed->minimum());
        // Item 0 of each list shows the fixed speed. The number takes four places, so 100 gets a
        // leading space where -100 has its sign.
        EXPECT_EQ(frmSpeed->cmbLSpeed->itemText(0), QStringLiteral("L: 100%"));
        EXPECT_EQ(frmSpeed->cmbRSpeed->itemText(0), QStringLiteral("R:-100%"));
        EXPECT_EQ(frmSpeed->Kind, kSpinRight);
        EXPECT_EQ(frmSpeed->edtCmt->text(), QStringLiteral("spin"));
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kSpinRight);
  EXPECT_EQ(EditBuf.cno, kSpinRight);
  EXPECT_EQ(EditBuf.val1, 100);
  EXPECT_EQ(EditBuf.val2, -100);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, OkStoresTheKindOfTheSpeeds) {
  struct Case {
    int l, r, kind;
  };
  // Each case starts as kMotorFwd, whatever its speeds. The stored kind can then only come from
  // the speeds, not from what the block held before.
  for (const Case& c : {Case{0, 0, 20}, Case{0, 40, 25}, Case{0, -40, 27}, Case{-40, 0, 28}, Case{40, 0, 26}}) {
    EditBuf = {kMotorFwd, kMotorFwd, c.l, c.r, 0, {}};
    EXPECT_EQ(ShowAndOk(frmSpeed), mrOk);
    EXPECT_EQ(EditBuf.sno, c.kind) << c.l << "/" << c.r;
    EXPECT_EQ(EditBuf.cno, c.kind);
  }
}

TEST_F(SpeedTest, VariablesGiveKind19AndKeepTheTrackBarSpeeds) {
  // val3 holds both variables, the left one times 1000 plus the right one, counted from A as 1.
  // 3026 is thus 3 and 26, C for the left motor and Z for the right.
  EditBuf = {kMotorVar, kMotorVar, 30, -20, 3026, {}};
  RunDialog(
      frmSpeed,
      [&] {
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentText(), QStringLiteral("C"));
        EXPECT_EQ(frmSpeed->cmbRSpeed->currentText(), QStringLiteral("Z"));
        EXPECT_EQ(frmSpeed->Kind, kMotorVar);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kMotorVar);
  EXPECT_EQ(EditBuf.cno, kMotorVar);
  // The fixed speeds have no effect on the kind while variables are chosen, but they must survive
  // OK unchanged.
  EXPECT_EQ(EditBuf.val1, 30);
  EXPECT_EQ(EditBuf.val2, -20);
  EXPECT_EQ(EditBuf.val3, 3026);

  // The next fixed block shows its own kind and keeps it.
  EditBuf = {kTurnFwdLeft, kTurnFwdLeft, 20, 60, 0, {}};
  // The same dialog object is opened again, so the C and Z chosen above must be gone. Otherwise
  // this block would turn into kMotorVar.
  RunDialog(
      frmSpeed,
      [&] {
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentIndex(), 0);
        EXPECT_EQ(frmSpeed->Kind, kTurnFwdLeft);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.sno, kTurnFwdLeft);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, StepButtonsStayWithinRange) {
  // 95 plus 10 would be 105 and -100 minus 1 would be -101. Both must stop at the end of the
  // range.
  EditBuf = {kMotorFwd, kMotorFwd, 95, -100, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        QTest::mouseClick(frmSpeed->btnLup10, Qt::LeftButton);
        QTest::mouseClick(frmSpeed->btnRdown1, Qt::LeftButton);
        // A step button hands the focus to the track bar of its own motor.
        EXPECT_EQ(frmSpeed->focusWidget(), frmSpeed->tBarRSpeed);
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.val1, 100);
  EXPECT_EQ(EditBuf.val2, -100);
}

TEST_F(SpeedTest, MovingATrackBarTakesTheMotorOffItsVariable) {
  // 1002 is A for the left motor and B for the right.
  EditBuf = {kMotorVar, kMotorVar, 10, 10, 1002, {}};
  RunDialog(
      frmSpeed,
      [&] {
        frmSpeed->tBarLSpeed->setFocus();
        // One key press moves the bar by 1, from 10 to 11. The change of value puts the list back
        // on item 0, the fixed speed.
        QTest::keyClick(frmSpeed->tBarLSpeed, Qt::Key_Up);
        EXPECT_EQ(frmSpeed->cmbLSpeed->currentIndex(), 0);
        EXPECT_EQ(frmSpeed->cmbRSpeed->currentText(), QStringLiteral("B"));
      },
      frmSpeed->btnOk);
  EXPECT_EQ(EditBuf.val1, 11);
  // Only the left part is cleared: 1002 becomes 0 * 1000 + 2.
  EXPECT_EQ(EditBuf.val3, 2);
  // One motor with a variable is enough for the kind to stay kMotorVar.
  EXPECT_EQ(EditBuf.sno, kMotorVar);
}

TEST_F(SpeedTest, IconCycle) {
  auto speeds = [] { return std::pair(frmSpeed->LeftSpeed(), frmSpeed->RightSpeed()); };
  using P = std::pair<int, int>;
  EditBuf = {kMotorFwd, kMotorFwd, 50, 50, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        // The direction of the spin depends on the focus, so the expected pairs below hold only if
        // the dialog opens with the left track bar focused.
        ASSERT_EQ(frmSpeed->focusWidget(), frmSpeed->tBarLSpeed);
        // Four clicks come round to the start: 50/50, backward, stop, spin, and 50/50 again.
        const P expected[] = {{-50, -50}, {0, 0}, {50, -50}, {50, 50}};
        for (const P& e : expected) {
          QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
          EXPECT_EQ(speeds(), e);
        }
      },
      frmSpeed->btnCancel);

  // A stopped block spins at 50 right after opening; with the focus elsewhere
  // the spin turns the other way.
  EditBuf = {kMotorStop, kMotorStop, 0, 0, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
        EXPECT_EQ(speeds(), P(50, -50));
      },
      frmSpeed->btnCancel);
  EditBuf = {kMotorStop, kMotorStop, 0, 0, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        // Only the focus differs from the run before, which isolates it as the reason for the
        // opposite spin.
        frmSpeed->btnOk->setFocus();
        QTest::mouseClick(frmSpeed->btnIcon, Qt::LeftButton);
        EXPECT_EQ(speeds(), P(-50, 50));
      },
      frmSpeed->btnCancel);
}

// The contrast ratio of two colours as the accessibility guidelines measure
// it: 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    // Colour values are gamma-coded, so each channel is made linear before weighting, by a
    // straight line near black and a power curve above it.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments doesn't matter. The 0.05 keeps
  // black from dividing by zero: black on white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours an item row of a drop-down list is drawn in: its background
// (the pixel at its left edge) and the text pixel that differs most from it.
std::pair<QColor, QColor> RowColours(const QImage& image, QRect row) {
  // A row may reach past the grabbed image, and pixels may be read only inside it.
  row &= image.rect();
  const QColor background = image.pixelColor(row.left() + 1, row.center().y());
  QColor text = background;
  // 1 is the lowest possible ratio. A row of a single colour never beats it and returns its
  // background as text too. Taking the largest ratio finds the core of a letter rather than its
  // smoothed edge.
  double best = 1;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x)
      if (const double r = ContrastRatio(image.pixelColor(x, y), background); r > best) {
        best = r;
        text = image.pixelColor(x, y);
      }
  return {background, text};
}

TEST_F(SpeedTest, DropDownListsStayReadable) {
  EditBuf = {kMotorFwd, kMotorFwd, 50, 50, 0, {}};
  RunDialog(
      frmSpeed,
      [&] {
        for (QComboBox* list : {frmSpeed->cmbLSpeed, frmSpeed->cmbRSpeed}) {
          const std::string name = list->objectName().toStdString();
          // Row 0 becomes the chosen item, drawn highlighted, and row 1 stays an ordinary one.
          list->setCurrentIndex(0);
          list->showPopup();
          QAbstractItemView* view = list->view();
          // A failed ASSERT leaves only this lambda, not the test.
          ASSERT_TRUE(view->isVisible()) << name;
          const QImage image = view->viewport()->grab().toImage();
          // The image counts device pixels but visualRect gives logical ones. At a ratio of 2 a
          // row at y 20 starts at y 40 in the image.
          const int dpr = static_cast<int>(image.devicePixelRatio());
          for (const int row : {0, 1}) {  // the chosen item and another
            const QRect rect = view->visualRect(list->model()->index(row, 0));
            const auto [background, text] = RowColours(image, QRect(rect.topLeft() * dpr, rect.size() * dpr));
            // A row whose text can't be seen has a ratio of 1 and fails here.
            EXPECT_GE(ContrastRatio(text, background), 4.5)
                << name << " row " << row << ": " << text.name().toStdString() << " on "
                << background.name().toStdString();
          }
          list->hidePopup();
        }
      },
      frmSpeed->btnCancel);
}

TEST_F(SpeedTest, CancelLeavesEditBufAlone) {
  EditBuf = {kMotorFwd, kMotorFwd, 50, 50, 0, QStringLiteral("c")};
  RunDialog(
      frmSpeed,
      [&] {
        // Both motors are changed, the left to 40 and the right through its list, so an OK would
        // have stored different values.
        QTest::mouseClick(frmSpeed->btnLdown10, Qt::LeftButton);
        ChooseItem(frmSpeed->cmbRSpeed, 4);
      },
      frmSpeed->btnCancel);
  EXPECT_EQ(EditBuf.sno, kMotorFwd);
  EXPECT_EQ(EditBuf.val1, 50);
  EXPECT_EQ(EditBuf.val3, 0);
}

TEST_F(SpeedTest, EditedBlocksCompile) {
  std::vector<QWEAVE> blocks;
  // One block has fixed speeds of opposite sign, the other the variables A and Z (1026). Together
  // they cover both forms the dialog can store.
  for (TEditBuf b : {TEditBuf{kMotorFwd, kMotorFwd, -70, 35, 0, {}}, TEditBuf{kMotorVar, kMotorVar, 0, 0, 1026, {}}}) {
    EditBuf = b;
    // ASSERT stops the test before a block that OK did not store gets compiled.
    ASSERT_EQ(ShowAndOk(frmSpeed), mrOk);
    blocks.push_back(BlockFromEditBuf());
  }
  const HostBuildResult r = CompileBlocks(blocks);
  EXPECT_TRUE(r.ok) << r.output.toStdString();
}

}  // namespace
