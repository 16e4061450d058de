// The camera monitor: boxes drawn and erased on the camera view, the status
// text, the start button's commands and the signature colours.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "link/MonitorForms.h"
#include "core/MonitorSettings.h"
#include "link/V_Com.h"
#include "link/V_Moni.h"
#include "link/V_PixyMoni.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "tests/support/BoxWatch.h"
#include "tests/support/MonitorFixture.h"

namespace {

// Checks the camera monitor by the pixels of its Picture, its status text and the commands it
// sends. Lines are either handed straight to ParsePixyLine or come from the simulated board
// through the open port; each line replaces the boxes of the one before. Lit counts what is
// neither black nor the sky blue of the division lines, so 0 means that no coloured box is left.
// Colour choices and questions are answered by handlers, except in the last test, which lets the
// real dialogs appear.
class PixyTest : public MonitorTest {
 protected:
  void Show() {
    pixy_->show();
    Settle();
  }
  QColor At(int x, int y) const { return pixy_->Picture.pixelColor(x, y); }
  // Pixels of the camera area that are not black.
  int Lit() const {
    int count = 0;
    for (int y = 32; y <= 432; ++y)
      for (int x = 32; x <= 672; ++x)
        if (At(x, y) != QColor(Qt::black) && At(x, y) != ColorFromValue(clSkyBlue)) ++count;
    return count;
  }
  static QString PanelTextColour(const QLabel* panel) { return panel->palette().color(QPalette::WindowText).name(); }
};

TEST_F(PixyTest, TheEmptyView) {
  Show();
  EXPECT_EQ(pixy_->windowTitle(), "Pixy Monitor");
  EXPECT_EQ(pixy_->MonitorActive, 1);
  EXPECT_EQ(pixy_->Picture.size(), QSize(708, 468));
  EXPECT_EQ(At(32, 32), QColor(Qt::black));
  EXPECT_EQ(At(673, 433), QColor(Qt::black));
  EXPECT_NE(At(674, 434), QColor(Qt::black));
  int dots = 0;
  // The line is dotted, so only a part of the 399 rows looked at is sky blue; the test asks for
  // more than 100, not for an exact pattern.
  for (int y = 34; y <= 432; ++y) dots += At(242, y) == ColorFromValue(clSkyBlue);
  EXPECT_GT(dots, 100);  // the dotted division line
  EXPECT_EQ(Lit(), 0);
  EXPECT_EQ(PanelBackground(pixy_->pnlSig[0]), clRed);
  EXPECT_EQ(pixy_->btnClose->text(), "Close");
  pixy_->close();
}

TEST_F(PixyTest, BlocksAreDrawnOnceAndErasedByTheNextLine) {
  Show();
  const QString line = QStringLiteral("#Pixy:001,160,100,020,010 ");
  pixy_->ParsePixyLine(line);
  // Camera coordinates are doubled and moved by 32, and x and y are the block's centre. For x 160
  // and w 20 the left edge is 2 * 160 - 20 + 32 = 332 and the right edge 372; y 100 and h 10 give
  // 222 and 242.
  EXPECT_EQ(pixy_->BoxLeft[0], 332);
  EXPECT_EQ(pixy_->BoxTop[0], 222);
  EXPECT_EQ(pixy_->BoxRight[0], 372);
  EXPECT_EQ(pixy_->BoxBottom[0], 242);
  for (const QPoint p : {QPoint(332, 222), QPoint(372, 222), QPoint(372, 242), QPoint(332, 242), QPoint(350, 222),
                         QPoint(332, 230)})
    EXPECT_EQ(At(p.x(), p.y()), QColor(Qt::red)) << p.x() << "," << p.y();
  EXPECT_EQ(At(350, 230), QColor(Qt::black));
  const int outline = Lit();
  // The edges lie 40 and 20 pixels apart, and with each corner counted once the outline has 120
  // pixels. A filled box or a thicker line would give more.
  EXPECT_EQ(outline, 2 * 40 + 2 * 20);
  EXPECT_EQ(pixy_->sBar->Text(1), "[1]x:160(w: 20), y:100(h: 10) ");

  pixy_->ParsePixyLine(line);  // the same block again: still exactly one box
  // The old box has to be erased before the new one is drawn; in the opposite order the count
  // would drop to 0 here.
  EXPECT_EQ(Lit(), outline);
  EXPECT_EQ(At(332, 222), QColor(Qt::red));

  pixy_->ParsePixyLine(QStringLiteral("#Pixy:002,010,010,005,005 003,300,190,010,010 "));
  EXPECT_EQ(At(332, 222), QColor(Qt::black));
  // With the odd width 5 the corner is 2 * 10 - 5 + 32 = 47. Halving 5 to a whole number first
  // would give 48.
  EXPECT_EQ(At(47, 47), QColor(Qt::yellow));
  EXPECT_EQ(pixy_->sBar->Text(1), "[2]x: 10(w:  5), y: 10(h:  5) [3]x:300(w: 10), y:190(h: 10) ");

  pixy_->ParsePixyLine(QStringLiteral("#Pixy:"));
  EXPECT_EQ(Lit(), 0);
  EXPECT_TRUE(pixy_->sBar->Text(1).isEmpty());
  pixy_->close();
}

TEST_F(PixyTest, OddBlocksNeitherCrashNorLeaveMarks) {
  Show();
  SigColor[0] = clBlack;  // a box drawn in black must still be erased
  pixy_->ParsePixyLine(
      QStringLiteral("#Pixy:009,160,100,020,010 001,999,999,999,999 004,-50,-50,999,999 002,160,100,020,010 "));
  // Four blocks were sent, but 009 has no colour and is left out. Blocks that reach beyond the
  // view still count as boxes.
  EXPECT_EQ(pixy_->BoxCount, 3);
  pixy_->ParsePixyLine(QStringLiteral("#Pixy:xyz"));
  EXPECT_EQ(pixy_->BoxCount, 0);
  EXPECT_EQ(Lit(), 0);
  pixy_->close();
}

TEST_F(PixyTest, StartButtonSwitchesTheReport) {
  moni_->MonitorActive = 1;  // opened from the sensor monitor
  OpenBoard();
  Show();
  QTest::mouseClick(pixy_->btnPixyStart, Qt::LeftButton);
  ASSERT_TRUE(WaitSent("S4:1"));
  EXPECT_EQ(pixy_->PixyStartTag, 1);
  EXPECT_EQ(chimes_, 1);
  // The text can only come from the board here, so this covers the whole path from the start
  // command through the port to the status bar.
  ASSERT_TRUE(PumpUntil([&] { return !pixy_->sBar->Text(1).isEmpty(); }, 3000));
  QTest::mouseClick(pixy_->btnPixyStart, Qt::LeftButton);
  ASSERT_TRUE(WaitSent("S4:0"));
  EXPECT_EQ(pixy_->PixyStartTag, 0);

  // S4:1 and S4:0 are already recorded from the clicks above; without clearing them the waits
  // below could succeed on the old entries.
  board_->ClearRecords();
  QTest::mouseClick(pixy_->btnPixyStart, Qt::LeftButton);
  ASSERT_TRUE(WaitSent("S4:1"));
  // Closing while the report runs must stop it without another click on the button, otherwise the
  // board would go on sending.
  pixy_->close();
  ASSERT_TRUE(WaitSent("S4:0"));
  EXPECT_EQ(pixy_->MonitorActive, 0);
  EXPECT_EQ(pixy_->PixyStartTag, 0);
}

TEST_F(PixyTest, StartingWithoutABoardTellsSo) {
  board_->SetAnswerVer(false);
  Show();
  QTest::mouseClick(pixy_->btnPixyStart, Qt::LeftButton);
  EXPECT_EQ(pixy_->PixyStartTag, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Comport Search");
  EXPECT_EQ(chimes_, 0);
  pixy_->close();
  // The start failed and PixyStartTag stayed 0, so closing has nothing to stop. The pump gives an
  // unwanted S4:0 time to arrive before its absence is checked.
  PumpFor(30);
  EXPECT_FALSE(board_->Lines().contains("S4:0"));
}

TEST_F(PixyTest, SignatureColours) {
  Show();
  unsigned offered = 0;
  unsigned choice = 0x800000;  // dark blue
  // The chooser gets the present colour and writes the choice into the same variable; returning
  // true accepts it. `offered` shows that it started from the panel's own colour.
  SetColorDialogHandler([&](unsigned& colour) {
    offered = colour;
    colour = choice;
    return true;
  });
  QTest::mouseClick(pixy_->pnlSig[2], Qt::LeftButton);
  EXPECT_EQ(offered, clBlue);
  EXPECT_EQ(SigColor[2], 0x800000u);
  // The caption's colour follows the background so that it stays readable: white on the dark blue,
  // black on the yellow chosen next.
  EXPECT_EQ(PanelTextColour(pixy_->pnlSig[2]), "#ffffff");
  choice = clYellow;
  QTest::mouseClick(pixy_->pnlSig[2], Qt::LeftButton);
  EXPECT_EQ(PanelTextColour(pixy_->pnlSig[2]), "#000000");
  // A cancelled chooser must leave the yellow from before.
  SetColorDialogHandler([](unsigned&) { return false; });
  QTest::mouseClick(pixy_->pnlSig[2], Qt::LeftButton);
  EXPECT_EQ(SigColor[2], unsigned(clYellow));

  // The question is first answered with No, which must keep the changed colour, and then with Yes,
  // which restores all seven colours and repaints their panels.
  SetMessageBoxHandler([&](const MessageBoxCall& call) {
    boxes_.push_back(call);
    return IDNO;
  });
  QTest::mouseDClick(pixy_->lblSigColor, Qt::LeftButton);
  EXPECT_EQ(SigColor[2], unsigned(clYellow));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Reset the signature colours to their defaults?");
  EXPECT_EQ(boxes_[0].caption, "Confirmation");
  EXPECT_EQ(boxes_[0].flags, MB_YESNO | MB_ICONWARNING);
  SetMessageBoxHandler([](const MessageBoxCall&) { return IDYES; });
  QTest::mouseDClick(pixy_->lblSigColor, Qt::LeftButton);
  const unsigned expected[7] = {clRed, clYellow, clBlue, clWhite, clWhite, clWhite, clWhite};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(SigColor[k], expected[k]) << k;
    EXPECT_EQ(PanelBackground(pixy_->pnlSig[k]), expected[k]) << k;
  }
  pixy_->close();
}

// The camera monitor stays on top of the other windows: the colour chooser and
// the question it raises belong to it and stay on top as well.
TEST_F(PixyTest, ItsDialogsBelongToItAndStayAboveIt) {
  // With the handlers removed the real dialogs are raised, since a handler's answer would leave no
  // window whose owner and flags could be looked at.
  SetMessageBoxHandler(nullptr);
  SetColorDialogHandler(nullptr);
  ASSERT_TRUE(pixy_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  std::vector<WatchedBox> raised;
  RunModal(pixy_, [&] {
    Settle();
    TBoxWatch watch;
    QTest::mouseClick(pixy_->pnlSig[0], Qt::LeftButton);
    QTest::mouseDClick(pixy_->lblSigColor, Qt::LeftButton);
    // Copied out because the watch lives only inside this lambda, while the checks run after the
    // modal run has ended.
    raised = watch.Boxes();
    pixy_->close();
  });
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].className, "QColorDialog");
  EXPECT_EQ(raised[1].text, "Reset the signature colours to their defaults?");
  for (const WatchedBox& box : raised) {
    EXPECT_TRUE(BelongsTo(box, pixy_)) << box.className.toStdString();
    EXPECT_TRUE(box.staysOnTop) << box.className.toStdString();
  }
}

}  // namespace
