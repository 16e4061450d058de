// The sensor monitor against the simulated board through the real serial
// layer: starting and stopping the report, the values it shows, the commands
// it sends, the configuration line, its sub-monitors and a pulled cable.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "blocks/V_VXK5830.h"
#include "link/V_Cmps.h"
#include "link/V_Com.h"
#include "link/V_Moni.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "platform/AppPaths.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/MonitorFixture.h"

namespace {

// These tests drive the sensor monitor inside its modal run and watch both ends of the serial
// link. A click or slider move on the window becomes a command that shows up in Sent(), and report
// lines from the simulated board come back as labels, bars and glyphs. Reports are switched by
// number, S0 to S4, and ReportOn(n) tells whether the board has report n running. Modes and setup
// flags are globals, so a test sets them before WithMonitor shows the window. An action has to end
// with the window closed, by Close() or by a pulled cable, before the checks behind WithMonitor
// run.
class SensorMonitorTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    board_->SetStreamPeriod(10);
  }
  // Shows the monitor; `action` runs while it is shown, after it has settled.
  void WithMonitor(const std::function<void()>& action) {
    RunModal(moni_, [&] {
      Settle();
      action();
    });
  }
  // Starts the main monitor and waits for the first sensor line to be shown.
  void StartStreaming() {
    // An empty CN1 label marks "no line yet", so this helper suits the first start in a test only;
    // after a stop the label still holds the old value. A failed ASSERT leaves just this helper,
    // and the calling test runs on with the failure recorded.
    QTest::mouseClick(moni_->btnMoniStart, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !moni_->pnlCNbin[0]->text().isEmpty(); }, 3000));
  }
  void Close() { QTest::mouseClick(moni_->btnClose, Qt::LeftButton); }
  // The button carries the name of its picture in a dynamic property, which lets tests compare
  // names instead of pixels. A button without the property gives an empty string.
  static QString Glyph(const QToolButton* b) { return b->property("glyph").toString(); }
};

TEST_F(SensorMonitorTest, StreamingShowsEveryConnectorByItsMode) {
  const int modes[10] = {kModeInput, kMode2Wire, kModeInput, kModePing, kModeServo,
                         kModeThermistor, kModeServo, kModeInput, kModeOutH, kModeOutL};
  // Index i stands for connector CN(i+1), here and in the widget arrays, so modes[3], the ping
  // sensor, is CN4.
  for (int i = 0; i < 10; ++i) ConnMode[i] = modes[i];
  WithMonitor([&] {
    EXPECT_EQ(moni_->MonitorActive, 1);
    EXPECT_EQ(moni_->pnlTop->text(), "Sensor Monitor");
    EXPECT_EQ(moni_->btnMoniStart->text(), "Start Monitor");
    StartStreaming();
    EXPECT_TRUE(moni_->Monitoring);
    EXPECT_EQ(moni_->btnMoniStart->text(), "Stop Monitor");
    EXPECT_EQ(chimes_, 1);
    // The port search asked first; the start asks again and switches the report on.
    EXPECT_EQ(Sent(), (QList<QByteArray>{"Ver", "Ver", "S0:1"}));

    // Default report: 512, 1023, 0, 350, 1500, 255, 500, 499, 100, 900, LEDs "101".
    const char* shown[10] = {" 50%", "100%", "  0%", " 35cm", " 50%", " 25℃", "  0%", " 49%", "LOW", "HIGH"};
    // The scale depends on the mode. Analog 512 of 1023 gives 50 and 499 gives 48.8, shown as 49.
    // Ping 350 becomes 35 cm, servo 1500 lies halfway between 500 (0%) and 2500, and thermistor
    // 255 shows 25. The outputs show a level, 100 as LOW and 900 as HIGH, and their bars stay at
    // 0.
    const int bars[10] = {50, 100, 0, 35, 50, 25, 0, 49, 0, 0};
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(moni_->pnlCNPercent[i]->text(), QString::fromUtf8(shown[i])) << i;
      EXPECT_EQ(moni_->prgBarCN[i]->value(), bars[i]) << i;
    }
    // The small label keeps the four characters as they were sent, with the leading zero.
    EXPECT_EQ(moni_->pnlCNbin[0]->text(), "0512");
    EXPECT_EQ(moni_->pnlCNbin[9]->text(), "0900");
    EXPECT_EQ(moni_->pnlCN[3]->title(), "CN4 PING");
    EXPECT_EQ(moni_->pnlCN[9]->title(), "CN10 Output");
    EXPECT_FALSE(moni_->prgBarCN[9]->isVisible());
    EXPECT_TRUE(moni_->btnCN[9]->isVisible());
    EXPECT_FALSE(moni_->btnCN[0]->isVisible());
    EXPECT_TRUE(moni_->tBarCN7->isVisible());   // CN7 is a servo
    EXPECT_FALSE(moni_->tBarCN8->isVisible());

    // No output among CN1..CN8 on an HX9P: CN9 and CN10 show the red LEDs.
    EXPECT_EQ(Glyph(moni_->btnCN[8]), "btnRLedOff");
    EXPECT_EQ(Glyph(moni_->btnCN[9]), "btnRLedOn");
    // The LED digits "101" go to GrnTag, Red1Tag and Red2Tag in that order.
    EXPECT_EQ(moni_->GrnTag, 1);
    EXPECT_EQ(Glyph(moni_->btnGrn), "btnGLedOn");
    EXPECT_EQ(moni_->Red1Tag, 0);
    EXPECT_EQ(Glyph(moni_->btnRed1), "btnRLedOff");
    EXPECT_EQ(moni_->Red2Tag, 1);
    Close();
  });
  EXPECT_EQ(moni_->MonitorActive, 0);
}

