/*
 * Puts the link state and settings into a known condition around a test, with a simulated board
 * behind the port name and message boxes recorded instead of shown. TearDown closes the port and
 * waits for the receive thread before it removes the port map and the board.
 */
#include "tests/support/LinkFixture.h"

#include "link/V_Com.h"
#include "core/Globals.h"
#include "core/SetupData.h"

void ResetLinkGlobals() {
  ComSet = RS232C{};
  AckReceived = false;
  DownloadError = false;
  PortMsgOn = true;
  PortScanRunning = false;
  ComDialogOpen = 0;
  LoaderBanner.clear();
  FirmwareBanner.clear();
  LinkWindows = TLinkWindows{};
}

void LinkTest::SetUp() {
  ResetLinkGlobals();
  LangNo = 1;
  ProductNo = 1;
  Mcu2620 = 1;
  board_ = std::make_unique<SimBoard>();
  ASSERT_TRUE(board_->IsOk());
  ports_ = std::make_unique<ScopedPortMap>(QMap<QString, QString>{{"COM7", board_->SlavePath()}});
  ComSet.PortName = "COM7";
  ComSet.RecvTout = 50;
  SetMessageBoxHandler([this](const MessageBoxCall& call) {
    boxes_.push_back(call);
    // The low four bits of the flags hold the button set, so icon bits do not upset the
    // comparison.
    return (call.flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
  });
}

void LinkTest::TearDown() {
  ClosePort();
  // The finished thread frees itself through the event loop.
  PumpUntil([] { return RecvThread.isNull(); }, 2000);
  // The handler captures this fixture, so it must go before the fixture does.
  SetMessageBoxHandler(nullptr);
  ports_.reset();
  board_.reset();
  ResetLinkGlobals();
}

void LinkTest::OpenBoard() {
  ASSERT_TRUE(OpenPort(true));
  ASSERT_TRUE(ComSet.ThreadRunning);
}

QStringList LinkTest::BoxTexts() const {
  QStringList texts;
  for (const MessageBoxCall& box : boxes_) texts << box.text;
  return texts;
}
