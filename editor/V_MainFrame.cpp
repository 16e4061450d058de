// What other windows and the page loader ask of the main window.
#include <QAction>
#include <QPushButton>

#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "shared/FileBoxes.h"

void TfrmMain::ShowSetupButton(bool shown) {
  mmSetupButton->setChecked(shown);
  btnSetup->setVisible(shown);
}

void TfrmMain::ShowLcdButton(bool shown) { btnLcd->setVisible(shown); }

bool TfrmMain::ShowFileMessage(const FileMessage& message) { return ShowFileBox(message); }