TEST_F(SensorMonitorTest, CommandsWhileStreamingAndTheCloseSequence) {
  ConnMode[6] = kModeServo;
  ConnMode[8] = kModeOutH;
  ConnMode[9] = kModeOutL;
  WithMonitor([&] {
    StartStreaming();
    // Drops the start's own commands, so the exact list below holds nothing but the clicks.
    board_->ClearRecords();
    // A click sends the opposite of the level last reported: CN10 at 900 is HIGH, so 0 is sent,
    // and CN9 at 100 is LOW, so 1 is sent. The O commands count from zero (O9 is CN10), while the
    // s command uses the connector's own number (s7 is CN7).
    QTest::mouseClick(moni_->btnCN[9], Qt::LeftButton);  // CN10 reads HIGH
    QTest::mouseClick(moni_->btnCN[8], Qt::LeftButton);  // CN9 reads LOW
    QTest::mouseClick(moni_->btnGrn, Qt::LeftButton);    // lit
    QTest::mouseClick(moni_->btnRed1, Qt::LeftButton);   // dark
    // Slider position 50 of 100 becomes 1500, the same scale by which a servo reading of 1500 is
    // shown as 50%. Being the last command, it also serves as the wait for the four before it.
    moni_->tBarCN7->setValue(50);
    ASSERT_TRUE(WaitSent("s7:1500"));
    EXPECT_EQ(Sent(), (QList<QByteArray>{"O9:0", "O8:1", "L0:0", "L1:1", "s7:1500"}));

    moni_->edtCN[0]->setText(QStringLiteral("Left eye"));
    board_->ClearRecords();
    Close();
  });
  ASSERT_TRUE(WaitSent("S0:0"));
  // Closing puts each output back to the level of its mode, undoing the clicks above: CN9
  // (kModeOutH) to 1 and CN10 (kModeOutL) to 0. Then both LEDs go dark, and the report is stopped
  // last, so once S0:0 has arrived the list is complete.
  EXPECT_EQ(Sent(), (QList<QByteArray>{"O8:1", "O9:0", "L1:0", "L0:0", "S0:0"}));
  EXPECT_FALSE(board_->ReportOn(0));
  EXPECT_EQ(ConnName[0], "Left eye");
  EXPECT_FALSE(moni_->Monitoring);
}

