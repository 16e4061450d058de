// The line dispatcher: who gets a received line, by the state of the windows.
#include <gtest/gtest.h>

#include "link/LinkLog.h"
#include "link/V_Com.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/LinkFixture.h"

namespace {

// Fixture that feeds lines straight into the dispatcher, with no port or thread involved. The
// fakes stand in for the program's windows, and each test sets their state fields to select the
// route under test. Edition 1 with controller flag 1 is the default.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLinkGlobals();
    ProductNo = 1;
    Mcu2620 = 1;
  }
  void TearDown() override { ResetLinkGlobals(); }
  static void Line(const char* text) { DispatchReceivedLine(QByteArray(text)); }
};

// The text before "Loader" must suit the edition: p-Knit for 0, HX9P for 1 and 2, NB for 3 and 4.
// The controller must match too, so "NB Loader2520" passes for edition 3 with flag 0 and is
// refused with flag 1. A refused banner is still stored and shown if its prefix is known; a bare
// "Loader2620" is refused and not stored.
TEST_F(DispatchTest, LoaderBannersAreCheckedAgainstEditionAndController) {
  const struct {
    int product, mcu;
    const char* banner;
    bool accepted, stored;
  } cases[] = {
      {1, 1, "HX9P Loader2620 V2", true, true},
      {2, 1, "HX9P Loader2620 V2", true, true},
      {0, 1, "HX9P Loader2620 V2", false, true},
      {0, 1, "p-Knit Loader2620", true, true},
      {1, 1, "p-Knit Loader2620", false, true},
      {1, 1, "NB Loader2520", false, true},
      {3, 1, "NB Loader2520", false, true},
      {3, 0, "NB Loader2520", true, true},
      {4, 1, "NB Loader2620", true, true},
      {4, 0, "NB Loader2620", false, true},
      {3, 0, "NB-110 Loader2520", true, true},
      {3, 1, "NB-110 Loader2520", false, true},
      {1, 1, "Loader2620", false, false},
      {0, 1, "XY Loader2420", false, false},
      {3, 0, "Loader2520", false, false},
  };
  for (const auto& c : cases) {
    // Clears the stored banner and the error flag, so a row cannot pass on what the row before it
    // left behind.
    ResetLinkGlobals();
    ProductNo = c.product;
    Mcu2620 = c.mcu;
    FakeDownload d;
    d.DownloadState = 1;
    Line(c.banner);
    // An accepted banner leaves state 1 in place, still waiting for the file request; a refused
    // one moves the download to 9.
    EXPECT_EQ(d.DownloadState, c.accepted ? 1 : 9) << c.banner << " edition " << c.product;
    EXPECT_EQ(LoaderBanner, c.stored ? QString(c.banner) : QString()) << c.banner;
    EXPECT_EQ(d.statusPanel1, c.stored ? QString(c.banner) : QString()) << c.banner;
    EXPECT_EQ(d.wrongLoader.size(), c.accepted ? 0 : 1) << c.banner;
    EXPECT_EQ(DownloadError, !c.accepted) << c.banner;
    EXPECT_EQ(d.CancelTag, c.accepted ? 0 : 1) << c.banner;
  }
}

TEST_F(DispatchTest, TheFileRequestFollowsAnAcceptedLoaderOnly) {
  FakeDownload d;
  d.DownloadState = 1;
  Line("HX9P Loader2620 V2");
  Line("Please send [.hex] file.");
  EXPECT_EQ(d.loaderReady, 1);

  d.DownloadState = 1;
  Line("NB Loader2520");  // refused: 9, and later lines are only logged
  Line("Please send [.hex] file.");
  EXPECT_EQ(d.DownloadState, 9);
  EXPECT_EQ(d.loaderReady, 1);
  EXPECT_EQ(d.wrongLoader, QStringList{"NB Loader2520"});
  // All four lines are in the log, including the refused banner and the request that followed it.
  EXPECT_EQ(LogLineCount(&d.memoRecv), 4);
}

