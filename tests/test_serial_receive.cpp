// Line assembly: the byte rules on their own, then reception from the
// simulated board through the receive thread (split reads, silence, garbage,
// long lines, acknowledges, the loader's question, a pulled cable).
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>

#include "link/V_Com.h"
#include "core/Globals.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/LinkFixture.h"

namespace {

// Feeds bytes to a fresh line and returns the lines it completed; what is
// left in the buffer comes back in `rest`.
QList<QByteArray> Assemble(const QByteArray& bytes, const TRecvContext& context, QByteArray* rest = nullptr,
                           int* acks = nullptr, int* answers = nullptr) {
  // One TRecvLine takes the whole input, so a line end or an acknowledge split over several bytes
  // is judged with the bytes before it still in the buffer.
  TRecvLine line;
  QList<QByteArray> lines;
  for (char c : bytes) {
    const TByteResult r = line.Take(static_cast<uint8_t>(c), context);
    if (acks && r.ack) ++*acks;
    if (answers && r.answerUpdate) ++*answers;
    if (r.complete) {
      lines << line.Bytes();
      // Take only reports a complete line and leaves it in the buffer. The caller copies it out
      // and then sets the count to zero; without this the next byte would be added behind the
      // finished line, and "A\r\nB\r\n" would not give "A" and "B".
      line.RecvCount = 0;
    }
  }
  // Taken after the last byte, so this is the unfinished tail: for "A\r\nB\r\nC" it is "C", and it
  // is empty when the input ends on a line end.
  if (rest) *rest = line.Bytes();
  return lines;
}

// Only the pair CR LF ends a line here, and the pair is stripped. An empty line comes out as the
// text "<CRLF>", so it can still be shown and counted. A single CR or LF stays in the buffer as
// data. ETX ends a line only when the context asks for it, and unlike CR LF it remains part of the
// line.
TEST(LineAssembly, LineEndsAndWhatStaysBuffered) {
  TRecvContext plain;
  TRecvContext etx;
  etx.etxEndsLine = true;
  const struct {
    const char* what;
    QByteArray bytes;
    TRecvContext context;
    QList<QByteArray> lines;
    QByteArray rest;
  } cases[] = {
      {"CR LF", "ABC\r\n", plain, {"ABC"}, ""},
      {"CR LF alone", "\r\n", plain, {"<CRLF>"}, ""},
      {"two lines", "A\r\nB\r\nC", plain, {"A", "B"}, "C"},
      {"LF without CR", "ABC\n", plain, {}, "ABC\n"},
      {"CR without LF", "ABC\r", plain, {}, "ABC\r"},
      {"LF first", "\nA\r\n", plain, {"\nA"}, ""},
      {"ETX configured", QByteArray("ABC\x03"), etx, {QByteArray("ABC\x03")}, ""},
      {"ETX not configured", QByteArray("ABC\x03"), plain, {}, QByteArray("ABC\x03")},
  };
  for (const auto& c : cases) {
    QByteArray rest;
    EXPECT_EQ(Assemble(c.bytes, c.context, &rest), c.lines) << c.what;
    EXPECT_EQ(rest, c.rest) << c.what;
  }
}

// The limit takes effect on the 4097th byte without any line end: 5000 bytes give one line of 4097
// and leave 903 in the buffer. No byte is lost at the cut.
TEST(LineAssembly, ALineIsCutAfter4097Bytes) {
  QByteArray rest;
  const QList<QByteArray> lines = Assemble(QByteArray(5000, 'x'), TRecvContext{}, &rest);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].size(), 4097);
  EXPECT_EQ(rest.size(), 5000 - 4097);
}

