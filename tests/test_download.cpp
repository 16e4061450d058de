// The download road end to end: the main window's Download (and Build with
// its download box), the download dialog and the HEX transfer, through the
// real serial layer to the simulated board's boot loader on COM7.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "blocks/V_Build.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "core/HexSend.h"
#include "link/V_Com.h"
#include "link/V_DownLoad.h"
#include "platform/Chime.h"
#include "platform/Clock.h"
#include "platform/AppPaths.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/HostBuild.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SimBoard.h"
#include "tests/support/TestEnv.h"

namespace {

// Every wait of these tests ends after this long at the latest.
constexpr int kBound = 10000;

// Expected lines come from HexSendLines, the splitter that test_download_hex.cpp checks by itself.
// A comparison with the board's HexLines() therefore tests the transfer, and a mistake in the
// splitting would show up in that other file.
QList<QByteArray> Records(const QByteArray& hex) {
  QList<QByteArray> records;
  for (const THexLine& line : HexSendLines(hex)) records << line.text;
  return records;
}

class DownloadTest : public MainWindowTest {
 protected:
  // The base class runs first, because frmDownLoad has to exist before anything here is set. The
  // board comes before the port map, which needs its SlavePath(). The short time-outs keep the
  // failure tests quick, and a test that needs another Ack_Tout sets it after this.
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NE(frmDownLoad, nullptr);
    LangNo = 1;
    ProductNo = 1;
    Mcu2620 = 1;
    board_ = std::make_unique<SimBoard>();
    ASSERT_TRUE(board_->IsOk());
    ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
    ComSet.PortName = "COM7";
    ComSet.RecvTout = 50;
    ComSet.SendTout = 0;
    ComSet.Ack_Tout = 500;
    SetChimeHandler([this] { ++chimes_; });
    DatPath_ = dir_->path() + "User/";
    QDir().mkpath(DatPath_);
  }

  // The order matters. The handlers go first, since their lambdas refer to locals of a test body
  // that has already returned. The port is then closed and the receive thread given up to 2 s to
  // end while the board still exists. Only after that do the port map and the board go, and the
  // link globals are reset last.
  void TearDown() override {
    SetModalHandler(nullptr);
    SetFileDialogHandler(nullptr);
    ClosePort();
    PumpUntil([] { return RecvThread.isNull(); }, 2000);
    SetChimeHandler(nullptr);
    ports_.reset();
    board_.reset();
    MainWindowTest::TearDown();
    ResetLinkGlobals();
  }

  // A HEX file in the program folder, to be sent as if it had just been built.
  QString BuiltHex(const QByteArray& bytes, const QString& name = QStringLiteral("Robot")) {
    // The remembered name is the .Qwf page, while the bytes go into the .Hex file beside it;
    // HexReady = 1 marks that file as freshly built. A cancelled download clears this state, so
    // loops that cancel call BuiltHex again in each round.
    const QString path = DatPath_ + name + ".Hex";
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    main_->dlgSaveFileName = DatPath_ + name + ".Qwf";
    frmBuild->HexReady = 1;
    return path;
  }

  // Runs Download; `drive` acts in the shown dialog and returns its modal
  // result. Returns that result, or kNotShown.
  static constexpr int kNotShown = -1;
  // The dialog runs inside mmDownLoadClick(), so `drive` has finished by the time that call
  // returns. The handler is replaced here and cleared afterwards, which means a test that expects
  // other forms too has to install its own and call mmDownLoadClick() itself.
  int Download(const std::function<int(TfrmDownLoad*)>& drive) {
    // kNotShown has the same value, -1, that WaitClosed returns for a dialog that stayed open. A
    // test expecting 1 or mrCancel fails in both cases.
    int result = kNotShown;
    SetModalHandler([&](QWidget* form) -> int {
      auto* dialog = qobject_cast<TfrmDownLoad*>(form);
      if (!dialog) {
        ADD_FAILURE() << "another form was shown";
        return mrCancel;
      }
      EXPECT_EQ(result, kNotShown) << "shown twice";
      result = drive(dialog);
      return result;
    });
    main_->mmDownLoadClick();
    SetModalHandler(nullptr);
    return result;
  }

  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Lets the dialog work until it closes; its modal result, or -1 when it stayed open.
  static int WaitClosed(TfrmDownLoad* d) {
    // The result is read from the hidden dialog, which is possible because the form outlives its
    // closing.
    return PumpUntil([d] { return !d->isVisible(); }, kBound) ? d->result() : -1;
  }
  // Start, then the whole exchange until the dialog closes.
  static int StartAndWait(TfrmDownLoad* d) {
    Click(d->btnOk);
    return WaitClosed(d);
  }
  // Start, then until the transfer has ended and said so in its box.
  void StartAndWaitForTheEnd(TfrmDownLoad* d) {
    Click(d->btnOk);
    // Both conditions are needed: the box is recorded from within the transfer, so its presence
    // alone does not mean that the transfer has returned. Cancel would then still count as a
    // request to stop and would not close the dialog.
    EXPECT_TRUE(PumpUntil([this, d] { return TransferReported() && !d->TransferRunning(); }, kBound));
  }
  // Any box with this caption counts, whatever its text. A box left over from an earlier round
  // would end the wait at once, so tests with several rounds call ClearBoxes() first.
  bool TransferReported() const {
    for (const MessageBoxCall& b : Boxes())
      if (b.caption == "Information") return true;
    return false;
  }
  // The board took the 'R' and runs the program (a port opened at once after
  // the download could otherwise drop the byte from the line's queue).
  bool ProgramStarted() {
    return PumpUntil([this] { return board_->RunReceived() && board_->CurrentMode() == SimBoard::Mode::Firmware; },
                     kBound);
  }
  // A board of its own for the next case, on the same port.
  void FreshBoard() {
    // The new board is constructed before the assignment destroys the old one, so both exist for a
    // moment and the new one cannot count on the old path. COM7 has to be pointed at it
    // afterwards.
    board_ = std::make_unique<SimBoard>();
    ASSERT_TRUE(board_->IsOk());
    ports_->Set("COM7", board_->SlavePath());
  }

