#pragma once
// Where the editor hands over to the dialogs: a page's block to its command
// dialog (the openers of V_ProgHandOff.cpp), the main window to the connector
// set-up dialog and the C library window.
#include "core/BlockRules.h"

class QWidget;
class TfrmProg;

// Runs the opener `opener` of `page` for block `index` (a block just
// inserted, or the condition chooser of the edit menu), EditBuf holding what
// the dialog shows.
void EditBlock(TfrmProg* page, int index, BlockOpener opener);

// Shows the connector set-up dialog modally where the main window's
// SetupDialogPos puts it and returns its modal result (2 without a dialog).
int RunSetupDialog();

// The C library window (the C-code dialog shown on its own), or null.
QWidget* CodeLibraryWindow();