// A dot counts only in state 2 and only with nothing but stray line-end bytes before it. In
// "\r.\n." the lone CR and LF are dropped and both dots count, while in "noise." the buffer
// already holds text, so the dot is data. An accepted dot is not kept in the buffer. Were dots
// counted anywhere, the loader's own "Checksum error." would pass for an acknowledge.
TEST(LineAssembly, OnlyADotOnALineOfItsOwnAcknowledgesWhileSending) {
  const struct {
    const char* what;
    QByteArray bytes;
    int state;
    int acks;
    QList<QByteArray> lines;
    QByteArray rest;
  } cases[] = {
      {"bare dot", ".", 2, 1, {}, ""},
      {"dots one after another", "...", 2, 3, {}, ""},
      {"dots after lone line ends", "\r.\n.", 2, 2, {}, ""},
      {"dot after a line", "OK\r\n.", 2, 1, {"OK"}, ""},
      {"loader error ending in a dot", "Checksum error.\r\n", 2, 0, {"Checksum error."}, ""},
      {"dots inside an error line", "\r\nAddress error. out of range.\r\n", 2, 0,
       {"<CRLF>", "Address error. out of range."}, ""},
      {"error line, then the acknowledge", "Checksum error.\r\n.", 2, 1, {"Checksum error."}, ""},
      {"dot inside a partial line", "noise.", 2, 0, {}, "noise."},
      {"not sending", "Ver1.2\r\n.", 1, 0, {"Ver1.2"}, "."},
      {"done", ".", 3, 0, {}, "."},
  };
  for (const auto& c : cases) {
    TRecvContext context;
    context.downloadState = c.state;
    int acks = 0;
    QByteArray rest;
    EXPECT_EQ(Assemble(c.bytes, context, &rest, &acks), c.lines) << c.what;
    EXPECT_EQ(acks, c.acks) << c.what;
    EXPECT_EQ(rest, c.rest) << c.what;
  }
}

// The question has no line end, so it has to be recognised by its text the moment the closing
// colon arrives. It must start the line, the context must have the query open, and the state must
// be 0 or 1. A leading space or a missing ")" is enough to prevent the answer.
TEST(LineAssembly, TheLoadersQuestionIsAnsweredOnlyWhenTheDialogWaits) {
  const struct {
    const char* what;
    QByteArray bytes;
    int state;
    bool open;
    int answers;
  } cases[] = {
      {"dialog waits, idle", "Update?(y/n):", 0, true, 1},
      {"dialog waits for loader", "Update?(y/n):", 1, true, 1},
      {"sending", "Update?(y/n):", 2, true, 0},
      {"done", "Update?(y/n):", 3, true, 0},
      {"dialog not waiting", "Update?(y/n):", 0, false, 0},
      {"not at the line start", " Update?(y/n):", 0, true, 0},
      {"too short", "Update?(y/n:", 0, true, 0},
  };
  for (const auto& c : cases) {
    TRecvContext context;
    context.downloadState = c.state;
    context.updateQueryOpen = c.open;
    int answers = 0;
    QByteArray rest;
    const QList<QByteArray> lines = Assemble(c.bytes, context, &rest, nullptr, &answers);
    EXPECT_EQ(answers, c.answers) << c.what;
    // An answered question also comes out as a line of its own although no CR LF followed it, so
    // it still reaches the display.
    if (c.answers) {
      EXPECT_EQ(lines, QList<QByteArray>{"Update?(y/n):"}) << c.what;
    }
  }
}

