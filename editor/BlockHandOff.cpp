/*
 * Shows the set-up dialog where the main window wants it, and gives up with mrCancel when either
 * window is missing.
 */
#include "editor/BlockHandOff.h"

#include <QFrame>

#include "blocks/V_Code.h"
#include "blocks/V_Setup.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"

int RunSetupDialog() {
  if (!frmSetup || !frmMain) return mrCancel;
  MoveOnScreen(frmSetup, [main = frmMain, setup = frmSetup](QSize size) {
    return main->SetupDialogPos(size, setup->pnlBase->size());
  });
  return frmSetup->ShowModal();
}

QWidget* CodeLibraryWindow() { return frmCode; }
