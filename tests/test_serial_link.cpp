// The serial link against the simulated board: opening with the line
// settings, framing, sends on a closed port, open failures, closing with the
// receive thread, the waits and the port search.
#include <gtest/gtest.h>

#include <QTimer>

#include "link/V_Com.h"
#include "platform/Clock.h"
#include "core/Globals.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/TtyProbe.h"

namespace {

using SerialLinkTest = LinkTest;

// Values the line cannot use are replaced: rates such as 14400, 300 and 0 become 9600, and 5 or 6
// data bits become 7. Stop bits other than 1 give two, and an unknown parity name gives none. The
// table checks this in PortLineSettings, then confirms the speed on the opened terminal.
TEST_F(SerialLinkTest, LineSettingsFromComSet) {
  const struct {
    int baud, byteSize, stopBits;
    const char* parity;
    int speed, dataBits;
    bool twoStop;
    TParity expected;
  } cases[] = {
      {57600, 8, 1, "NONE", 57600, 8, false, TParity::None},  // not offered by the dialog, still used
      {56000, 8, 1, "ODD", 56000, 8, false, TParity::Odd},
      {76800, 7, 2, "EVEN", 76800, 7, true, TParity::Even},
      {14400, 5, 0, "odd", 9600, 7, true, TParity::None},  // parity names are case-sensitive
      {300, 6, 2, "", 9600, 7, true, TParity::None},
      {0, 7, 1, "MARK", 9600, 7, false, TParity::None},
  };
  for (const auto& c : cases) {
    ComSet.BaudRate = c.baud;
    ComSet.ByteSize = c.byteSize;
    ComSet.StopBits = c.stopBits;
    ComSet.Parity = c.parity;
    const TSerialLine line = PortLineSettings();
    EXPECT_EQ(line.baudRate, c.speed) << c.baud;
    EXPECT_EQ(line.dataBits, c.dataBits) << c.baud;
    EXPECT_EQ(line.twoStopBits, c.twoStop) << c.baud;
    EXPECT_EQ(line.parity, c.expected) << c.baud;

    ASSERT_TRUE(OpenPort(false));
    EXPECT_EQ(TtyOutputSpeed(PortHandle.Handle()), c.speed) << c.baud;
    EXPECT_EQ(ComSet.BaudRate, c.baud);  // the setting stays as it was
    ClosePort();
  }
}

// A sent line is the head byte, the text and the delimiter: SOH with ETX turns "Ver" into 01h,
// "Ver", 03h. A name that is not recognised adds nothing, so a wrong spelling drops the framing
// without an error.
TEST_F(SerialLinkTest, FramingOfSentLines) {
  const struct {
    const char* head;
    const char* delim;
    QByteArray wire;
  } cases[] = {
      {"NONE", "CRLF", QByteArray("Ver\r\n")},
      {"NONE", "NONE", QByteArray("Ver")},
      {"SOH", "ETX", QByteArray("\x01Ver\x03")},
      {"STX", "CR", QByteArray("\x02Ver\r")},
      {"XYZ", "LF", QByteArray("Ver\n")},
      {"soh", "crlf", QByteArray("Ver")},  // names are case-sensitive
  };
  for (const auto& c : cases) {
    ComSet.SendHead = c.head;
    ComSet.SendDlmt = c.delim;
    // The board records whatever it receives, so the previous row's bytes have to go before the
    // next comparison.
    board_->ClearRecords();
    ASSERT_TRUE(OpenPort(false));
    SendLine(QStringLiteral("Ver"));
    // Waits only until enough bytes have arrived; the exact comparison after it also catches extra
    // ones.
    EXPECT_TRUE(PumpUntil([&] { return board_->Bytes().size() >= c.wire.size(); }, 2000));
    EXPECT_EQ(board_->Bytes(), c.wire) << c.head << " " << c.delim;
    ClosePort();
  }
  const struct {
    const char* name;
    int code;
  } recv[] = {{"ETX", 1}, {"CR", 2}, {"LF", 3}, {"CRLF", 4}, {"NONE", 0}, {"etx", 0}};
  // The receive delimiter is chosen by name as well, and an unknown name gives the same code 0 as
  // NONE.
  for (const auto& r : recv) {
    ComSet.RecvDlmt = r.name;
    EXPECT_EQ(RecvDelimCode(), r.code) << r.name;
  }
}

// The two characters become 83h 8Dh and 83h 7Bh, followed by CR LF from SendLine. The "y" sent
// through SendBytes goes out with no head or delimiter.
TEST_F(SerialLinkTest, JapaneseTextGoesOutInShiftJisAndRawBytesUnframed) {
  ASSERT_TRUE(OpenPort(false));
  SendLine(QString::fromUtf8("ロボ"));
  SendBytes("y", 1);
  const QByteArray expected = QByteArray("\x83\x8D\x83\x7B\r\ny");
  EXPECT_TRUE(PumpUntil([&] { return board_->Bytes().size() >= expected.size(); }, 2000));
  EXPECT_EQ(board_->Bytes(), expected);
}

TEST_F(SerialLinkTest, NothingIsWrittenToAClosedPort) {
  ASSERT_TRUE(OpenPort(false));
  ClosePort();
  SendLine(QStringLiteral("Ver"));
  SendBytes("R", 1);
  ComSet.PortName = "COM55";
  // Silences the box for the failed open, so an empty box list at the end shows that the sends
  // raised none either.
  PortMsgOn = false;
  EXPECT_FALSE(OpenPort(true));
  SendLine(QStringLiteral("Ver"));
  // Gives bytes written by mistake time to reach the board before its record is checked.
  PumpFor(50);
  EXPECT_TRUE(board_->Bytes().isEmpty());
  EXPECT_TRUE(boxes_.empty());
}

// LangNo 0 gives the Japanese text, while 1 and 2 both give the English one. With the COM dialog
// open the user is told to choose another port, otherwise to check the cable. Every failure leaves
// the port closed and LinkError set.
TEST_F(SerialLinkTest, OpenFailureIsWordedByLanguageAndDialog) {
  const struct {
    int lang, dialog;
    QString text;
  } cases[] = {
      {0, 1, QString::fromUtf8("COM55 は使用出来ません\n接続ポートを変えて下さい")},
      {0, 0, QString::fromUtf8("COM55 に接続出来ません\n接続ケーブルを確認して下さい")},
      {1, 1, "Can't connect to COM55. Please select another port."},
      {1, 0, "Can't connect to COM55. Please check the cable."},
      {2, 0, "Can't connect to COM55. Please check the cable."},
  };
  ComSet.PortName = "COM55";
  for (const auto& c : cases) {
    boxes_.clear();
    LangNo = c.lang;
    ComDialogOpen = c.dialog;
    EXPECT_FALSE(OpenPort(true));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].caption, "Warning!");
    EXPECT_EQ(boxes_[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_FALSE(ComSet.ThreadRunning);
    EXPECT_TRUE(ComSet.LinkError);
  }
  boxes_.clear();
  // The same failure with messages switched off must still return false, but without a box.
  PortMsgOn = false;
  EXPECT_FALSE(OpenPort(true));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SerialLinkTest, ReopeningClosesThePreviousPortFirst) {
  OpenBoard();
  // The pointer becomes null when the thread object is deleted. That takes a turn of the event
  // loop, so the old thread may still exist for a moment beside the new one.
  QPointer<TRecvThread> first = RecvThread;
  OpenBoard();
  EXPECT_NE(RecvThread, first);
  EXPECT_TRUE(PumpUntil([&] { return first.isNull(); }, 2000));
  EXPECT_TRUE(ComSet.Opened);
  EXPECT_TRUE(ComSet.ThreadRunning);
}

TEST_F(SerialLinkTest, ClosePortWaitsForTheThreadAndShowsNoBox) {
  ClosePort();  // closed: nothing happens
  EXPECT_FALSE(ComSet.Opened);

  OpenBoard();
  board_->SendLine("HX9P Monitor Ver1.20");  // a receive step is likely pending
  PumpFor(5);
  // Kept before closing, to follow this thread object. ClosePort must have stopped the thread by
  // the time it returns, while the object itself may be deleted later.
  QPointer<TRecvThread> thread = RecvThread;
  ClosePort();
  EXPECT_FALSE(ComSet.ThreadRunning);
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(PortHandle.IsOpen());
  ASSERT_TRUE(PumpUntil([&] { return thread.isNull(); }, 2000));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SerialLinkTest, WaitAckEndsOnTheAcknowledgeOrAfterItsTime) {
  // The acknowledge comes from a timer, so it can arrive only if WaitAck lets events run. The wide
  // limit of 2000 ms tells an early end from the full 5000 ms without depending on exact timing.
  QTimer::singleShot(30, [] { AckReceived = true; });
  unsigned start = TickCount();
  EXPECT_TRUE(WaitAck(5000));
  EXPECT_LT(TickCount() - start, 2000u);

  // The flag stays set after a successful wait and has to be cleared by hand, or the next wait
  // would end at once.
  AckReceived = false;
  start = TickCount();
  EXPECT_FALSE(WaitAck(100));
  EXPECT_GE(TickCount() - start, 100u);

  bool fired = false;
  QTimer::singleShot(10, [&] { fired = true; });
  start = TickCount();
  DelayMs(60);
  EXPECT_GE(TickCount() - start, 60u);
  EXPECT_TRUE(fired);  // events ran during the delay
}

// The whole round trip: the board answers the query, the receive thread takes the line in, and the
// dispatcher hands it to the balance window and sets the acknowledge.
TEST_F(SerialLinkTest, AcknowledgeArrivesFromTheBoardDuringAWait) {
  FakeMonitor balance(LinkWindows.MotBal);
  balance.MonitorActive = 1;
  OpenBoard();
  // Cleared before sending, since clearing it afterwards could wipe out an answer that had already
  // come in.
  AckReceived = false;
  SendLine(QStringLiteral("B:?"));
  EXPECT_TRUE(WaitAck(2000));
  EXPECT_EQ(balance.lines, QStringList{"B:000,010,005"});
}

// The search moves the port name from COM1 to COM7 and keeps the baud rate. It only finds the
// port: afterwards the link is closed, no thread runs and messages are enabled again. One "Ver" is
// enough to identify the board.
TEST_F(SerialLinkTest, AutoConnectFindsTheBoardOnAnotherPort) {
  ComSet.PortName = "COM1";
  ComSet.BaudRate = 57600;
  EXPECT_TRUE(AutoConnect());
  EXPECT_EQ(ComSet.PortName, "COM7");
  EXPECT_EQ(ComSet.BaudRate, 57600);
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ComSet.ThreadRunning);
  EXPECT_TRUE(PortMsgOn);
  EXPECT_FALSE(PortScanRunning);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(board_->Lines(), QList<QByteArray>{"Ver"});
}