// A control byte is written as a space, two hex digits and "h", with one more space before text
// that follows: 01h between "AB" and "CD" gives "AB 01h CD". In binary mode printable bytes are
// written that way too. The second character of the Japanese case ends in byte 7Bh, which alone
// would be "{", so CP932 pairs must be decoded together. The literals are split because C and D
// would otherwise be read as part of the hex escape.
TEST(LineAssembly, DisplayText) {
  const struct {
    QByteArray bytes;
    bool binary;
    QString text;
  } cases[] = {
      {QByteArray("AB\x01" "CD"), false, "AB 01h CD"},
      {QByteArray("\x01\x02" "C"), false, " 01h 02h C"},
      {QByteArray("ABC\n"), false, "ABC 0Ah"},
      {QByteArray("A\x7F"), false, "A 7Fh"},
      {QByteArray("A"), true, " 41h"},
      {QByteArray("\x83\x8D\x83\x7B"), false, QString::fromUtf8("ロボ")},
      {QByteArray("\x83\x8D"), true, " 83h 8Dh"},
      {QByteArray("<CRLF>"), false, "<CRLF>"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayText(c.bytes, c.binary), c.text) << c.bytes.toHex().constData();
}

// --- Through the receive thread --------------------------------------------------------------------

class ReceiveTest : public LinkTest {
 protected:
  // The base setup runs first because its reset clears the window registrations; a monitor created
  // before it would not receive any lines.
  void SetUp() override {
    LinkTest::SetUp();
    monitor_ = std::make_unique<FakeSensorMonitor>();
    monitor_->MonitorActive = 1;  // every line lands in its log
  }
  // The monitor is destroyed only after the base teardown, so whatever the link still delivers
  // while it shuts down finds a live object.
  void TearDown() override {
    LinkTest::TearDown();
    monitor_.reset();
  }
  // Waits for at least this many entries and gives false when the time runs out. Tests compare the
  // whole log afterwards, so an entry too many is noticed as well.
  bool LogHas(int lines, int ms = 3000) {
    return PumpUntil([&] { return monitor_->Log().size() >= lines; }, ms);
  }
  std::unique_ptr<FakeSensorMonitor> monitor_;
};

TEST_F(ReceiveTest, LinesSplitAcrossReadsComeOutWhole) {
  ComSet.RecvTout = 2000;  // pauses between the pieces must not end a line on a loaded machine
  OpenBoard();
  // The first block stops after CR and the second starts with LF, so even the line end itself is
  // divided between two sends.
  board_->SendSplit("HX9P Monitor\r\nCNio:1111000000\r", 3, 15);
  board_->SendSplit("\nU:0123\r\n", 1, 5);
  ASSERT_TRUE(LogHas(3));
  EXPECT_EQ(monitor_->Log(), (QStringList{"HX9P Monitor", "CNio:1111000000", "U:0123"}));
  EXPECT_EQ(monitor_->banners, 1);
  EXPECT_EQ(monitor_->connLines, QStringList{"CNio:1111000000"});
}

// Neither text has a full CR LF, so only the 40 ms receive time-out can release it. The LF or CR
// left in the buffer is then shown as 0Ah or 0Dh.
TEST_F(ReceiveTest, SilenceEndsALineWithoutItsEnd) {
  ComSet.RecvTout = 40;
  OpenBoard();
  board_->Send("ABC\n");
  // The first text must be out before the second is sent; otherwise both could gather in the
  // buffer and come out as one line.
  ASSERT_TRUE(LogHas(1));
  board_->Send("DEF\r");
  ASSERT_TRUE(LogHas(2));
  EXPECT_EQ(monitor_->Log(), (QStringList{"ABC 0Ah", "DEF 0Dh"}));
}

TEST_F(ReceiveTest, EtxEndsLinesWhenChosen) {
  ComSet.RecvDlmt = "ETX";
  ComSet.RecvTout = 2000;
  OpenBoard();
  board_->Send(QByteArray("A\x03" "B\x03"));
  // The wait of 1500 ms is shorter than the 2000 ms receive time-out, so lines seen within it were
  // ended by ETX and not by silence.
  ASSERT_TRUE(LogHas(2, 1500));
  EXPECT_EQ(monitor_->Log(), (QStringList{"A 03h", "B 03h"}));
}

TEST_F(ReceiveTest, GarbageIsShownAndTheNextLineStillArrives) {
  OpenBoard();
  QByteArray garbage;
  // 37 is odd, so multiplying by it modulo 256 gives every value from 1 to 255 exactly once and
  // never 0: i = 1 gives 25h, i = 7 gives 259 and so 03h. CR is followed by 32h, so the pair CR LF
  // does not occur inside the garbage.
  for (int i = 1; i < 256; ++i) garbage += static_cast<char>((i * 37) & 0xFF);
  board_->Send(garbage);
  // 81h is the first byte of a CP932 pair and stands right before CR. The line end must still be
  // seen, or the banner would be glued to the garbage and not start a line.
  board_->Send("\xFF\xFE\x81\r\nHX9P Monitor Ver1.20\r\n");
  ASSERT_TRUE(PumpUntil([&] { return monitor_->banners == 1; }, 3000));
  EXPECT_TRUE(monitor_->Log().last().startsWith("HX9P"));
  EXPECT_TRUE(ComSet.Opened);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ReceiveTest, AZeroByteIsDropped) {
  OpenBoard();
  // The length is given because a QByteArray built from a plain C string would stop at the zero
  // byte. The seven bytes are A, B, 0, C, D, CR and LF.
  board_->Send(QByteArray("AB\0CD\r\n", 7));
  ASSERT_TRUE(LogHas(1));
  EXPECT_EQ(monitor_->Log(), QStringList{"ABCD"});
}

// The first 4097 characters come out through the length limit. The other 903 have no line end and
// wait for the 60 ms of silence.
TEST_F(ReceiveTest, AnOverlongLineIsCutAndTheRestFollows) {
  ComSet.RecvTout = 60;
  OpenBoard();
  board_->Send(QByteArray(5000, 'x'));
  ASSERT_TRUE(LogHas(2));
  const QStringList log = monitor_->Log();
  EXPECT_EQ(log[0].size(), 4097);
  EXPECT_EQ(log[1].size(), 5000 - 4097);
}

TEST_F(ReceiveTest, DotsAcknowledgeWhileSending) {
  monitor_.reset();
  FakeDownload download;
  download.DownloadState = 2;
  OpenBoard();
  AckReceived = false;
  board_->Send("\r\n.");
  ASSERT_TRUE(WaitAck(2000));
  AckReceived = false;
  board_->Send("\r\nChecksum error.\r\n");
  // Waiting for the error flag first proves that the error line has been handled. Only then does
  // the check that no acknowledge was taken from its final dot mean anything.
  EXPECT_TRUE(PumpUntil([] { return DownloadError; }, 3000));
  EXPECT_FALSE(AckReceived);
  EXPECT_EQ(download.memoRecv.toPlainText().split('\n').last(), "Checksum error.");
}

TEST_F(ReceiveTest, TheLoadersQuestionIsAnsweredWithY) {
  monitor_.reset();
  FakeDownload download;
  download.form.show();
  download.DownloadState = 1;  // Start was pressed: the loader is expected
  OpenBoard();
  board_->PressReset();
  ASSERT_TRUE(PumpUntil([&] { return download.loaderReady == 1; }, 3000));
  EXPECT_EQ(board_->YAnswers(), 1);
  // Answering the question leaves the state at 1. Moving on to sending is left to the dialog, as
  // ReachTheLoader does by hand below.
  EXPECT_EQ(download.DownloadState, 1);
  EXPECT_EQ(download.statusPanel1, "HX9P Loader2620 Ver2.00");
  EXPECT_EQ(LoaderBanner, "HX9P Loader2620 Ver2.00");
  EXPECT_EQ(board_->CurrentMode(), SimBoard::Mode::LoaderReceive);
  EXPECT_TRUE(download.memoRecv.toPlainText().contains("Update?(y/n):"));
}

TEST_F(ReceiveTest, TheQuestionIsNotAnsweredWhileSending) {
  monitor_.reset();
  FakeDownload download;
  download.form.show();
  download.DownloadState = 2;
  board_->SetLoaderWait(100);
  OpenBoard();
  board_->PressReset();
  // The board falling through to its firmware is the visible end of the loader's wait. The check
  // for zero answers comes after it, when the chance to answer has passed.
  ASSERT_TRUE(PumpUntil([&] { return board_->CurrentMode() == SimBoard::Mode::Firmware; }, 3000));
  EXPECT_EQ(board_->YAnswers(), 0);
  EXPECT_EQ(download.DownloadState, 2);
}

TEST_F(ReceiveTest, PulledCableDuringTheMonitorEndsTheLink) {
  OpenBoard();
  board_->PullCable();
  ASSERT_TRUE(PumpUntil([&] { return monitor_->closedForLostLink == 1; }, 3000));
  EXPECT_EQ(monitor_->MonitorActive, 0);
  EXPECT_EQ(monitor_->Log(), QStringList{"ErrorMask  : 00000400"});
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "COM7 Disconnected! Please Retry COM Setup");
  EXPECT_EQ(boxes_[0].caption, "Confirm");
  EXPECT_EQ(boxes_[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ComSet.ThreadRunning);
  EXPECT_FALSE(ComSet.LinkError);
  EXPECT_FALSE(PortHandle.IsOpen());
  // RecvThread turns null once the thread object is gone, which may be a little later than the
  // closing of the port, so this is waited for and not checked at once.
  EXPECT_TRUE(PumpUntil([] { return RecvThread.isNull(); }, 2000));
  SendLine(QStringLiteral("S0:0"));  // the port is closed: nothing happens
  ClosePort();
  // Sending and closing again after the link is lost must not bring up a second message.
  EXPECT_EQ(boxes_.size(), 1u);
}

// A wait reads the port itself; the cable pulled during a wait, or after one
// while the port is still left to the UI thread, ends the link all the same.
TEST_F(ReceiveTest, PulledCableDuringOrAfterAWaitEndsTheLink) {
  for (const bool duringTheWait : {true, false}) {
    SCOPED_TRACE(duringTheWait ? "during" : "after");
    // The old monitor is destroyed before the new one is built. A plain assignment would build the
    // new one first, and two would exist for a moment.
    monitor_.reset();
    monitor_ = std::make_unique<FakeSensorMonitor>();
    monitor_->MonitorActive = 1;
    boxes_.clear();
    OpenBoard();
    if (duringTheWait) {
      // The timer fires 20 ms into the 300 ms wait, so the hang-up is met by the code that reads
      // the port inside DelayMs.
      QTimer::singleShot(20, [&] { board_->PullCable(); });
      DelayMs(300);
    } else {
      DelayMs(20);
      board_->PullCable();
    }
    ASSERT_TRUE(PumpUntil([&] { return monitor_->closedForLostLink == 1; }, 3000));
    EXPECT_EQ(monitor_->Log(), QStringList{"ErrorMask  : 00000400"});
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_FALSE(ComSet.Opened);
    EXPECT_FALSE(PortHandle.IsOpen());
    // The old thread must be gone before the next round replaces the board and opens COM7 again.
    ASSERT_TRUE(PumpUntil([] { return RecvThread.isNull(); }, 2000));
    // A pulled board cannot be used again, so the next round gets a new one, and COM7 is pointed
    // at its device path.
    board_ = std::make_unique<SimBoard>();
    ports_->Set(QStringLiteral("COM7"), board_->SlavePath());
  }
}

// With no monitor present, the same event goes to the download window: the state falls back to 0,
// the error flag is set and the mask line lands in the window's memo. LangNo 0 selects the
// Japanese message.
TEST_F(ReceiveTest, PulledCableWhileWaitingForTheLoaderClosesTheDownload) {
  monitor_.reset();
  LangNo = 0;
  FakeDownload download;
  download.DownloadState = 1;
  OpenBoard();
  board_->PullCable();
  ASSERT_TRUE(PumpUntil([&] { return download.closedForLostLink == 1; }, 3000));
  EXPECT_EQ(download.DownloadState, 0);
  EXPECT_TRUE(DownloadError);
  EXPECT_EQ(download.memoRecv.toPlainText(), "ErrorMask  : 00000400");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, QString::fromUtf8("確認"));
  EXPECT_EQ(boxes_[0].text, QString::fromUtf8("COM7 との通信が切断されました。\n"
                                               "接続ケーブルを確認して、通信設定をもう一度やり直してください"));
}