TEST_F(SensorMonitorTest, NothingIsSwitchedBeforeTheMonitorRuns) {
  ConnMode[0] = kModeOutL;
  // The port is opened first so that a wrongly sent command could reach the board; with a closed
  // port the empty list would prove nothing.
  OpenBoard();
  WithMonitor([&] {
    QTest::mouseClick(moni_->btnCN[0], Qt::LeftButton);
    QTest::mouseClick(moni_->btnGrn, Qt::LeftButton);
    moni_->tBarCN7->setValue(10);
    // A command that must not come cannot be waited for, so the test allows a fixed time for it to
    // arrive.
    PumpFor(50);
    EXPECT_TRUE(Sent().isEmpty());
    Close();
  });
  PumpFor(50);
  EXPECT_TRUE(Sent().isEmpty());  // nothing was started, so nothing is switched off
}

TEST_F(SensorMonitorTest, TheConfigurationLineSetsUpTheConnectors) {
  // The ten digits stand for CN1 to CN10, 1 for an input and 0 for an output that starts LOW.
  // "1111000000" therefore makes CN1 to CN4 inputs and CN5 to CN10 outputs.
  board_->SetConnConfigLine("CNio:1111000000 ID:3 USE_USS");
  // The line does not mention the LCD, so this flag checks that a setting already on survives it.
  SetupFlags.useLcd = true;
  WithMonitor([&] {
    EXPECT_FALSE(moni_->cmbID->isVisible());
    EXPECT_FALSE(moni_->btnUss->isEnabled());
    StartStreaming();
    ASSERT_TRUE(WaitSent("L0:1"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ConnMode[i], i < 4 ? kModeInput : kModeOutL) << i;
    EXPECT_TRUE(subIoOn);
    EXPECT_EQ(subIoId, 3);
    EXPECT_TRUE(SetupFlags.useUss);
    EXPECT_TRUE(SetupFlags.useLcd);
    EXPECT_TRUE(moni_->cmbID->isVisible());
    EXPECT_EQ(moni_->cmbID->currentText(), "Sub I/O[3]");
    EXPECT_TRUE(moni_->btnUss->isEnabled());
    EXPECT_EQ(moni_->pnlCN[4]->title(), "CN5 Output");

    board_->ClearRecords();
    moni_->cmbID->setCurrentIndex(5);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand. The index is the ID that is sent.
    emit moni_->cmbID->activated(5);
    EXPECT_TRUE(WaitSent("ID:5"));
    EXPECT_EQ(chimes_, 2);
    Close();
  });
}

TEST_F(SensorMonitorTest, DamagedAndShortLinesChangeNothing) {
  WithMonitor([&] {
    StartStreaming();
    board_->SetStreamPeriod(100000);  // the board stops reporting by itself
    // Lets report lines already on their way be shown before the old value is read; a late one
    // could otherwise overwrite the test's own lines.
    PumpFor(50);
    const QString before = moni_->pnlCNPercent[0]->text();
    board_->SendLine("CN1=9999");                  // too short
    board_->SendLine(QByteArray(120, '\xFF'));     // garbage
    board_->SendLine("CNio:12");                   // too short
    // The padding makes this line long enough to be accepted. Lines are handled in order, so once
    // "abcd" is shown the three bad ones before it have been dealt with too.
    board_->SendLine("CN1=abcd,CN2=\x01\x02\x03\x04" + QByteArray(90, '#'));
    ASSERT_TRUE(PumpUntil([&] { return moni_->pnlCNbin[0]->text() == "abcd"; }, 3000));
    EXPECT_EQ(moni_->pnlCNPercent[0]->text(), "  0%");  // not a number: 0
    EXPECT_NE(before, moni_->pnlCNPercent[0]->text());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ConnMode[i], kModeInput);
    Close();
  });
}