TEST_F(SerialLinkTest, AutoConnectProbesTheCurrentPortFirst) {
  EXPECT_TRUE(AutoConnect());
  EXPECT_EQ(ComSet.PortName, "COM7");
  EXPECT_EQ(board_->Lines(), QList<QByteArray>{"Ver"});
}

// A port that opens is not enough. COM7 receives its "Ver" but stays silent, so the search goes on
// to COM12, where the second board answers.
TEST_F(SerialLinkTest, AutoConnectSkipsASilentBoard) {
  SimBoard other;
  ports_->Set("COM12", other.SlavePath());
  board_->SetAnswerVer(false);
  ComSet.PortName = "COM2";
  EXPECT_TRUE(AutoConnect());
  EXPECT_EQ(ComSet.PortName, "COM12");
  EXPECT_EQ(board_->Lines(), QList<QByteArray>{"Ver"});
}

// A failed search has to put back the name it started with and leave the flags as a successful one
// does.
TEST_F(SerialLinkTest, AutoConnectWithoutABoardKeepsThePort) {
  board_->SetAnswerVer(false);
  ComSet.PortName = "COM3";
  EXPECT_FALSE(AutoConnect());
  EXPECT_EQ(ComSet.PortName, "COM3");
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_TRUE(PortMsgOn);
  EXPECT_FALSE(PortScanRunning);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SerialLinkTest, ASearchIsCancelledByClearingItsFlagAndNotStartedTwice) {
  board_->SetAnswerVer(false);
  SimBoard second;
  second.SetAnswerVer(false);
  ports_->Set("COM1", second.SlavePath());
  ComSet.PortName = "COM2";
  // Starts as true, so the false expected below shows that the inner call ran and was turned away.
  bool nested = true;
  // Runs inside the search's first wait.
  QTimer::singleShot(20, [&] {
    nested = AutoConnect();
    // Clearing the flag is the cancel request; the outer search notices it after its wait and
    // gives up before COM7.
    PortScanRunning = false;
  });
  EXPECT_FALSE(AutoConnect());
  EXPECT_FALSE(nested);
  // One query shows that COM1 was being probed when the cancel came.
  EXPECT_TRUE(second.Lines().size() == 1);
  EXPECT_TRUE(board_->Lines().isEmpty());  // COM7 was never reached
  EXPECT_EQ(ComSet.PortName, "COM2");
  EXPECT_TRUE(PortMsgOn);
}