TEST_F(ReceiveTest, ClosingFromInsideAReceiveStepDoesNotHang) {
  OpenBoard();
  // A separate pointer follows the first thread, because the global one is used again when the
  // port is opened a second time.
  QPointer<TRecvThread> thread = RecvThread;
  // The handler closes the port while a receive step is still on the call stack. If ClosePort
  // waited for the thread while the thread waited for this step, neither would go on. The handler
  // stays set, so the second line closes the port again.
  monitor_->onSensorLine = [] { ClosePort(); };
  board_->SendLine("CN1=0512");
  ASSERT_TRUE(PumpUntil([&] { return thread.isNull(); }, 3000));
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ComSet.ThreadRunning);
  EXPECT_TRUE(boxes_.empty());
  // A new port opens with a thread of its own.
  OpenBoard();
  board_->SendLine("CN1=0300");
  EXPECT_TRUE(PumpUntil([&] { return monitor_->sensorLines.size() == 2; }, 3000));
}

// A wait for the board (WaitAck, DelayMs) reads the port itself as soon as
// bytes arrive; outside waits the receive thread hands steps over. Lines cut
// between the two ways come out once each and in order.
TEST_F(ReceiveTest, LinesCutBetweenTheThreadAndAWaitComeOutOnceInOrder) {
  ComSet.RecvTout = 2000;
  OpenBoard();
  monitor_->onSensorLine = [] { AckReceived = true; };
  board_->Send("U:1\r\nCN1=05");
  // Six buffered bytes are exactly "CN1=05". The wait below therefore starts with half a line
  // already taken by the thread and has to finish it with "12".
  ASSERT_TRUE(PumpUntil([] { return RecvThread && RecvThread->Line.RecvCount == 6; }, 3000));
  AckReceived = false;
  board_->SendSplit("12\r\nU:2\r\nCN", 2, 5);
  ASSERT_TRUE(WaitAck(3000));
  board_->SendSplit("1=0300\r\nU:3\r\n", 3, 10);
  DelayMs(20);
  ASSERT_TRUE(LogHas(5));
  // Leaves time for a line delivered twice to show up before the exact comparison.
  PumpFor(50);
  EXPECT_EQ(monitor_->Log(), (QStringList{"U:1", "CN1=0512", "U:2", "CN1=0300", "U:3"}));
  EXPECT_EQ(monitor_->sensorLines, (QStringList{"CN1=0512", "CN1=0300"}));
}