// In state 2 either address message marks the download as failed, but only a loader banner also
// sets the cancel tag. The test clears DownloadError between lines, so each check speaks for its
// own line.
TEST_F(DispatchTest, LinesWhileSending) {
  FakeDownload d;
  d.DownloadState = 2;
  Line("Address error");
  EXPECT_TRUE(DownloadError);
  EXPECT_EQ(d.CancelTag, 0);
  DownloadError = false;
  Line("address out of range");
  EXPECT_TRUE(DownloadError);
  DownloadError = false;
  Line("HX9P Loader2620");  // the loader restarted
  EXPECT_TRUE(DownloadError);
  EXPECT_EQ(d.CancelTag, 1);
  DownloadError = false;
  Line("Error");  // case-sensitive
  EXPECT_FALSE(DownloadError);
}

TEST_F(DispatchTest, TheRobotProgramsBannerAfterTheDownload) {
  const struct {
    const char* line;
    bool stored;
  } cases[] = {
      {"HX9P Monitor Ver1.20", true},   {"HX9P Loader2620", false}, {"e-Nimbus Ver3", true},
      {"e-lumora 1.0", true},           {"p-Knit V1", true},        {"p-Knit Loader2620", false},
      {"nothing", false},
  };
  for (const auto& c : cases) {
    // A marker value rather than an empty string, so that a line which must be ignored is told
    // apart from one that clears the banner.
    FirmwareBanner = "before";
    FakeDownload d;
    d.DownloadState = 3;
    Line(c.line);
    EXPECT_EQ(FirmwareBanner, c.stored ? QString(c.line) : QString("before")) << c.line;
  }
}

// The size is tested before a line is added. With 2000 lines "y" is still appended and makes 2001;
// "z" then finds more than 2000, so the log is emptied first and holds "z" alone.
TEST_F(DispatchTest, DownloadLogIsClearedAbove2000Lines) {
  FakeDownload d;
  d.DownloadState = 9;
  for (int i = 0; i < 2000; ++i) Line("x");
  EXPECT_EQ(LogLineCount(&d.memoRecv), 2000);
  Line("y");
  EXPECT_EQ(LogLineCount(&d.memoRecv), 2001);
  Line("z");
  EXPECT_EQ(d.memoRecv.toPlainText(), "z");
}

// In display mode 1 the bytes appear as hex, so "HX9P" reads 48h 58h 39h 50h. The text would be a
// valid loader banner, yet neither the state nor LoaderBanner reacts.
TEST_F(DispatchTest, BinaryDisplayLogsHexAndRoutesNothing) {
  FakeDownload d;
  d.DownloadState = 1;
  d.DisplayMode = 1;
  Line("HX9P Loader2620");
  EXPECT_EQ(d.DownloadState, 1);
  EXPECT_TRUE(LoaderBanner.isEmpty());
  EXPECT_TRUE(d.memoRecv.toPlainText().startsWith(" 48h 58h 39h 50h"));
}

TEST_F(DispatchTest, OutsideTheMonitorsTheFirstMatchingRowDecides) {
  FakeMonitor receiver(LinkWindows.VXK5830);
  FakeMonitor balance(LinkWindows.MotBal);
  bool ackFirst = false;
  // Records the flag at the moment of delivery: the acknowledge has to be set before the window
  // sees the line.
  balance.onLine = [&](const QString&) { ackFirst = AckReceived; };

  receiver.MonitorActive = 1;
  balance.MonitorActive = 1;
  Line("P:0001 B:000");
  EXPECT_EQ(receiver.lines, QStringList{"P:0001 B:000"});
  EXPECT_TRUE(balance.lines.isEmpty());  // the receiver row decided

  receiver.MonitorActive = 0;
  // With the receiver monitor inactive, this line is not passed on to the balance window either.
  Line("P:0002");
  Line("B:000,010,005");
  EXPECT_EQ(balance.lines, QStringList{"B:000,010,005"});
  EXPECT_TRUE(ackFirst);

  balance.MonitorActive = 0;
  AckReceived = false;
  // Outside the monitors a banner counts as an acknowledge only while a search runs. The same
  // "HX9P" is ignored once the flag is cleared, and "e-lumora" does not count even during the
  // search.
  PortScanRunning = true;
  for (const char* banner : {"NB Loader2620", "e-Nimbus", "p-Knit", "NB Loader2520", "HX9P"}) {
    AckReceived = false;
    Line(banner);
    EXPECT_TRUE(AckReceived) << banner;
  }
  AckReceived = false;
  Line("e-lumora");
  EXPECT_FALSE(AckReceived);
  PortScanRunning = false;
  Line("HX9P");
  EXPECT_FALSE(AckReceived);
}