  // Runs `action` once, from inside the transfer's waits, as soon as the
  // board has taken `count` HEX lines.
  void OnceBoardHas(int count, std::function<void()> action) {
    // The timer fires because the transfer handles events while it waits for the board. What
    // `action` captures by reference has to live until then, so callers let it refer to locals of
    // the test body.
    auto* timer = new QTimer(main_);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [this, timer, count, action] {
      // The board may already have more than `count` lines at the moment of the check, so tests
      // compare with a bound or with the number they read inside the action.
      if (board_->HexLines().size() < count) return;
      // Stopped before the action runs, so that an action which handles events cannot start itself
      // again. deleteLater() keeps the timer, and with it this lambda, alive until the action has
      // returned.
      timer->stop();
      timer->deleteLater();
      action();
    });
    timer->start();
  }

  // Text and caption must both match exactly, in any box recorded since the last ClearBoxes(). The
  // negative checks use it too, to show that a transfer did not report a second outcome.
  bool BoxShown(const QString& text, const QString& caption) const {
    for (const MessageBoxCall& b : Boxes())
      if (b.text == text && b.caption == caption) return true;
    return false;
  }

  std::unique_ptr<SimBoard> board_;
  std::unique_ptr<ScopedPortMap> ports_;
  int chimes_ = 0;
};

// --- The good road ---------------------------------------------------------------------------------

TEST_F(DownloadTest, BuildWithDownloadSendsTheBuiltProgramAndStartsIt) {
  Mcu2620 = 1;
  BuildJob = 0;
  BatFile_ = dir_->path() + "Build/Build_V190617/BuildPath.Bat";
  TfrmProg* page = MainPage();
  page->CreateBlock(0, kMotorFwd);
  page->Blocks[0]->cno = kMotorFwd;
  page->Blocks[0]->val1 = 50;
  page->Blocks[0]->val2 = 50;
  // The page is saved under the name the build works from, and then marked unmodified so that no
  // question about unsaved changes comes between the click and the build.
  ASSERT_TRUE(page->SavePage(DatPath_ + "Robot.Qwf"));
  page->SetModified(false);

  int downloads = 0;
  QString status0;
  // One click on Build shows two forms in turn, the build dialog and then the download dialog.
  // That is why this test has its own handler: Download() would report the first form as a
  // failure.
  SetModalHandler([&](QWidget* form) -> int {
    if (auto* build = qobject_cast<TfrmBuild*>(form)) {
      QTest::mouseClick(build->btnOk, Qt::LeftButton);
      return build->result();
    }
    auto* d = qobject_cast<TfrmDownLoad*>(form);
    if (!d) return mrCancel;
    ++downloads;
    // State 1 on opening means that the port search has already found the board, so the dialog can
    // offer the reset straight away. Without an answering board it opens in state 0.
    EXPECT_EQ(d->DownloadState, 1);
    EXPECT_EQ(d->pnlPname->text(), "Robot.Hex");
    EXPECT_EQ(d->lblMsg1->text(), Msg(68));
    EXPECT_TRUE(d->Compact());
    const int result = StartAndWait(d);
    status0 = d->sBar->Text(0);
    return result;
  });
  main_->mmBuildClick();
  SetModalHandler(nullptr);

  ASSERT_EQ(downloads, 1);
  const QByteArray hex = ReadFileBytes(DatPath_ + "Robot.Hex");
  std::map<unsigned, unsigned char> image;
  QString error;
  ASSERT_TRUE(ParseIntelHex(hex, &image, &error)) << error.toStdString();
  // Every record went out framed as a line of its own, without the file's CR LF.
  EXPECT_EQ(board_->HexLines(), Records(hex));
  std::map<unsigned, unsigned char> received;
  // The line ends were not sent, so they are put back before parsing. Comparing the two memory
  // images checks the content independently of how the records were split.
  EXPECT_TRUE(ParseIntelHex(board_->HexLines().join("\r\n"), &received));
  EXPECT_EQ(received, image);
  EXPECT_EQ(board_->YAnswers(), 1);
  EXPECT_TRUE(PumpUntil([this] { return board_->RunReceived(); }, kBound));
  EXPECT_EQ(chimes_, 1);
  EXPECT_TRUE(BoxShown(Msg(73), "Information"));
  EXPECT_EQ(LoaderBanner, "HX9P Loader2620 Ver2.00");
  int highest = 0;
  // The expected status text is worked out from what the board received. An offset of 0xA5C
  // becomes "a5c", is padded to "0a5c" and raised to "0A5C", which gives " 0x0A5C"; the x stays
  // small because toUpper() is applied to the digits alone.
  for (const QByteArray& line : board_->HexLines()) highest = std::max(highest, HexLoadOffset(line));
  ASSERT_GT(highest, 0);
  EXPECT_EQ(status0, " 0x" + QString::number(highest, 16).rightJustified(4, '0').toUpper());
  // The next Download sends the same file again; the build is over.
  EXPECT_EQ(main_->dlgSaveFileName, DatPath_ + "Robot.Hex");
  EXPECT_EQ(frmBuild->HexReady, 0);
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_EQ(frmDownLoad->DownloadState, 0);
}

