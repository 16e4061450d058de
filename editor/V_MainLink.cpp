// The main window's commands of the board link.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "blocks/V_Build.h"
#include "core/FileNames.h"
#include "core/Settings.h"
#include "editor/V_Main.h"
#include "link/V_Com.h"
#include "link/V_DownLoad.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"

namespace {

bool g_downloadRunning = false;

enum class Connection { Board, NoBoard, GaveUp };

// Finds the board: the port search, else the port as it is (the loader can
// then still be started with the board's reset button). Two failures are
// each followed by a question whether to try again; after the third the
// download dialog opens without a port.
Connection ConnectForDownload() {
  for (int failures = 0;;) {
    if (AutoConnect()) {
      PortMsgOn = false;
      OpenPort(true);
      PortMsgOn = true;
      return Connection::Board;
    }
    PortMsgOn = false;
    const bool opened = OpenPort(true);
    PortMsgOn = true;
    if (opened) return Connection::NoBoard;
    ++failures;
    if (failures >= 3) return Connection::NoBoard;
    // Both boxes end with the question that their Yes and No answer.
    const QString text =
        failures == 1 ? Msg(kMsgNoBoard) + QStringLiteral("\r\n") + Msg(kMsgCheckCable) + QStringLiteral("\r\n") + Msg(kMsgSearchAgain) : Msg(kMsgBoardNoAnswer);
    if (AppMessageBox(text, QStringLiteral("Comport Search"), MB_YESNO | MB_ICONWARNING) != IDYES)
      return Connection::GaveUp;
  }
}

}  // namespace

void TfrmMain::ConnectLinkCommands() {
  connect(mmDownLoad, &QAction::triggered, this, &TfrmMain::mmDownLoadClick);
  connect(btnDownLoad, &QPushButton::clicked, this, &TfrmMain::mmDownLoadClick);
  mmDownLoad->setEnabled(true);
  btnDownLoad->setEnabled(true);
}

// Serial settings: a dialog of its own for each use. After OK the settings are
// written and the port that proved them is closed a second later.
void TfrmMain::mmComClick() {
  if (ComDialogOpen == 1) return;
  ComDialogOpen = 1;
  {
    auto dialog = std::make_unique<TfrmCom>(this);
    dialog->pnlCom->setTitle(QStringLiteral("Download"));
    if (ShowModal(dialog.get()) == mrOk) {
      WriteIni();
      DelayMs(1000);
      ClosePort();
    }
  }
  ComDialogOpen = 0;
}

bool TfrmMain::ChooseHexFile() {
  const bool built = frmBuild && frmBuild->HexReady == 1;
  // Without a saved program there is no HEX file beside it to take.
  if ((!built && dlgOpenFileName.isEmpty()) || dlgSaveFileName.isEmpty()) {
    FileDialogCall call;
    call.folder = DatPath_;
    call.filter = QStringLiteral("Program (*.Hex *.hex *.HEX);;All Files (*)");
    const QString path = AppFileDialog(call);
    if (path.isEmpty()) return false;
    dlgOpenFileName = path;
  } else {
    dlgOpenFileName = RemoveFileExt(dlgSaveFileName) + QStringLiteral(".Hex");
  }
  return true;
}

void TfrmMain::mmDownLoadClick() {
  if (PortScanRunning) {
    PortScanRunning = false;
    return;
  }
  if (g_downloadRunning || !frmDownLoad) return;
  struct Running {
    Running() { g_downloadRunning = true; }
    ~Running() { g_downloadRunning = false; }
  } running;

  if (!ChooseHexFile()) return;
  const Connection connection = ConnectForDownload();
  if (connection == Connection::GaveUp) {
    ClosePort();
    return;
  }

  if (frmBuild) frmBuild->HexReady = 1;
  frmDownLoad->DownloadState = connection == Connection::Board ? 1 : 0;
  frmDownLoad->pnlPname->setText(ExtractFileName(dlgOpenFileName));
  frmDownLoad->SetCompactView();
  if (ShowModal(frmDownLoad) == mrCancel) {
    if (frmBuild) frmBuild->HexReady = 0;
    dlgOpenFileName.clear();
  } else {
    dlgSaveFileName = dlgOpenFileName;
  }
  ClosePort();
}