// "CN1=07" never gets a line end, so its handler, which sets the acknowledge flag, runs only if
// the wait applies the 40 ms time-out itself.
TEST_F(ReceiveTest, SilenceEndsALineTakenDuringAWait) {
  ComSet.RecvTout = 40;
  OpenBoard();
  monitor_->onSensorLine = [] { AckReceived = true; };
  AckReceived = false;
  QTimer::singleShot(20, [&] { board_->Send("CN1=07"); });
  // Ended by the receive time-out while the wait still runs, not by its end.
  EXPECT_TRUE(WaitAck(2500));
  EXPECT_EQ(monitor_->sensorLines, QStringList{"CN1=07"});
}

TEST_F(ReceiveTest, AWaitInsideALinesHandlerLetsTheNextLinesWait) {
  ComSet.RecvTout = 2000;
  OpenBoard();
  int depth = 0, deepest = 0;
  // The depth goes up on entry and down after the inner wait. If that DelayMs delivered "CN1=2"
  // while "CN1=1" was still being handled, the deepest value would be 2.
  monitor_->onSensorLine = [&] {
    deepest = std::max(deepest, ++depth);
    DelayMs(30);
    --depth;
  };
  board_->Send("CN1=1\r\nCN1=2\r\n");
  QTimer::singleShot(10, [&] { board_->Send("CN1=3\r\n"); });
  DelayMs(300);
  ASSERT_TRUE(PumpUntil([&] { return monitor_->sensorLines.size() == 3; }, 3000));
  EXPECT_EQ(monitor_->sensorLines, (QStringList{"CN1=1", "CN1=2", "CN1=3"}));
  EXPECT_EQ(deepest, 1);
}

}  // namespace