TEST_F(SerialLinkTest, AutoConnectLeavesAnOpenPortClosedAndConsistent) {
  OpenBoard();
  EXPECT_TRUE(AutoConnect());
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ComSet.ThreadRunning);
  ClosePort();  // must not wait for a thread that does not exist
  EXPECT_FALSE(PortHandle.IsOpen());
}

// With no download in progress a failed send costs one box per call and nothing more: the second
// send adds a second box, and neither marks the link as broken.
TEST_F(SerialLinkTest, SendErrorOutsideADownloadOnlyTellsTheUser) {
  ASSERT_TRUE(OpenPort(false));
  board_->PullCable();
  SendLine(QStringLiteral("S0:1"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Send ClearCommError dwErrorMask != 0");
  EXPECT_FALSE(ComSet.LinkError);
  EXPECT_FALSE(DownloadError);
  SendBytes("R", 1);
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_FALSE(ComSet.LinkError);
}

// The same broken cable with a download in state 2 has wider effects: the download is marked as
// failed and LinkError is set, still with a single box.
TEST_F(SerialLinkTest, SendErrorDuringADownloadFailsItAndEndsTheLink) {
  FakeDownload download;
  download.DownloadState = 2;
  ASSERT_TRUE(OpenPort(false));
  board_->PullCable();
  SendLine(QStringLiteral(":00000001FF"));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(DownloadError);
  EXPECT_TRUE(ComSet.LinkError);
  // The line is in the download log even though sending it failed.
  EXPECT_EQ(download.memoRecv.toPlainText(), ":00000001FF");
}

}  // namespace