TEST_F(DownloadTest, RStartsTheProgramUnlessItRunsAtPowerOn) {
  BuiltHex(SimBoard::HexFile(3));
  EXPECT_EQ(Download(StartAndWait), 1);
  ASSERT_TRUE(ProgramStarted());

  // Without clearing, the 'R' of the first download would still be on record and the check below
  // would fail. No new BuiltHex is needed, because a successful download leaves its .Hex file as
  // the one to send next.
  board_->ClearRecords();
  frmBuild->ckPwrOnRun->setChecked(true);
  EXPECT_EQ(Download(StartAndWait), 1);
  // Five lines for HexFile(3): the extended address record, three data records and the end record.
  EXPECT_EQ(board_->HexLines().size(), 5);
  // Nothing signals that a byte was not sent, so the line gets 50 ms in which a late 'R' would
  // arrive. The board then still sits in its loader with the file taken.
  PumpFor(50);
  EXPECT_FALSE(board_->RunReceived());
  EXPECT_EQ(board_->CurrentMode(), SimBoard::Mode::LoaderDone);
}

TEST_F(DownloadTest, HighestLoadOffsetAndTheEndRecordStopsTheTransfer) {
  // The highest offset, 7FF0, comes before the lower 0010, so showing the last offset instead of
  // the highest would give the wrong text. The record at 0020 follows the end record and must not
  // reach the board.
  const QByteArray hex = ":020000040000FA\r\n:047FF000FFFFFFFF91\r\n:0400100001020304E2\r\n:00000001FF\r\n"
                         ":0400200001020304D2\r\n";
  BuiltHex(hex);
  QString status0;
  Download([&](TfrmDownLoad* d) {
    const int result = StartAndWait(d);
    status0 = d->sBar->Text(0);
    return result;
  });
  EXPECT_EQ(status0, " 0x7FF0");
  EXPECT_EQ(board_->HexLines(), Records(hex).mid(0, 4));
}

TEST_F(DownloadTest, AHexFileWithLfLineEndsIsSentRecordByRecord) {
  QByteArray hex = SimBoard::HexFile(4);
  // The board is expected to see the same six records as with CR LF, the last of them ended by the
  // end of the file alone.
  hex.replace("\r\n", "\n");
  hex.chop(1);  // and no line end after the last line
  BuiltHex(hex);
  EXPECT_EQ(Download(StartAndWait), 1);
  EXPECT_EQ(board_->HexLines(), Records(SimBoard::HexFile(4)));
}

// --- Failures --------------------------------------------------------------------------------------

TEST_F(DownloadTest, AWrongLoaderClosesTheDialogBeforeAnythingIsSent) {
  BuiltHex(SimBoard::HexFile(3));
  board_->SetLoaderBanner("NB Loader2520 Ver1.00");
  EXPECT_EQ(Download(StartAndWait), mrCancel);
  // The text of the box is the banner the board sent, so the user sees which loader answered. The
  // check comes before the transfer: no record goes out and no chime sounds.
  EXPECT_TRUE(BoxShown("NB Loader2520 Ver1.00", "Can't Download"));
  EXPECT_TRUE(board_->HexLines().isEmpty());
  EXPECT_EQ(board_->YAnswers(), 0);
  EXPECT_EQ(LoaderBanner, "NB Loader2520 Ver1.00");
  EXPECT_TRUE(DownloadError);
  EXPECT_EQ(chimes_, 0);
  // A cancelled download forgets its file.
  EXPECT_EQ(frmBuild->HexReady, 0);
  EXPECT_TRUE(main_->dlgOpenFileName.isEmpty());
  EXPECT_FALSE(ComSet.Opened);
}