TEST_F(SensorMonitorTest, StopAndStartAgainAfterTheWindowWasActivated) {
  WithMonitor([&] {
    StartStreaming();
    QTest::mouseClick(moni_->btnMoniStart, Qt::LeftButton);
    ASSERT_TRUE(WaitSent("S0:0"));
    EXPECT_EQ(moni_->btnMoniStart->text(), "Start Monitor");
    EXPECT_TRUE(moni_->Monitoring);  // stays set: outputs still switch

    QTest::mouseClick(moni_->btnMoniStart, Qt::LeftButton);
    // The labels are still filled from the first run, so the board's own report state has to show
    // that the second start worked.
    ASSERT_TRUE(PumpUntil([&] { return board_->ReportOn(0); }, 3000));
    EXPECT_EQ(moni_->MoniStartTag, 1);

    // Another window takes the focus and gives it back: the start button
    // counts as not started, so its next click asks the board again.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation comes from the window system through the event loop, so each change of focus is
    // waited for before the next step.
    ASSERT_TRUE(PumpUntil([&] { return other.isActiveWindow(); }, 2000));
    moni_->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return moni_->isActiveWindow(); }, 2000));
    EXPECT_EQ(moni_->MoniStartTag, 0);
    board_->ClearRecords();
    QTest::mouseClick(moni_->btnMoniStart, Qt::LeftButton);
    ASSERT_TRUE(WaitSent("S0:1"));
    // With MoniStartTag still 1 this click would have stopped the report with S0:0. Being 0, it
    // takes the whole start path again, beginning with the version question.
    EXPECT_EQ(Sent().first(), "Ver");
    Close();
  });
}

TEST_F(SensorMonitorTest, EditionZeroRestartsTheBoardWithoutAProbe) {
  ProductNo = 0;
  board_->SetLoaderBanner("p-Knit Loader2620 Ver2.00");
  board_->SetFirmwareBanner("p-Knit Monitor Ver1.00");
  // Shortens the loader's wait after the reset, which this start has to sit through before the
  // firmware banner and the first report.
  board_->SetLoaderWait(100);
  WithMonitor([&] {
    EXPECT_TRUE(moni_->imgRobot->isVisible());
    StartStreaming();
    EXPECT_EQ(Sent().first(), "Reset");
    EXPECT_FALSE(Sent().contains("Ver"));
    EXPECT_EQ(LoaderBanner, "p-Knit Loader2620 Ver2.00");
    EXPECT_EQ(FirmwareBanner, "p-Knit Monitor Ver1.00");
    // Edition 0 drives no red LEDs from CN9 and CN10.
    EXPECT_EQ(Glyph(moni_->btnCN[8]), "btnOut");
    Close();
  });
}

TEST_F(SensorMonitorTest, NoBoardAnsweringIsToldAndNothingStarts) {
  // The port is there but the version question stays unanswered, so the search has to reject it
  // and leave it closed.
  board_->SetAnswerVer(false);
  WithMonitor([&] {
    QTest::mouseClick(moni_->btnMoniStart, Qt::LeftButton);
    PumpFor(50);
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_FALSE(moni_->Monitoring);
    Close();
  });
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().caption, "Comport Search");
  EXPECT_EQ(boxes_.back().text, "No board was found.\r\nPlease check the cable and the board's power.");
  EXPECT_EQ(boxes_.back().flags, MB_OK | MB_ICONWARNING);
}

