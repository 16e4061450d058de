// The serial settings dialog from the main window's COM command, and the
// link's reports in the main window (status panel 0, received-line log).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "editor/V_Main.h"
#include "link/LinkLog.h"
#include "link/V_Com.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "tests/support/LinkFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TtyProbe.h"

namespace {

// Fixture for the dialog tests: the real main window runs against a simulated board that answers
// behind the port name COM7. Port names outside the map, such as COM55, fail to open. A test
// passes RunComCommand a function that plays the user, then checks ComSet, the ini file, status
// panel 0 and the recorded message boxes.
class ComDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The link globals are reset before the base setup and once more at the very end, so neither
    // this test nor the next one starts with a port name, flag or open state left behind.
    ResetLinkGlobals();
    MainWindowTest::SetUp();
    LangNo = 1;
    board_ = std::make_unique<SimBoard>();
    // COM7 becomes an alias for the board's pseudo terminal. The map depends on the board's path,
    // so the board is created first and destroyed last.
    ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
    ComSet.PortName = "COM7";
  }
  void TearDown() override {
    ClosePort();
    // The receive thread object goes away through the event loop, some time after ClosePort
    // returns. Events are pumped for up to 2000 ms so that it is gone before the port map and the
    // board are destroyed.
    PumpUntil([] { return RecvThread.isNull(); }, 2000);
    ports_.reset();
    board_.reset();
    MainWindowTest::TearDown();
    ResetLinkGlobals();
  }

  // Runs the COM command; `answer` acts on the shown dialog and returns the
  // modal result.
  void RunComCommand(const std::function<int(TfrmCom*)>& answer) {
    SetModalHandler([&](QWidget* form) {
      auto* dialog = qobject_cast<TfrmCom*>(form);
      EXPECT_NE(dialog, nullptr);
      EXPECT_EQ(ComDialogOpen, 1);
      return dialog ? answer(dialog) : 0;
    });
    main_->mmComClick();
    // The handler holds references to this call's locals, so it must not outlive the function.
    SetModalHandler(nullptr);
  }
  // Gives the dialog's result right after the click; 0 means that the button did not end the
  // dialog.
  static int Click(TfrmCom* dialog, QToolButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    return dialog->result();
  }
  // Switches the dialog to expert mode, which unlocks the baud rate, timeout and delimiter fields.
  // The point must hit the dialog itself, so a layout change that puts a control there breaks the
  // tests using it.
  static void ExpertMode(TfrmCom* dialog) {
    // The free strip between the port group and the send group.
    QTest::mouseDClick(dialog, Qt::LeftButton, {}, QPoint(120, 110));
  }
  QString Panel0() const { return main_->sBar->Text(0); }

  std::unique_ptr<SimBoard> board_;
  std::unique_ptr<ScopedPortMap> ports_;
};

// OK opens the port while the dialog is still up, and the command closes it again after the dialog
// has ended. The line settings are locked at first because expert mode is off.
TEST_F(ComDialogTest, OkWithAFreePortOpensItAndTheCommandClosesItASecondLater) {
  bool openInside = false;
  // Taken before the command starts, so the check below is a lower bound for the whole command,
  // the wait of one second included.
  const unsigned start = TickCount();
  RunComCommand([&](TfrmCom* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "COMPORT SETUP");
    EXPECT_EQ(dialog->pnlCom->title(), "Download");
    EXPECT_EQ(dialog->cmbPort->currentText(), "COM7");
    EXPECT_FALSE(dialog->cmbBps->isEnabled());
    EXPECT_TRUE(dialog->cmbPort->isEnabled());
    EXPECT_FALSE(dialog->pnlPrgBar->isVisible());
    const int result = Click(dialog, dialog->btnOk);
    // Has to be sampled here: by the time the command returns, the port is closed again.
    openInside = ComSet.Opened && ComSet.ThreadRunning;
    return result;
  });
  EXPECT_TRUE(openInside);
  EXPECT_GE(TickCount() - start, 1000u);
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_EQ(ComDialogOpen, 0);
  EXPECT_EQ(frmCom, nullptr);  // deleted after use
  EXPECT_TRUE(ReadFileBytes(ProgramIniPath()).contains("PortName=COM7"));
  EXPECT_EQ(Panel0(), "COM7:OK");  // the settings writer's report
}