// --- The boot loader's exchange as the download dialog drives it ---------------------------------

class LoaderExchangeTest : public LinkTest {
 protected:
  // Intel HEX records in file order, with the end record last. Each checksum makes the byte sum
  // zero modulo 256: in the first record 02h + 04h = 06h, and FAh completes it to 100h. Tests pick
  // records by index, so the order matters.
  const QList<QByteArray> hex_ = {":020000040000FA", ":10000000000102030405060708090A0B0C0D0E0F78",
                                  ":047FF000FFFFFFFF91", ":00000001FF"};

  void SetUp() override {
    LinkTest::SetUp();
    LinkWindows.DownLoad = &download_;  // the fixture's reset unregistered it
  }

  // Resets the board and waits until the loader asks for the file.
  void ReachTheLoader() {
    download_.form.show();
    download_.DownloadState = 1;
    OpenBoard();
    SendLine(QStringLiteral("Reset"));
    ASSERT_TRUE(PumpUntil([&] { return download_.loaderReady == 1; }, 3000));
    // Dots count as acknowledges only in state 2, so the state must change before the first record
    // is sent, and not before the question has been answered in state 1.
    download_.DownloadState = 2;
  }
  // One record: cleared flag, framed line, bounded wait.
  bool SendRecord(const QByteArray& line, unsigned ackMs = 1000) {
    // The flag is cleared before sending. Cleared afterwards, it could wipe out a quick reply, and
    // not cleared at all, the previous record's dot would pass for this one.
    AckReceived = false;
    SendLine(line);
    return WaitAck(ackMs);
  }
  FakeDownload download_;
};