TEST_F(SensorMonitorTest, WindowSizeFollowsTheRobotPictureAndTheLogArea) {
  WithMonitor([&] {
    EXPECT_EQ(moni_->width(), 588 + 356);  // the top views are square
    const int normal = moni_->height();
    EXPECT_EQ(normal, moni_->NormalHeight());
    EXPECT_FALSE(moni_->memoMonitor->isVisible());
    QTest::mouseDClick(moni_->pnlTop, Qt::LeftButton, {}, QPoint(20, 10));
    // 200 pixels more, as far as the screen has room for them.
    const int room = moni_->screen()->availableGeometry().height() - (moni_->frameGeometry().height() - moni_->height());
    EXPECT_EQ(moni_->height(), std::min(normal + 200, room));
    EXPECT_GT(moni_->height(), normal);
    EXPECT_TRUE(moni_->memoMonitor->isVisible());
    EXPECT_TRUE(moni_->edtCmd->isVisible());

    // The monitor was not started here, so the port must be opened by hand before a typed command
    // can go out.
    OpenBoard();
    moni_->edtCmd->setFocus();
    QTest::keyClicks(moni_->edtCmd, "S0:1");
    QTest::keyClick(moni_->edtCmd, Qt::Key_Return);
    // Return only moves the focus to the Send button; the click on it sends the command.
    EXPECT_TRUE(moni_->btnSend->hasFocus());
    QTest::mouseClick(moni_->btnSend, Qt::LeftButton);
    ASSERT_TRUE(WaitSent("S0:1"));
    ASSERT_TRUE(PumpUntil([&] { return moni_->memoMonitor->toPlainText().contains("CN1="); }, 3000));
    QTest::mouseClick(moni_->btnClear, Qt::LeftButton);
    // The report is still running, so one new line may arrive between the click and this check.
    EXPECT_LE(moni_->memoMonitor->toPlainText().count('\n'), 1);
    // The report was switched on by a typed command and not by the start button, so the test
    // switches it off itself.
    SendLine(QStringLiteral("S0:0"));

    QTest::mouseDClick(moni_->pnlTop, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(moni_->height(), normal);
    Close();
  });

  // The picture is looked for each time the window is shown, so the new directory takes effect
  // with the next WithMonitor, on the same window object.
  SetProgramDir(QStringLiteral("/nonexistent/"));
  WithMonitor([&] {
    EXPECT_FALSE(moni_->imgRobot->isVisible());
    EXPECT_EQ(moni_->width(), 580);
    Close();
  });
}

// On a screen no larger than the 800 x 600 main window the monitor does not
// fit: opened or closed, its log centres it on the main window only as far
// as its title bar and its CN1..CN5 column stay on the screen.
TEST_F(SensorMonitorTest, LogAreaKeepsTheWindowOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Puts the main window in the screen's corner, where plain centring fails: a monitor 944 wide
  // centred on 800 would begin at 400 - 472 = -72, left of the screen.
  owner_->setGeometry(QRect(area.topLeft(), QSize(800, 600)));
  owner_->show();
  WithMonitor([&] {
    for (int i = 0; i < 2; ++i) {  // open the log, then close it
      QTest::mouseDClick(moni_->pnlTop, Qt::LeftButton, {}, QPoint(20, 10));
      const QRect frame = moni_->frameGeometry();
      EXPECT_TRUE(area.contains(frame.topLeft())) << i << ": " << frame.x() << "," << frame.y();
      // The top left corner must be on the screen in any case, but the right and bottom edges can
      // be only when the frame is no larger than the screen.
      if (frame.width() <= area.width()) {
        EXPECT_LE(frame.right(), area.right()) << i;
      }
      if (frame.height() <= area.height()) {
        EXPECT_LE(frame.bottom(), area.bottom()) << i;
      }
    }
    Close();
  });
}

TEST_F(SensorMonitorTest, CompassThroughTheMonitor) {
  SetupFlags.useDir = true;
  WithMonitor([&] {
    StartStreaming();
    // The answer for the compass window is set up before the click, because the click returns only
    // after that window has closed.
    OnModal(cmps_, [&] {
      ASSERT_TRUE(PumpUntil([&] { return cmps_->sBar->Text(1) == "D:045,090,090"; }, 3000));
      EXPECT_EQ(moni_->CmpsTag, 1);
      EXPECT_TRUE(board_->ReportOn(1));
      EXPECT_FALSE(board_->ReportOn(0));  // the sensor report was stopped first
      QTest::mouseClick(cmps_->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(moni_->btnCmps, Qt::LeftButton);
    ASSERT_TRUE(WaitSent("S1:0"));
    EXPECT_EQ(moni_->CmpsTag, 0);
    EXPECT_EQ(cmps_->MonitorActive, 0);
    Close();
  });
}

TEST_F(SensorMonitorTest, UltrasonicThroughTheMonitor) {
  SetupFlags.useUss = true;
  WithMonitor([&] {
    // The sensor report was not started here: the ultrasonic window has to find the board and
    // start its own report, hence the single chime.
    OnModal(uss_, [&] {
      ASSERT_TRUE(PumpUntil([&] { return uss_->pnlUssmm[0]->text() == "0123"; }, 3000));
      EXPECT_EQ(moni_->UssTag, 1);
      EXPECT_EQ(chimes_, 1);
      QTest::mouseClick(uss_->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(moni_->btnUss, Qt::LeftButton);
    EXPECT_TRUE(WaitSent("S3:0"));
    EXPECT_FALSE(board_->ReportOn(3));
    Close();
  });
}

TEST_F(SensorMonitorTest, CameraThroughTheMonitorStopsTheSensorReport) {
  SetupFlags.usePixy = true;
  WithMonitor([&] {
    StartStreaming();
    OnModal(pixy_, [&] {
      // Unlike the compass and the ultrasonic window, the camera window waits for its own start
      // button.
      QTest::mouseClick(pixy_->btnPixyStart, Qt::LeftButton);
      ASSERT_TRUE(PumpUntil([&] { return !pixy_->sBar->Text(1).isEmpty(); }, 3000));
      EXPECT_EQ(pixy_->sBar->Text(1), "[1]x:160(w: 20), y:100(h: 20) ");
      QTest::mouseClick(pixy_->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(moni_->btnPixy, Qt::LeftButton);
    ASSERT_TRUE(WaitSent("S4:0"));
    EXPECT_FALSE(board_->ReportOn(4));
    // The sensor report stays off after the camera closes; it is not resumed.
    EXPECT_FALSE(board_->ReportOn(0));
    Close();
  });
}

TEST_F(SensorMonitorTest, ReceiverMonitorOpenedFromTheMonitorGetsItsLines) {
  SetupFlags.useVXK5830 = true;
  WithMonitor([&] {
    EXPECT_TRUE(moni_->btnVXK5830->isVisible());
    OnModal(vxk_, [&] {
      EXPECT_EQ(moni_->VXK5830Tag, 1);
      QTest::mouseClick(vxk_->btnMonitor, Qt::LeftButton);
      ASSERT_TRUE(WaitSent("S2:1"));
      ASSERT_TRUE(PumpUntil([&] { return vxk_->btnMonitor->text() == "P:0000"; }, 3000));
      QTest::mouseClick(vxk_->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(moni_->btnVXK5830, Qt::LeftButton);
    EXPECT_EQ(moni_->VXK5830Tag, 0);
    EXPECT_FALSE(ComSet.Opened);  // the receiver dialog closes the port it used
    Close();
  });
  EXPECT_EQ(moni_->MonitorActive, 0);
}

TEST_F(SensorMonitorTest, PulledCableClosesTheMonitor) {
  WithMonitor([&] {
    StartStreaming();
    board_->PullCable();
    // No Close() here: the lost port alone has to end the modal run.
    ASSERT_TRUE(PumpUntil([&] { return !moni_->isVisible(); }, 3000));
  });
  EXPECT_EQ(moni_->MonitorActive, 0);
  EXPECT_FALSE(moni_->Monitoring);
  EXPECT_FALSE(ComSet.Opened);
  // The error goes to the log even though the log area was never opened.
  EXPECT_TRUE(moni_->memoMonitor->toPlainText().contains("ErrorMask  : "));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "COM7 Disconnected! Please Retry COM Setup");
}

TEST_F(SensorMonitorTest, PulledCableUnderASubMonitorClosesBoth) {
  SetupFlags.useDir = true;
  WithMonitor([&] {
    OnModal(cmps_, [&] {
      // Waits for a first compass line, so the cable is pulled while a report is running.
      ASSERT_TRUE(PumpUntil([&] { return !cmps_->sBar->Text(1).isEmpty(); }, 3000));
      board_->PullCable();
      ASSERT_TRUE(PumpUntil([&] { return !cmps_->isVisible(); }, 3000));
    });
    QTest::mouseClick(moni_->btnCmps, Qt::LeftButton);
    // The outcome is checked after the modal run, so a timeout here is not reported on the spot.
    PumpUntil([&] { return !moni_->isVisible(); }, 1000);
  });
  EXPECT_EQ(cmps_->MonitorActive, 0);
  EXPECT_EQ(moni_->MonitorActive, 0);
  EXPECT_FALSE(moni_->isVisible());
  EXPECT_FALSE(ComSet.Opened);
}

}  // namespace
