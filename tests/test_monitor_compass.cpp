// The compass monitor: the needle on its dial, the pitch and roll bars by
// compass kind, and lines that stop reaching it once it is closed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "link/MonitorForms.h"
#include "link/V_Cmps.h"
#include "link/V_Com.h"
#include "link/V_Moni.h"
#include "link/V_UssMoni.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/SetupData.h"
#include "tests/support/MonitorFixture.h"

namespace {

class CompassTest : public MonitorTest {
 protected:
  void Show() {
    cmps_->show();
    Settle();
  }
  // The dial's colour at radius r in direction a (degrees, clockwise from up).
  QColor At(int r, double a) const {
    const double rad = a / 180.0 * M_PI;
    return cmps_->Scale.pixelColor(180 + static_cast<int>(std::lround(r * std::sin(rad))),
                                   180 - static_cast<int>(std::lround(r * std::cos(rad))));
  }
  bool NeedleAt(double a) const { return At(100, a) == QColor(Qt::red) && At(140, a) == QColor(Qt::red); }
  // Which bar panels (1..9) are lime, and which one is blue (0 none).
  static QString Lit(QLabel* const panels[9]) {
    QString lit;
    for (int k = 0; k < 9; ++k) {
      const unsigned c = PanelBackground(panels[k]);
      lit += c == clLime ? 'L' : c == clBlue ? 'B' : c == clWhite ? '.' : '?';
    }
    return lit;
  }
};

TEST_F(CompassTest, SixAxisCompassNeedleAndLevelPanels) {
  SetupFlags.useDir = true;
  Show();
  EXPECT_EQ(cmps_->windowTitle(), "Compass Monitor : VXK6140(6D-Compass)");
  EXPECT_EQ(cmps_->MonitorActive, 1);
  EXPECT_TRUE(cmps_->pnlPitch->isVisible());
  EXPECT_EQ(cmps_->btnClose->text(), "Close");
  EXPECT_FALSE(NeedleAt(45));

  cmps_->CompassData(QStringLiteral("D:045,090,090"));
  EXPECT_TRUE(NeedleAt(45));
  EXPECT_EQ(Lit(cmps_->pnlPitchN), "....B....");
  EXPECT_EQ(Lit(cmps_->pnlRollN), "....B....");
  EXPECT_EQ(cmps_->sBar->Text(1), "D:045,090,090");

  cmps_->CompassData(QStringLiteral("D:999,000,170"));
  EXPECT_TRUE(NeedleAt(45));  // no direction: the needle stays
  EXPECT_EQ(Lit(cmps_->pnlPitchN), "L........");
  EXPECT_EQ(Lit(cmps_->pnlRollN), "........L");

  cmps_->CompassData(QStringLiteral("D:090,-20,abc"));
  EXPECT_FALSE(NeedleAt(45));  // erased in the dial's colour
  EXPECT_EQ(At(100, 45), ColorFromValue(clSkyBlue));
  EXPECT_TRUE(NeedleAt(90));
  EXPECT_EQ(cmps_->TipY, cmps_->CentreY);  // exactly on the centre's line
  EXPECT_EQ(Lit(cmps_->pnlPitchN), "....B....");  // a negative index: level
  EXPECT_EQ(Lit(cmps_->pnlRollN), "....B....");   // no number: 90

  cmps_->CompassData(QStringLiteral("D:"));
  EXPECT_TRUE(NeedleAt(90));
  EXPECT_EQ(Lit(cmps_->pnlPitchN), "....B....");
  cmps_->close();
  EXPECT_EQ(cmps_->MonitorActive, 0);
}

TEST_F(CompassTest, NineAxisCompassHasItsOwnPitchStep) {
  SetupFlags.useBno = true;
  Show();
  EXPECT_EQ(cmps_->windowTitle(), "Compass Monitor : VXK7360(9D-Compass)");
  cmps_->CompassData(QStringLiteral("D:180,200,010"));
  EXPECT_TRUE(NeedleAt(180));
  EXPECT_EQ(Lit(cmps_->pnlPitchN), ".....L...");
  EXPECT_EQ(Lit(cmps_->pnlRollN), "L........");
  cmps_->CompassData(QStringLiteral("D:"));  // pitch 360 when missing: index 9, level
  EXPECT_EQ(Lit(cmps_->pnlPitchN), "....B....");
  cmps_->close();
}

TEST_F(CompassTest, PlainCompassShowsOnlyTheNeedle) {
  for (const bool hmc : {true, false}) {
    SetupFlags = TSetupFlags{};
    SetupFlags.useHmc = hmc;
    Show();
    EXPECT_EQ(cmps_->windowTitle(), hmc ? "Compass Monitor : VXK5820(HMC6352)" : "Compass Monitor : ");
    EXPECT_FALSE(cmps_->pnlPitch->isVisible());
    EXPECT_FALSE(cmps_->lblRoll->isVisible());
    cmps_->CompassData(QStringLiteral("D:270,000,000"));
    EXPECT_TRUE(NeedleAt(270));
    EXPECT_EQ(Lit(cmps_->pnlPitchN), ".........");
    EXPECT_EQ(cmps_->sBar->Text(1), "D:270,000,000");
    cmps_->close();
  }
}

TEST_F(CompassTest, EachShowDrawsAFreshDial) {
  SetupFlags.useDir = true;
  Show();
  cmps_->CompassData(QStringLiteral("D:045,000,000"));
  cmps_->close();
  Show();
  EXPECT_FALSE(NeedleAt(45));
  EXPECT_EQ(Lit(cmps_->pnlPitchN), ".........");
  cmps_->close();
}

TEST_F(CompassTest, AfterTheCloseBoxTheUltrasonicMonitorGetsTheLines) {
  SetupFlags.useDir = true;
  moni_->MonitorActive = 1;  // the sensor monitor is shown
  Show();
  DispatchReceivedLine("D:045,090,090 U:0100");
  EXPECT_EQ(cmps_->sBar->Text(1), "D:045,090,090 U:0100");
  EXPECT_TRUE(uss_->pnlUssmm[0]->text().isEmpty());
  cmps_->close();  // as the title bar's close box does
  uss_->show();
  DispatchReceivedLine("U:0100,0000,0000,0000");
  EXPECT_EQ(uss_->pnlUssmm[0]->text(), "0100");
  uss_->close();
  moni_->MonitorActive = 0;
}

}  // namespace