TEST_F(LoaderExchangeTest, EveryRecordIsAcknowledgedAndRStartsTheProgram) {
  ReachTheLoader();
  for (const QByteArray& line : hex_) EXPECT_TRUE(SendRecord(line)) << line.constData();
  EXPECT_EQ(board_->HexLines(), hex_);
  EXPECT_FALSE(DownloadError);
  download_.DownloadState = 3;
  // "R" goes out as a single raw byte, without the line framing that SendLine adds to the records.
  SendBytes("R", 1);
  ASSERT_TRUE(PumpUntil([] { return FirmwareBanner == "HX9P Monitor Ver1.20"; }, 3000));
  EXPECT_TRUE(board_->RunReceived());
  EXPECT_EQ(board_->CurrentMode(), SimBoard::Mode::Firmware);
}

// The two failures look different. A lost dot only lets the wait run out and leaves DownloadError
// false; an error line also sets the flag. The reply index counts from 0, so 2 means the third
// record.
TEST_F(LoaderExchangeTest, LostAcknowledgesAndErrorLinesFailTheTransfer) {
  board_->LoseAcks(1);
  board_->SetHexReply(2, "Address error");
  ReachTheLoader();
  EXPECT_FALSE(SendRecord(hex_[0], 200));  // its '.' never comes
  EXPECT_TRUE(SendRecord(hex_[1]));
  EXPECT_FALSE(DownloadError);
  EXPECT_FALSE(SendRecord(hex_[2], 300));
  EXPECT_TRUE(DownloadError);
  EXPECT_TRUE(download_.memoRecv.toPlainText().contains("Address error"));
}

TEST_F(LoaderExchangeTest, DamagedRecordsAreRefusedByTheLoader) {
  ReachTheLoader();
  EXPECT_FALSE(SendRecord(":10000000000102030405060708090A0B0C0D0E0F00", 300));  // checksum
  EXPECT_TRUE(DownloadError);
  // Cleared by hand, so that the second refusal has to set it again.
  DownloadError = false;
  EXPECT_FALSE(SendRecord("garbage", 300));
  EXPECT_TRUE(DownloadError);
}

TEST_F(LoaderExchangeTest, WithoutAnAnswerTheLoaderStartsTheProgram) {
  board_->SetLoaderWait(100);
  download_.startEnabled = false;  // the dialog does not answer
  download_.DownloadState = 1;
  OpenBoard();
  board_->PressReset();
  ASSERT_TRUE(PumpUntil([&] { return board_->CurrentMode() == SimBoard::Mode::Firmware; }, 3000));
  EXPECT_EQ(board_->YAnswers(), 0);
  EXPECT_EQ(download_.loaderReady, 0);
  EXPECT_EQ(LoaderBanner, "HX9P Loader2620 Ver2.00");
}

TEST_F(ReceiveTest, TheSensorReportStreamsUntilSwitchedOff) {
  board_->SetStreamPeriod(10);
  OpenBoard();
  SendLine(QStringLiteral("Ver"));
  ASSERT_TRUE(PumpUntil([&] { return monitor_->banners == 1; }, 3000));
  SendLine(QStringLiteral("S0:1"));
  ASSERT_TRUE(PumpUntil([&] { return monitor_->sensorLines.size() >= 3; }, 3000));
  const QString line = monitor_->sensorLines.first();
  EXPECT_EQ(line.size(), 98);
  EXPECT_EQ(line.mid(4, 4), "0512");   // CN1 at character 5
  EXPECT_EQ(line.mid(86, 4), "0900");  // CN10 at character 87
  EXPECT_EQ(line.mid(95, 3), "101");   // the LEDs at 96..98
  SendLine(QStringLiteral("S0:0"));
  ASSERT_TRUE(PumpUntil([&] { return !board_->ReportOn(0); }, 3000));
  // Lines sent before the switch-off took effect may still be on their way. They are let in first,
  // so the count taken next must stay the same.
  PumpFor(50);
  const int count = monitor_->sensorLines.size();
  PumpFor(80);
  EXPECT_EQ(monitor_->sensorLines.size(), count);
}