// The active sensor monitor narrows what a search accepts: "NB Loader2620", which acknowledges
// outside the monitors, does nothing here. None of the three lines reaches the window or its log.
TEST_F(DispatchTest, ASearchWhileTheMonitorIsActiveOnlyTakesBanners) {
  FakeSensorMonitor m;
  m.MonitorActive = 1;
  PortScanRunning = true;
  Line("CN1=0512");
  Line("NB Loader2620");
  EXPECT_FALSE(AckReceived);
  Line("HX9P Monitor");
  EXPECT_TRUE(AckReceived);
  EXPECT_TRUE(m.sensorLines.isEmpty());
  EXPECT_EQ(m.banners, 0);
  EXPECT_TRUE(m.memoMonitor.toPlainText().isEmpty());
}

// A sensor line goes to the sensor monitor and also to one sub-monitor. It has to begin with
// "CN1=", so the copy with a leading space is logged but delivered to nobody.
TEST_F(DispatchTest, TheSensorMonitorAndItsSubMonitors) {
  FakeSensorMonitor m;
  FakeMonitor compass(LinkWindows.Cmps);
  FakeMonitor uss(LinkWindows.UssMoni);
  m.MonitorActive = 1;
  compass.MonitorActive = 1;
  uss.MonitorActive = 1;

  Line("CN1=0512 D:045");
  Line(" CN1=0512");
  EXPECT_EQ(m.sensorLines, QStringList{"CN1=0512 D:045"});
  EXPECT_EQ(compass.lines, QStringList{"CN1=0512 D:045"});
  EXPECT_TRUE(uss.lines.isEmpty());  // the compass comes first

  Line("HX9P Monitor Ver1.20");
  EXPECT_EQ(FirmwareBanner, "HX9P Monitor Ver1.20");
  EXPECT_EQ(m.banners, 1);
  // A loader banner is stored in its own variable and does not count as a monitor banner, so the
  // count stays at 1.
  Line("HX9P Loader2620");
  EXPECT_EQ(LoaderBanner, "HX9P Loader2620");
  EXPECT_EQ(m.banners, 1);
  Line("CNio:1111000000 ID:3 USE_USS");
  EXPECT_EQ(m.connLines.size(), 1);

  // With the compass inactive, the next line can reach the ultrasonic window.
  compass.MonitorActive = 0;
  Line("U:0123,0000,3000,0050");
  EXPECT_EQ(uss.lines.size(), 1);
  // One log entry for each of the six lines sent, whether or not a window took it.
  EXPECT_EQ(LogLineCount(&m.memoMonitor), 6);
}

// Same rule as the download log with a limit of 1000: the 1001st line still finds 1000 and is
// appended, the next one finds 1001 and replaces the whole log.
TEST_F(DispatchTest, MonitorLogIsClearedAbove1000Lines) {
  FakeSensorMonitor m;
  m.MonitorActive = 1;
  for (int i = 0; i < 1001; ++i) Line("x");
  EXPECT_EQ(LogLineCount(&m.memoMonitor), 1001);
  Line("last");
  EXPECT_EQ(m.memoMonitor.toPlainText(), "last");
}

TEST_F(DispatchTest, LinesForNoWindowAreOnlyLogged) {
  FakeMonitor compass(LinkWindows.Cmps);
  compass.MonitorActive = 1;  // without the sensor monitor the compass gets nothing
  Line("D:045,090,090");
  EXPECT_TRUE(compass.lines.isEmpty());
  EXPECT_FALSE(AckReceived);
}

}  // namespace