TEST_F(ComDialogTest, CaptionsFollowTheLanguage) {
  // Set after the main window exists but before the command runs, so the dialog must pick its
  // captions from the language in force when it is used.
  LangNo = 0;
  RunComCommand([&](TfrmCom* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("通信設定"));
    EXPECT_EQ(dialog->btnOk->text(), QString::fromUtf8("設定"));
    EXPECT_EQ(dialog->lblRecvTout->text(), QString::fromUtf8("ﾀｲﾑｱｳﾄ"));
    return Click(dialog, dialog->btnCancel);
  });
  EXPECT_FALSE(ComSet.Opened);
}

// COM55 is not in the port map, so opening it fails. The dialog then stays up, puts the stored
// name COM7 back in the field and leaves both ComSet and the ini file alone.
TEST_F(ComDialogTest, OkWithAMissingPortKeepsTheDialogAndTheOldSettings) {
  // Starts at -1 so that the 0 expected below proves that the click was made and left the dialog
  // running.
  int firstResult = -1;
  RunComCommand([&](TfrmCom* dialog) {
    dialog->cmbPort->setEditText("COM55");
    firstResult = Click(dialog, dialog->btnOk);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->cmbPort->currentText(), "COM7");
    return Click(dialog, dialog->btnCancel);
  });
  EXPECT_EQ(firstResult, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Can't connect to COM55. Please select another port.");
  EXPECT_EQ(ComSet.PortName, "COM7");
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ReadFileBytes(ProgramIniPath()).contains("PortName="));  // nothing written
}

TEST_F(ComDialogTest, CancelDuringAScanStopsItAndASecondCancelCloses) {
  int resultAfterFirstCancel = -1;
  RunComCommand([&](TfrmCom* dialog) {
    // The click on btnPort returns only when the scan is over, so the cancel click is queued
    // beforehand. It fires when the scan lets events run, and at that moment Cancel ends the scan
    // instead of the dialog.
    QTimer::singleShot(0, dialog, [dialog] { QTest::mouseClick(dialog->btnCancel, Qt::LeftButton); });
    QTest::mouseClick(dialog->btnPort, Qt::LeftButton);
    resultAfterFirstCancel = dialog->result();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->cmbPort->count(), 0);  // stopped before COM7
    EXPECT_EQ(dialog->cmbPort->currentText(), "COM7");
    EXPECT_FALSE(PortScanRunning);
    // Message boxes have to be enabled again after a cancelled scan, or later open failures would
    // go unreported.
    EXPECT_TRUE(PortMsgOn);
    return Click(dialog, dialog->btnCancel);
  });
  EXPECT_EQ(resultAfterFirstCancel, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ComDialogTest, ScanListsExactlyThePortsThatOpen) {
  SimBoard second;
  // The old map is destroyed before the new one is built. With the assignment alone the new map
  // would be set up first and the old one torn down after it, which could undo the new mapping.
  ports_.reset();
  ports_ = std::make_unique<ScopedPortMap>(
      QMap<QString, QString>{{"COM3", board_->SlavePath()}, {"COM5", second.SlavePath()}});
  RunComCommand([&](TfrmCom* dialog) {
    QTest::mouseClick(dialog->btnPort, Qt::LeftButton);
    QStringList items;
    for (int i = 0; i < dialog->cmbPort->count(); ++i) items << dialog->cmbPort->itemText(i);
    // Each port with the device its name opens.
    EXPECT_EQ(items, (QStringList{"COM3  " + board_->SlavePath(), "COM5  " + second.SlavePath()}));
    // A scan fills the list but leaves the entered name alone, even though COM7 is not among the
    // ports found.
    EXPECT_EQ(dialog->cmbPort->currentText(), "COM7");
    EXPECT_FALSE(dialog->pnlPrgBar->isVisible());
    return Click(dialog, dialog->btnCancel);
  });
  EXPECT_EQ(ComSet.PortName, "COM7");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(board_->Bytes().isEmpty());  // the plain scan sends nothing
  EXPECT_TRUE(second.Bytes().isEmpty());
}