TEST_F(DownloadTest, ALostAcknowledgeStopsAfterItsLine) {
  BuiltHex(SimBoard::HexFile(5));
  board_->LoseAcks(1);
  QString log, message;
  bool startEnabled = true;
  const unsigned started = TickCount();
  Download([&](TfrmDownLoad* d) {
    // Taken as an unsigned number, -1 would be a wait of many days. The 5000 ms limit below would
    // catch that, and Ack_Tout shows the 100 that was really used.
    d->edtAckTout->setText("-1");  // not a time-out: 100 ms
    StartAndWaitForTheEnd(d);
    log = d->memoRecv->toPlainText();
    message = d->lblMsg2->text();
    startEnabled = d->btnOk->isEnabled();
    EXPECT_EQ(d->DownloadState, 1);
    EXPECT_TRUE(d->isVisible());
    // The failed transfer leaves the dialog open in state 1 with Start disabled, so this test has
    // to close it itself.
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_LT(TickCount() - started, 5000u);
  EXPECT_EQ(ComSet.Ack_Tout, 100);
  EXPECT_EQ(board_->HexLines().size(), 1);
  // The first record is echoed and the missing acknowledge follows directly. With one lost
  // acknowledge the board has exactly one line: nothing is sent again and nothing is sent ahead.
  EXPECT_TRUE(log.contains(":020000040000FA\nAck Tout!"));
  EXPECT_TRUE(BoxShown(Msg(75), "Information"));
  EXPECT_FALSE(BoxShown(Msg(73), "Information"));
  EXPECT_EQ(message, Msg(71));
  EXPECT_FALSE(startEnabled);
  EXPECT_FALSE(board_->RunReceived());
}

TEST_F(DownloadTest, LoaderErrorRepliesStopTheTransferAfterTheirLine) {
  // Full stops inside an error line are no acknowledges. The last one: the
  // loader has restarted.
  const char* replies[] = {"checksum error", "Address out of range", "Checksum error.",
                           "Address error. out of range.", "HX9P Loader2620"};
  for (const char* reply : replies) {
    FreshBoard();
    board_->SetHexReply(2, reply);
    BuiltHex(SimBoard::HexFile(6));
    ClearBoxes();
    // Set again in every round, since closing the dialog takes the time-out from its edit field
    // into ComSet.
    ComSet.Ack_Tout = 300;
    QString log;
    Download([&](TfrmDownLoad* d) {
      StartAndWaitForTheEnd(d);
      log = d->memoRecv->toPlainText();
      Click(d->btnCancel);
      return d->result();
    });
    EXPECT_EQ(board_->HexLines().size(), 3) << reply;
    EXPECT_TRUE(log.contains(reply)) << reply;
    EXPECT_TRUE(BoxShown(Msg(75), "Information")) << reply;
    EXPECT_FALSE(board_->RunReceived()) << reply;
  }
}

TEST_F(DownloadTest, ALoaderThatWordsItsErrorsAsSentencesFailsTheDownload) {
  board_->SetSentenceErrors(true);
  // The refusal comes from the board's own address check here, not from a prepared reply as in the
  // test above. The full stops in its sentences must not pass for acknowledges.
  board_->SetProgramTop(0x20);  // the third data record reaches beyond it
  BuiltHex(SimBoard::HexFile(6));
  ComSet.Ack_Tout = 300;
  QString log;
  int state = -1;
  Download([&](TfrmDownLoad* d) {
    StartAndWaitForTheEnd(d);
    log = d->memoRecv->toPlainText();
    state = d->DownloadState;
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_EQ(board_->HexLines().size(), 4);  // the extended address and three data records
  // The log holds the echoed record, the loader's answer and the missing acknowledge in that order.
  const QString refused = QString::fromLatin1(Records(SimBoard::HexFile(6))[3]);
  EXPECT_TRUE(log.contains(refused + "\n<CRLF>\nAddress error. out of range.\nAck Tout!")) << log.toStdString();
  EXPECT_TRUE(BoxShown(Msg(75), "Information"));
  EXPECT_FALSE(BoxShown(Msg(73), "Information"));
  EXPECT_EQ(state, 1);
  // A stray 'R' would arrive after the last line end, so it gets time to do so before the raw
  // bytes are checked.
  PumpFor(50);
  EXPECT_TRUE(board_->Bytes().endsWith("\r\n"));  // no 'R' after the last record
}

TEST_F(DownloadTest, CancelStopsTheTransferAfterTheCurrentLine) {
  BuiltHex(SimBoard::HexFile(40));
  // With 5 ms for each reply, the 1 ms timer finds the board at or shortly after its fifth line,
  // long before the 42 lines of this file are through.
  board_->SetReplyDelay(5);
  int lines = 0;
  Download([&](TfrmDownLoad* d) {
    OnceBoardHas(5, [&, d] {
      Click(d->btnCancel);
      // Taken right after the click. One more line may already be under way, for example 5 at the
      // click and 6 at the end, and that is the most the check below allows.
      lines = static_cast<int>(board_->HexLines().size());
      EXPECT_TRUE(d->isVisible());  // Cancel while sending does not close
    });
    StartAndWaitForTheEnd(d);
    EXPECT_EQ(d->DownloadState, 1);
    // The same button now closes the dialog, because no transfer is running. Stopping by hand is
    // reported with Msg(74), which is kept apart from the failure text Msg(75).
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_GE(lines, 5);
  EXPECT_LE(board_->HexLines().size(), lines + 1);
  EXPECT_TRUE(BoxShown(Msg(74), "Information"));
  EXPECT_FALSE(BoxShown(Msg(75), "Information"));
  EXPECT_FALSE(board_->RunReceived());
  EXPECT_TRUE(main_->dlgOpenFileName.isEmpty());
}

TEST_F(DownloadTest, APulledCableEndsTheTransferAndTheLink) {
  BuiltHex(SimBoard::HexFile(40));
  board_->SetReplyDelay(5);
  QString log;
  Download([&](TfrmDownLoad* d) {
    OnceBoardHas(4, [this] { board_->PullCable(); });
    StartAndWaitForTheEnd(d);
    log = d->memoRecv->toPlainText();
    Click(d->btnCancel);
    return d->result();
  });
  // The cable goes at about the fourth of 42 lines. The limit of 8 leaves room for lines that were
  // taken between the timer's check and the pull.
  EXPECT_LT(board_->HexLines().size(), 8);
  EXPECT_TRUE(BoxShown(Msg(75), "Information"));
  EXPECT_TRUE(BoxShown("COM7 Disconnected! Please Retry COM Setup", "Confirm"));
  EXPECT_EQ(main_->sBar->Text(0), "COM:OFF");
  // Either entry is right: it depends on whether the port reports its error first or the wait for
  // the acknowledge runs out first.
  EXPECT_TRUE(log.contains("ErrorMask") || log.contains("Ack Tout!")) << log.toStdString();
  EXPECT_FALSE(ComSet.Opened);
}

TEST_F(DownloadTest, DamagedOrMissingFilesAreNeverSent) {
  struct Case {
    const char* name;
    QByteArray bytes;  // empty name: no file at all
    // This flag, not the empty bytes, tells a missing file from an empty one. The file is written
    // in both cases and then removed again when `exists` is false.
    bool exists;
  };
  const Case cases[] = {
      {"cut off", ":020000040000FA\r\n:10000000000102030405060708090A0B0C0D0E0F78\r\n", true},
      {"bad checksum", ":10000000000102030405060708090A0B0C0D0E0F00\r\n:00000001FF\r\n", true},
      {"not HEX", "MZ\x90\x00 this is a program file\r\n", true},
      {"empty", "", true},
      {"missing", "", false},
  };
  for (const Case& c : cases) {
    // A new board and an empty box list for each case, so that neither lines nor messages of the
    // previous file can satisfy the checks.
    FreshBoard();
    ClearBoxes();
    const QString path = BuiltHex(c.bytes, QString::fromLatin1(c.name).remove(' '));
    if (!c.exists) QFile::remove(path);
    QString panel1;
    Download([&](TfrmDownLoad* d) {
      StartAndWaitForTheEnd(d);
      panel1 = d->sBar->Text(1);
      Click(d->btnCancel);
      return d->result();
    });
    EXPECT_TRUE(board_->HexLines().isEmpty()) << c.name;
    EXPECT_TRUE(BoxShown(Msg(75), "Information")) << c.name;
    if (c.exists) {
      // The status bar names the file as well as the error. This is not asked of the missing file,
      // where there are no lines to find an error in.
      EXPECT_TRUE(panel1.startsWith("HEX error") && panel1.endsWith(path)) << c.name << " " << panel1.toStdString();
    }
  }
}

TEST_F(DownloadTest, NoLoaderAnswerAfterResetAsksAndNoEndsTheDialog) {
  BuiltHex(SimBoard::HexFile(2));
  Download([&](TfrmDownLoad* d) {
    // Set once the dialog is shown, because the port search before it needs a prompt answer. 1500
    // ms is longer than the one second the loader has after the reset, so its request comes after
    // the question has been raised.
    board_->SetReplyDelay(1500);  // the loader comes too late
    return StartAndWait(d);
  });
  EXPECT_TRUE(BoxShown(Msg(76), "Can't Download"));
  EXPECT_TRUE(board_->HexLines().isEmpty());
  EXPECT_TRUE(main_->dlgOpenFileName.isEmpty());
}

TEST_F(DownloadTest, WithoutABoardTheResetButtonStillStartsTheLoader) {
  BuiltHex(SimBoard::HexFile(2));
  // The board stays silent during the port search, so the dialog opens in state 0 and names no
  // loader. Because the port is kept open, the loader is heard when the board's own reset button
  // is pressed, and the download runs without a click on Start.
  board_->SetAnswerVer(false);
  Download([&](TfrmDownLoad* d) {
    EXPECT_EQ(d->DownloadState, 0);
    EXPECT_EQ(d->lblMsg1->text(), Msg(66));
    EXPECT_EQ(d->lblMsg2->text(), Msg(67));
    EXPECT_TRUE(ComSet.Opened);  // the port is kept open
    board_->PressReset();
    return WaitClosed(d);
  });
  EXPECT_EQ(board_->HexLines(), Records(SimBoard::HexFile(2)));
  EXPECT_EQ(chimes_, 1);
  EXPECT_TRUE(BoxShown(Msg(73), "Information"));
}

TEST_F(DownloadTest, StartWithoutABoardAsksAndNoEndsTheDialog) {
  BuiltHex(SimBoard::HexFile(2));
  board_->SetAnswerVer(false);
  // Start resets the board, but no loader answers in time. The question then leads to mrCancel,
  // and no record has been sent.
  EXPECT_EQ(Download(StartAndWait), mrCancel);
  EXPECT_TRUE(BoxShown(Msg(76), "Can't Download"));
  EXPECT_TRUE(board_->HexLines().isEmpty());
}

TEST_F(DownloadTest, ALostLinkWhileWaitingForTheLoaderClosesTheDialog) {
  BuiltHex(SimBoard::HexFile(2));
  int result = -1;
  Download([&](TfrmDownLoad* d) {
    // The delay keeps the loader quiet for 400 ms, so the cable is pulled while the dialog waits
    // for it and before any transfer. The dialog then closes by itself, unlike after a cable
    // pulled during the transfer, where Cancel is needed.
    board_->SetReplyDelay(400);
    Click(d->btnOk);
    board_->PullCable();
    result = WaitClosed(d);
    return result;
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(BoxShown("COM7 Disconnected! Please Retry COM Setup", "Confirm"));
  EXPECT_EQ(frmDownLoad->DownloadState, 0);
}

// --- The terminal view -----------------------------------------------------------------------------

TEST_F(DownloadTest, TerminalViewWaitsForStartAndStaysOpenAfterSuccess) {
  BuiltHex(SimBoard::HexFile(3));
  Download([&](TfrmDownLoad* d) {
    // A double click on the status bar switches between the compact and the terminal view. The
    // auto start box can be changed in the terminal view alone, so this has to come before it is
    // unchecked.
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    EXPECT_FALSE(d->Compact());
    EXPECT_EQ(d->height(), 400);
    EXPECT_TRUE(d->memoRecv->isVisible());
    EXPECT_TRUE(d->ckAutoStart->isEnabled());
    d->ckAutoStart->setChecked(false);

    Click(d->btnOk);  // resets the board
    EXPECT_TRUE(PumpUntil([d] { return d->DownloadState == 2; }, kBound));
    EXPECT_EQ(d->lblMsg2->text(), Msg(69));
    EXPECT_TRUE(board_->HexLines().isEmpty());  // waits for Start
    // The whole transfer runs inside this click, with events handled in its waits. State 3 can
    // therefore be checked on the next line without waiting.
    Click(d->btnOk);
    EXPECT_EQ(d->DownloadState, 3);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->btnCancel->text(), Msg(64));
    EXPECT_EQ(d->lblMsg2->text(), Msg(70));
    EXPECT_TRUE(d->memoRecv->toPlainText().contains(":00000001FF"));  // echoed

    // Going back to the compact view ticks the auto start box again and disables it, so the choice
    // made in the terminal view does not stay in force where it cannot be seen.
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    EXPECT_TRUE(d->Compact());
    EXPECT_FALSE(d->ckAutoStart->isEnabled());
    EXPECT_TRUE(d->ckAutoStart->isChecked());
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_EQ(board_->HexLines().size(), 5);
  EXPECT_TRUE(PumpUntil([this] { return board_->RunReceived(); }, kBound));
}

TEST_F(DownloadTest, WithoutAutoStartTheReadyLoaderWaitsForStartAsLongAsItTakes) {
  BuiltHex(SimBoard::HexFile(3));
  int stateAfterTheResetTime = -1;
  bool startEnabled = false;
  Download([&](TfrmDownLoad* d) {
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    d->ckAutoStart->setChecked(false);
    Click(d->btnOk);  // "Reset"; the loader has one second to ask for the file
    EXPECT_TRUE(PumpUntil([d] { return d->DownloadState == 2; }, kBound));
    // If the one-second limit still ran once the loader had answered, it would end within these
    // 1500 ms and raise the Msg(76) question. State 2 and an enabled Start show that it was
    // stopped.
    PumpFor(1500);  // the user takes longer than that second to press Start
    stateAfterTheResetTime = d->DownloadState;
    startEnabled = d->btnOk->isEnabled();
    Click(d->btnOk);
    EXPECT_TRUE(PumpUntil([d] { return d->DownloadState == 3; }, kBound));
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_FALSE(BoxShown(Msg(76), "Can't Download"));
  EXPECT_EQ(stateAfterTheResetTime, 2);
  EXPECT_TRUE(startEnabled);
  EXPECT_EQ(board_->HexLines(), Records(SimBoard::HexFile(3)));
  EXPECT_TRUE(BoxShown(Msg(73), "Information"));
  EXPECT_TRUE(ProgramStarted());
}

// The moments at which a timer's time ran out.
class TimerEvents : public QObject {
 public:
  explicit TimerEvents(QObject* timer) : timer_(timer) { timer_->installEventFilter(this); }
  ~TimerEvents() override { timer_->removeEventFilter(this); }
  std::vector<std::chrono::steady_clock::time_point> at;

 protected:
  // The filter sees the event before the timer does, so the recorded moment is not delayed by what
  // the timeout sets off. Returning false passes the event on; with true the auto start would not
  // happen.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == timer_ && event->type() == QEvent::Timer) at.push_back(std::chrono::steady_clock::now());
    return false;
  }

 private:
  // Not owned. The timer belongs to the dialog and has to outlive this object, whose destructor
  // still uses it.
  QObject* timer_;
};

TEST_F(DownloadTest, TheAutoStartPauseIsNeverShorterThanHalfASecond) {
  BuiltHex(SimBoard::HexFile(1));
  TimerEvents ends(frmDownLoad->tmAutoStart);
  std::vector<std::chrono::steady_clock::time_point> ready;
  // This takes the place of the fixture's counter, so chimes_ stays 0 in this test. The chime
  // marks the moment the loader is ready, which is where the pause begins.
  SetChimeHandler([&] { ready.push_back(std::chrono::steady_clock::now()); });
  // A coarse timer ends early in about half of the runs: several runs catch it.
  constexpr int kRuns = 6;
  for (int run = 0; run < kRuns; ++run) {
    ready.clear();
    ends.at.clear();
    ASSERT_EQ(Download(StartAndWait), 1) << run;
    ASSERT_EQ(ready.size(), 1u) << run;
    ASSERT_EQ(ends.at.size(), 1u) << run;
    // A steady clock is not moved by changes of the system time. Microseconds show even a small
    // shortfall: a pause of 499.9 ms counts as 499900 and fails.
    const auto pause = std::chrono::duration_cast<std::chrono::microseconds>(ends.at[0] - ready[0]);
    EXPECT_GE(pause.count(), 500000) << "run " << run;
    ASSERT_TRUE(ProgramStarted());
    board_->ClearRecords();
  }
}

TEST_F(DownloadTest, TerminalSendsLinesAndKeepsOneHistoryEntryEach) {
  BuiltHex(SimBoard::HexFile(1));
  Download([&](TfrmDownLoad* d) {
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    // The port search has already sent "Ver", so later counts are compared with this start value
    // and not with zero.
    const qsizetype probes = board_->Lines().count("Ver");  // the port search asked once
    d->cmbSend->setEditText("Ver");
    QTest::keyClick(d->cmbSend->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d->cmbSend->count(), 1);
    PumpFor(50);
    EXPECT_EQ(board_->Lines().count("Ver"), probes);  // Enter sends nothing
    // Two clicks send the same text twice, giving probes + 2, while the history keeps the single
    // entry that Enter made.
    Click(d->btnSend);
    Click(d->btnSend);
    EXPECT_TRUE(PumpUntil([&] { return board_->Lines().count("Ver") == probes + 2; }, kBound));
    EXPECT_EQ(d->cmbSend->count(), 1);
    EXPECT_TRUE(PumpUntil([d] { return d->memoRecv->toPlainText().contains("HX9P Monitor Ver1.20"); }, kBound));

    QTest::mouseDClick(d->lblSendText, Qt::LeftButton);
    EXPECT_EQ(d->lblSendText->text(), "Binary");
    EXPECT_EQ(d->DisplayMode, 1);
    QTest::mouseDClick(d->lblSendText, Qt::LeftButton);
    EXPECT_EQ(d->lblSendText->text(), "Text");
    EXPECT_EQ(d->DisplayMode, 0);

    Click(d->btnClear);
    EXPECT_TRUE(d->memoRecv->toPlainText().isEmpty());
    d->edtAckTout->clear();
    Click(d->btnCancel);
    return d->result();
  });
  EXPECT_EQ(ComSet.Ack_Tout, 100);  // the emptied time-out, taken on closing
}

TEST_F(DownloadTest, TerminalSpeaksTheChosenLanguageAndShowsItsTimeOutsWhole) {
  // Each entry pairs a menu action with the Send text expected after it. English comes last, so
  // the language is switched back as well.
  const struct {
    QAction* language;
    QString send;
  } cases[] = {{main_->mmJpn, QString::fromUtf8("送信")}, {main_->mmEng, QStringLiteral("Send")}};
  for (const auto& c : cases) {
    c.language->trigger();
    BuiltHex(SimBoard::HexFile(1));
    Download([&](TfrmDownLoad* d) {
      QTest::mouseDClick(d->sBar, Qt::LeftButton);
      EXPECT_EQ(d->btnSend->text(), c.send);
      // Each time-out label shows its whole text and stands clear of its
      // neighbours; the row ends inside the window.
      const QWidget* row[] = {d->ckDispHex, d->lblSendTout, d->edtSendTout, d->lblAckTout, d->edtAckTout};
      for (QLabel* label : {d->lblSendTout, d->lblAckTout})
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
      // right() is the last pixel inside a widget, so one is added to reach the first free one. A
      // widget at x = 10 with width 50 ends at 59, and its neighbour must start at 64 or later to
      // leave the 4 pixels.
      for (int i = 0; i + 1 < 5; ++i)
        EXPECT_GE(row[i + 1]->x() - (row[i]->geometry().right() + 1), 4) << i;
      EXPECT_LE(d->edtAckTout->geometry().right(), d->pnlRecv->width());
      Click(d->btnCancel);
      return d->result();
    });
  }
}

// --- The main window's command ---------------------------------------------------------------------

TEST_F(DownloadTest, TheFileIsAskedForUntilADownloadWasNotCancelled) {
  const QString path = DatPath_ + "Other.Hex";
  ASSERT_TRUE(WriteFileBytes(path, SimBoard::HexFile(2)));
  std::vector<FileDialogCall> asked;
  QString answer;
  SetFileDialogHandler([&](const FileDialogCall& call) {
    asked.push_back(call);
    return answer;
  });

  // `answer` is still empty here, which is what a cancelled file dialog returns.
  EXPECT_EQ(Download(StartAndWait), kNotShown);  // cancelled file dialog: nothing happens
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].folder, DatPath_);
  EXPECT_TRUE(asked[0].filter.contains("*.Hex"));
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_TRUE(board_->Lines().isEmpty());  // no port was searched

  answer = path;
  EXPECT_EQ(Download(StartAndWait), 1);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(board_->HexLines().size(), 4);
  EXPECT_EQ(main_->dlgSaveFileName, path);
  ASSERT_TRUE(ProgramStarted());

  board_->ClearRecords();
  EXPECT_EQ(Download(StartAndWait), 1);  // the same file, not asked
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(board_->HexLines().size(), 4);
  ASSERT_TRUE(ProgramStarted());

  // Closing without a transfer counts as a cancel and forgets the file. `answer` still holds the
  // path, so the next download asks a third time and then succeeds.
  EXPECT_EQ(Download([](TfrmDownLoad* d) {
              Click(d->btnCancel);
              return d->result();
            }),
            mrCancel);
  EXPECT_EQ(Download(StartAndWait), 1);  // asked again after the cancel
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(DownloadTest, DownloadDuringAPortSearchOnlyStopsTheSearch) {
  // The flag is set by hand in place of a running search. The click clears it and returns without
  // a dialog or a box.
  PortScanRunning = true;
  EXPECT_EQ(Download(StartAndWait), kNotShown);
  EXPECT_FALSE(PortScanRunning);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DownloadTest, RetryQuestionsWhenNoPortOpens) {
  BuiltHex(SimBoard::HexFile(2));
  // An empty path takes the port away, so the search cannot open COM7 in any of the cases.
  ports_->Set("COM7", QString());  // no port at all
  struct Case {
    std::vector<int> answers;
    int questions;
    bool shown;
  };
  // No to the first question ends the command. Yes leads to the second one, where No ends it too
  // and Yes shows the dialog without a port, in state 0.
  const Case cases[] = {{{IDNO}, 1, false}, {{IDYES, IDNO}, 2, false}, {{IDYES, IDYES}, 2, true}};
  for (const Case& c : cases) {
    ClearBoxes();
    for (int answer : c.answers) QueueAnswer(answer);
    int state = -1;
    const int result = Download([&](TfrmDownLoad* d) {
      state = d->DownloadState;
      Click(d->btnCancel);
      return d->result();
    });
    EXPECT_EQ(result != kNotShown, c.shown);
    // At least this many boxes, checked with ASSERT because the lines below index into the list.
    ASSERT_GE(Boxes().size(), static_cast<size_t>(c.questions));
    // Each box tells what happened and ends with the question its Yes and No answer.
    EXPECT_EQ(Boxes()[0].text, Msg(66) + "\r\n" + Msg(67) + "\r\n" + Msg(157));
    EXPECT_EQ(Boxes()[0].caption, "Comport Search");
    if (c.questions > 1) {
      EXPECT_EQ(Boxes()[1].text, Msg(76));
    }
    if (c.shown) {
      EXPECT_EQ(state, 0);
    }
    EXPECT_FALSE(ComSet.Opened);
    // The round just finished ended without a download, so the file has to be set up again for the
    // next one.
    BuiltHex(SimBoard::HexFile(2));
  }
}

TEST_F(DownloadTest, AnotherFileChosenInTheDialogIsTheOneSent) {
  BuiltHex(SimBoard::HexFile(5));
  const QString other = dir_->path() + "Elsewhere/Small.Hex";
  ASSERT_TRUE(WriteFileBytes(other, SimBoard::HexFile(1)));
  SetFileDialogHandler([&](const FileDialogCall& call) {
    EXPECT_TRUE(call.filter.contains("*.Hex"));
    return other;
  });
  QString name;
  EXPECT_EQ(Download([&](TfrmDownLoad* d) {
              // The choice replaces the built file of seven lines with one of three, so the line
              // comparison below shows which of them was sent. The user path follows to the folder
              // of the chosen file.
              Click(d->btnOpen);
              name = d->pnlPname->text();
              return StartAndWait(d);
            }),
            1);
  EXPECT_EQ(name, "Small.Hex");
  EXPECT_EQ(main_->pnlUserPath->text(), dir_->path() + "Elsewhere/");
  EXPECT_EQ(board_->HexLines(), Records(SimBoard::HexFile(1)));
  EXPECT_EQ(main_->dlgSaveFileName, other);  // and the next Download sends it again
}

TEST_F(DownloadTest, ThePortPanelOpensTheSerialSettingsAndKeepsThePortOpen) {
  BuiltHex(SimBoard::HexFile(1));
  int comDialogs = 0;
  QString portPanel;
  // The settings dialog opens from inside the download dialog, so this handler is entered a second
  // time while the first call is still running. Download() accepts just one kind of form and
  // cannot be used here.
  SetModalHandler([&](QWidget* form) -> int {
    if (auto* com = qobject_cast<TfrmCom*>(form)) {
      ++comDialogs;
      EXPECT_EQ(ComDialogOpen, 1);
      EXPECT_FALSE(ComSet.Opened);  // closed before the settings are shown
      QTest::mouseClick(com->btnOk, Qt::LeftButton);
      return com->result();
    }
    auto* d = qobject_cast<TfrmDownLoad*>(form);
    if (!d) return mrCancel;
    QTest::mouseDClick(d->sBar, Qt::LeftButton);
    QTest::mouseDClick(d->pnlPort, Qt::LeftButton);
    portPanel = d->pnlPort->text();
    // The port was closed for the settings, which have to be able to use it, and is open again
    // once they are accepted.
    EXPECT_TRUE(ComSet.Opened);
    Click(d->btnCancel);
    return d->result();
  });
  main_->mmDownLoadClick();
  SetModalHandler(nullptr);
  EXPECT_EQ(comDialogs, 1);
  EXPECT_EQ(ComDialogOpen, 0);
  EXPECT_EQ(portPanel, "COM7:" + QString::number(ComSet.BaudRate) + "bps");
  EXPECT_TRUE(ReadFileBytes(ProgramIniPath()).contains("COM7"));  // the settings were written
}

}  // namespace
