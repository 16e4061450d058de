// The motor balance window against the simulated board: reading and saving
// the balance, the answer shown, the track bar and step limits, and a board
// that does not answer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "link/V_Com.h"
#include "link/V_MotBal.h"
#include "tests/support/MonitorFixture.h"

namespace {

// Runs the motor balance window against the simulated board and checks both ends: the commands the
// board received and the values the window shows. WithWindow opens the port before the window,
// because the window asks for the balance as soon as it is shown, then runs the test's action
// inside the modal run, clicks Close and closes the port. The board keeps what is saved, so a
// later read returns it.
class MotBalTest : public MonitorTest {
 protected:
  // Shows the window with the port open, as the main window's command does.
  void WithWindow(const std::function<void()>& action) {
    OpenBoard();
    RunModal(motBal_, [&] {
      action();
      QTest::mouseClick(motBal_->btnClose, Qt::LeftButton);
    });
    ClosePort();
  }
  QStringList Shown() const {
    return {motBal_->pnlLdat->text(), motBal_->pnlRdat->text(), motBal_->pnlUdat->text()};
  }
  void Click(QToolButton* button, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
  }
};

TEST_F(MotBalTest, OpensWithTheBoardsStoredValues) {
  WithWindow([&] {
    EXPECT_EQ(motBal_->windowTitle(), "Motor Balance");
    EXPECT_EQ(motBal_->MonitorActive, 1);
    // Comparing the whole list shows that opening the window sends exactly one read and nothing
    // else.
    EXPECT_EQ(board_->Lines(), QList<QByteArray>{"B:?"});
    // A right trim gives a positive position and a left trim a negative one; the panels show
    // either with a minus sign, hence 10 here and "-10" below.
    EXPECT_EQ(motBal_->tBarBal->value(), 10);  // the board holds B:000,010,005
    EXPECT_EQ(Shown(), (QStringList{"0", "-10", "5"}));
    EXPECT_EQ(motBal_->btnRead->text(), "Read");
    EXPECT_EQ(motBal_->btnSave->text(), "Download");
  });
  EXPECT_EQ(motBal_->MonitorActive, 0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MotBalTest, SaveSendsTheTrimOfOneMotorAndTheStep) {
  WithWindow([&] {
    motBal_->tBarBal->setValue(-35);
    EXPECT_EQ(Shown().mid(0, 2), (QStringList{"-35", "0"}));
    QTest::mouseClick(motBal_->btnSave, Qt::LeftButton);
    EXPECT_EQ(board_->Lines().last(), "B:035,000,005");
    EXPECT_EQ(Shown(), (QStringList{"-35", "0", "5"}));  // the board's answer

    motBal_->tBarBal->setValue(12);
    // From step 5, 30 clicks would lead to 35; the step stops at 20.
    Click(motBal_->btnUpBal, 30);
    EXPECT_EQ(motBal_->Step, 20);
    QTest::mouseClick(motBal_->btnSave, Qt::LeftButton);
    EXPECT_EQ(board_->Lines().last(), "B:000,012,020");

    QTest::mouseClick(motBal_->btnRead, Qt::LeftButton);
    EXPECT_EQ(board_->Lines().last(), "B:?");
    EXPECT_EQ(motBal_->tBarBal->value(), 12);
    EXPECT_EQ(Shown(), (QStringList{"0", "-12", "20"}));
  });
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MotBalTest, AnswersAreReadDefensively) {
  WithWindow([&] {
    const struct {
      const char* line;
      int position;
      QStringList shown;
    } cases[] = {
        {"B:000,012,003", 12, {"0", "-12", "3"}},
        {"B:020,000,", -20, {"-20", "0", "1"}},
        {"B:000,000,abc", 0, {"0", "0", "1"}},
        {"B:999,000,002", -240, {"-240", "0", "2"}},  // the track bar's end
    };
    for (const auto& c : cases) {
      // BalanceData is called directly to give the window answers the board would not send. For
      // 999 the panel shows the bar's limit, -240, not the number received.
      motBal_->BalanceData(QString::fromLatin1(c.line));
      EXPECT_EQ(motBal_->tBarBal->value(), c.position) << c.line;
      EXPECT_EQ(Shown(), c.shown) << c.line;
    }
  });
}

TEST_F(MotBalTest, ButtonsStayWithinTheirRanges) {
  WithWindow([&] {
    motBal_->tBarBal->setValue(-235);
    Click(motBal_->btnLBal10);
    EXPECT_EQ(motBal_->tBarBal->value(), -240);
    Click(motBal_->btnLBal);
    EXPECT_EQ(motBal_->tBarBal->value(), -240);
    // 50 clicks of 10 from -240 would lead to 260, so the bar has to stop at 240.
    Click(motBal_->btnRBal10, 50);
    Click(motBal_->btnRBal);
    EXPECT_EQ(motBal_->tBarBal->value(), 240);
    Click(motBal_->btnDnBal, 30);
    EXPECT_EQ(motBal_->Step, 1);
    EXPECT_EQ(motBal_->pnlUdat->text(), "1");

    // btnMotor centres the bar in the window only. The pump afterwards gives a stray command time
    // to arrive before the count is compared.
    const int sent = board_->Lines().size();
    Click(motBal_->btnMotor);
    EXPECT_EQ(motBal_->tBarBal->value(), 0);
    EXPECT_EQ(Shown().mid(0, 2), (QStringList{"0", "0"}));
    PumpFor(30);
    EXPECT_EQ(board_->Lines().size(), sent);
  });
}

TEST_F(MotBalTest, ABoardThatDoesNotAnswerIsTold) {
  // Set before the window opens, since the first read is sent on showing. 1500 ms outlasts the
  // window's wait but falls within the 3000 ms pumped below, so both the notice and the late
  // answer are seen.
  board_->SetReplyDelay(1500);
  WithWindow([&] {
    EXPECT_EQ(Shown(), (QStringList{"", "", ""}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Information");
    EXPECT_EQ(boxes_[0].text, "No board was found.\r\nPlease check the cable and the board's power.");
    EXPECT_EQ(boxes_[0].flags, MB_OK | MB_ICONWARNING);
    // The late answer is still shown when it arrives.
    ASSERT_TRUE(PumpUntil([&] { return !motBal_->pnlUdat->text().isEmpty(); }, 3000));
    EXPECT_EQ(Shown(), (QStringList{"0", "-10", "5"}));
  });
}

}  // namespace