// List entries carry the name, two spaces and the device path, but only the name may reach the
// edit field, ComSet and the ini file. COM3 and COM7 both lead to the same board here.
TEST_F(ComDialogTest, AListedPortIsStoredByItsName) {
  ports_->Set("COM3", board_->SlavePath());
  ComSet.PortName = "COM1";
  RunComCommand([&](TfrmCom* dialog) {
    const int item = dialog->cmbPort->findText("COM3  " + board_->SlavePath());
    EXPECT_EQ(item, 2);  // the design list COM1..COM8, each with its device
    // Chosen with the keyboard from the open list, it shows the name alone.
    dialog->cmbPort->setFocus();
    dialog->cmbPort->showPopup();
    QAbstractItemView* list = dialog->cmbPort->view();
    // The entry is chosen in the popup view and confirmed with Return, so the combo box goes
    // through its own selection handling as it does for a user.
    list->setCurrentIndex(list->model()->index(item, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog->cmbPort->currentText(), "COM3");
    return Click(dialog, dialog->btnOk);
  });
  EXPECT_EQ(ComSet.PortName, "COM3");
  // The line end is part of the expected text: without it, a stored value of COM3 followed by the
  // device path would pass as well.
  EXPECT_TRUE(ReadFileBytes(ProgramIniPath()).contains("PortName=COM3\r\n"));
}

// With true, ScanPorts looks for a port where the board answers instead of listing what opens.
// Starting from COM2, it ends with COM7 as the stored name and the only entry, and with the port
// closed again. The dialog is built directly, without the COM command.
TEST_F(ComDialogTest, AVerifyingScanStopsAtTheBoard) {
  TfrmCom dialog(main_);
  dialog.show();
  ComSet.PortName = "COM2";
  EXPECT_TRUE(dialog.ScanPorts(true));
  EXPECT_EQ(ComSet.PortName, "COM7");
  EXPECT_EQ(dialog.cmbPort->count(), 1);
  EXPECT_EQ(Panel0(), "COM7:OK");
  EXPECT_FALSE(ComSet.Opened);
}

// AutoConnect probes the current port name first, so setting ComSet.PortName decides which text
// the panel has to show.
TEST_F(ComDialogTest, StatusPanelNamesTheDeviceAndShowsALongPortName) {
  // A COM name: its device in the panel's tooltip.
  ComSet.PortName = "COM7";
  ASSERT_TRUE(AutoConnect());
  EXPECT_EQ(Panel0(), "COM7:OK");
  EXPECT_TRUE(main_->sBar->Panel(0)->toolTip().contains(board_->SlavePath()));

  // A device path as the port name: shown whole, or shortened from the left
  // with the whole text in the tooltip.
  QTemporaryDir links;
  const QString longPath = links.path() + "/usb-serial-adapter-of-the-classroom-robot-board";
  // The link gives the same board a second, much longer name, so both passes of the loop connect
  // to one device and differ only in the length of the text.
  ASSERT_TRUE(QFile::link(board_->SlavePath(), longPath));
  for (const QString& path : {board_->SlavePath(), longPath}) {
    ComSet.PortName = path;
    ASSERT_TRUE(AutoConnect()) << path.toStdString();
    const QString whole = path + ":OK";
    EXPECT_EQ(Panel0(), whole);
    const QLabel* panel = main_->sBar->Panel(0);
    const int room = panel->contentsRect().width();
    const QFontMetrics metrics = panel->fontMetrics();
    // Whether a text fits depends on the font in use, so either outcome is accepted for each path.
    // Text(0) has to return the whole text in both cases; only the label may be shortened.
    if (metrics.horizontalAdvance(whole) <= room) {
      EXPECT_EQ(panel->text(), whole);
    } else {
      QString tail = panel->text();  // after the ellipsis: the end of the whole text
      while (tail.startsWith(QChar(0x2026)) || tail.startsWith('.')) tail.remove(0, 1);
      EXPECT_TRUE(tail.endsWith(":OK") && whole.endsWith(tail) && tail.size() < whole.size()) << tail.toStdString();
      EXPECT_LE(metrics.horizontalAdvance(panel->text()), room);
      EXPECT_EQ(panel->toolTip(), whole);
    }
  }
  EXPECT_GT(main_->sBar->Panel(0)->fontMetrics().horizontalAdvance(longPath), 70);  // the long one was shortened
}

// Separates the stored baud rate from the speed the line runs at: 14400 is kept in ComSet while
// the terminal is set to 9600. A timeout that is empty or not a number becomes 100.
TEST_F(ComDialogTest, ExpertModeOpensTheLineSettings) {
  const struct {
    const char* bps;
    const char* timeout;
    int stored, speed, recvTout;
  } cases[] = {
      {"57600", "", 57600, 57600, 100},
      {"14400", "250", 14400, 9600, 250},
      {"76800", "x", 76800, 76800, 100},
  };
  for (const auto& c : cases) {
    int speed = -1;
    RunComCommand([&](TfrmCom* dialog) {
      ExpertMode(dialog);
      EXPECT_TRUE(dialog->cmbBps->isEnabled());
      EXPECT_TRUE(dialog->edtRecvTout->isEnabled());
      EXPECT_TRUE(dialog->cmbSendDlmt->isEnabled());
      dialog->cmbBps->setEditText(c.bps);
      dialog->edtRecvTout->setText(c.timeout);
      const int result = Click(dialog, dialog->btnOk);
      // The speed is read while the port is still open, because the command closes it before
      // returning.
      speed = TtyOutputSpeed(PortHandle.Handle());
      return result;
    });
    EXPECT_EQ(ComSet.BaudRate, c.stored) << c.bps;
    EXPECT_EQ(speed, c.speed) << c.bps;
    EXPECT_EQ(ComSet.RecvTout, c.recvTout) << c.bps;
  }
  EXPECT_TRUE(main_->memoMsg->isVisible());
  EXPECT_TRUE(main_->mmLangEdit->isVisible());

  // The next showing starts without expert mode; the log stays visible.
  RunComCommand([&](TfrmCom* dialog) {
    EXPECT_FALSE(dialog->cmbBps->isEnabled());
    return Click(dialog, dialog->btnCancel);
  });
  EXPECT_TRUE(main_->memoMsg->isVisible());
}

// COM8 is not in the port map, so an attempt to open it would raise a box of its own. A single box
// about the number shows that the baud rate is checked first. The dialog stays up and the old
// settings survive.
TEST_F(ComDialogTest, ABaudRateThatIsNoNumberIsRefusedBeforeOpening) {
  ComSet.BaudRate = 115200;
  RunComCommand([&](TfrmCom* dialog) {
    ExpertMode(dialog);
    dialog->cmbBps->setEditText("fast");
    dialog->cmbPort->setEditText("COM8");
    EXPECT_EQ(Click(dialog, dialog->btnOk), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(ComSet.Opened);
    return Click(dialog, dialog->btnCancel);
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "'fast' is not a valid integer value");
  EXPECT_EQ(ComSet.BaudRate, 115200);
  EXPECT_EQ(ComSet.PortName, "COM7");
}

TEST_F(ComDialogTest, EscapeActsAsCancel) {
  RunComCommand([&](TfrmCom* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    return dialog->result();
  });
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ReadFileBytes(ProgramIniPath()).contains("PortName="));
}

TEST_F(ComDialogTest, PortSearchReportsInStatusPanel0) {
  ComSet.PortName = "COM1";
  EXPECT_TRUE(AutoConnect());
  EXPECT_EQ(Panel0(), "COM7:OK");
  // From here on the board no longer answers the search's query, so the same port opens but does
  // not count as found.
  board_->SetAnswerVer(false);
  // The first search moved the name to COM7. It goes back to COM1 because the panel reports a
  // failed search under the name it started from.
  ComSet.PortName = "COM1";
  EXPECT_FALSE(AutoConnect());
  EXPECT_EQ(Panel0(), "COM1:NG");
}

TEST_F(ComDialogTest, LostLinkShowsComOffAndLogsWhatCameBefore) {
  ASSERT_TRUE(OpenPort(true));
  board_->SendLine("HX9P Monitor Ver1.20");
  // The line must have reached the log before the cable is pulled; otherwise the loss of the link
  // could overtake it.
  ASSERT_TRUE(PumpUntil([&] { return main_->memoMsg->toPlainText().contains("HX9P Monitor"); }, 3000));
  board_->PullCable();
  ASSERT_TRUE(PumpUntil([&] { return !ComSet.Opened; }, 3000));
  EXPECT_EQ(Panel0(), "COM:OFF");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "COM7 Disconnected! Please Retry COM Setup");
}

// The checks follow close() without pumping events, so the port and its receive thread have to be
// finished by the time close() returns.
TEST_F(ComDialogTest, ClosingTheMainWindowClosesThePortBeforeSavingSettings) {
  ASSERT_TRUE(OpenPort(true));
  main_->close();
  EXPECT_FALSE(ComSet.Opened);
  EXPECT_FALSE(ComSet.ThreadRunning);
  EXPECT_TRUE(ReadFileBytes(ProgramIniPath()).contains("PortName=COM7"));
}

}  // namespace

namespace {

// The lines are numbered from 0, ten more than the log holds. Numbers 0 to 9 drop out, so the text
// starts at 10 and ends at kMainLogLines + 9. The newline after the 10 keeps 100 from matching.
TEST_F(ComDialogTest, TheReceivedLineLogKeepsTheLatestLines) {
  for (int i = 0; i < kMainLogLines + 10; ++i) DispatchReceivedLine(QByteArray::number(i));
  EXPECT_EQ(main_->memoMsg->document()->blockCount(), kMainLogLines);
  EXPECT_TRUE(main_->memoMsg->toPlainText().endsWith(QString::number(kMainLogLines + 9)));
  EXPECT_TRUE(main_->memoMsg->toPlainText().startsWith("10\n"));
}

}  // namespace
