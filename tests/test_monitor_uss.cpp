// The ultrasonic monitor: the four channels of a "U:" line, the channel
// names, and the stop command when it closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/MonitorSettings.h"
#include "link/V_Com.h"
#include "link/V_UssMoni.h"
#include "platform/StatusBar.h"
#include "tests/support/MonitorFixture.h"

namespace {

// These tests check how distances in millimetres become the texts and bars of four channels, and
// what closing the window keeps and sends. The parsing test hands lines straight to the window,
// while the last test goes through an open port to the simulated board. The window is shown
// without a modal run, so each test closes it itself.
class UssTest : public MonitorTest {
 protected:
  void Show() {
    uss_->show();
    Settle();
  }
  QStringList Channel(int n) const {
    return {uss_->pnlUsscm[n]->text(), uss_->pnlUssmm[n]->text(), QString::number(uss_->prgBarUss[n]->value())};
  }
};

TEST_F(UssTest, ChannelsOfALine) {
  Show();
  EXPECT_EQ(uss_->windowTitle(), "4ch USS Monitor");
  EXPECT_EQ(uss_->MonitorActive, 1);
  // Centimetres and bar are both cut off, not rounded: 123 gives 12 cm and 123 * 100 / 3000 = 4,
  // and 50 gives 5 cm and bar 1. A reading of 0000 empties the channel.
  uss_->ParseUssLine(QStringLiteral("U:0123,0000,3000,0050"));
  EXPECT_EQ(Channel(0), (QStringList{" 12cm", "0123", "4"}));
  EXPECT_EQ(Channel(1), (QStringList{"", "", "0"}));
  EXPECT_EQ(Channel(2), (QStringList{"300cm", "3000", "100"}));
  EXPECT_EQ(Channel(3), (QStringList{"  5cm", "0050", "1"}));
  EXPECT_EQ(uss_->sBar->Text(1), "U:0123,0000,3000,0050");

  // 9999 would give a bar of 333 and is held at 100. The minus sign counts as a non-digit and
  // clears its channel.
  uss_->ParseUssLine(QStringLiteral("U:9999,ab12,-050,0001"));
  EXPECT_EQ(Channel(0), (QStringList{"999cm", "9999", "100"}));  // the bar stops at its end
  EXPECT_EQ(Channel(1), (QStringList{"", "", "0"}));             // letters clear that channel only
  EXPECT_EQ(Channel(2), (QStringList{"", "", "0"}));
  EXPECT_EQ(Channel(3), (QStringList{"  0cm", "0001", "0"}));

  // A line without values clears all four channels, so no old distance stays on show.
  uss_->ParseUssLine(QStringLiteral("U:"));
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Channel(n), (QStringList{"", "", "0"})) << n;
  uss_->close();
}

TEST_F(UssTest, NamesAreKeptWhenTheWindowCloses) {
  Show();
  EXPECT_EQ(uss_->edtUss[0]->text(), "USS-1");
  uss_->edtUss[0]->setText(QStringLiteral("Front"));
  QTest::mouseClick(uss_->btnClose, Qt::LeftButton);
  EXPECT_EQ(UssName[0], "Front");
  EXPECT_EQ(uss_->MonitorActive, 0);
  PumpFor(30);
  EXPECT_TRUE(board_->Lines().isEmpty());  // the port was closed: nothing sent
  Show();
  EXPECT_EQ(uss_->edtUss[0]->text(), "Front");
  uss_->close();
}

TEST_F(UssTest, ClosingWithThePortOpenStopsTheReport) {
  OpenBoard();
  // The report is started past the window, so the stop on closing depends on the open port and not
  // on who started it.
  SendLine(QStringLiteral("S3:1"));
  ASSERT_TRUE(PumpUntil([&] { return board_->ReportOn(3); }, 3000));
  Show();
  uss_->close();
  ASSERT_TRUE(WaitSent("S3:0"));
  EXPECT_TRUE(PumpUntil([&] { return !board_->ReportOn(3); }, 3000));
}

}  // namespace
