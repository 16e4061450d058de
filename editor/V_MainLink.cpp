// The main window's commands of the board link.
#include <QGroupBox>

#include <memory>

#include "editor/Settings.h"
#include "editor/V_Main.h"
#include "link/V_Com.h"
#include "platform/Forms.h"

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
