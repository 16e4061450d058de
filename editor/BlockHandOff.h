#pragma once
// Where the editor hands over to the dialogs: a page's block to its command
// dialog, the main window to the connector set-up dialog and the C library
// window. The openers of the command dialogs are not wired yet; until they
// are, a block is accepted with the values EditBuf holds (the defaults of a
// new block) without showing anything. A test may answer in its place.
#include <functional>

#include "editor/BlockRules.h"

class QWidget;
class TfrmProg;

// Opens the dialog `opener` for block `index` of `page`, EditBuf holding what
// the dialog shows. Modal result 1: the block takes the values back, its glyph
// and caption are redrawn and the page is marked modified. Any other result: a
// block that has no command number yet (one just inserted) is deleted again,
// together with the ELSE and END of a new structure.
void EditBlock(TfrmProg* page, int index, BlockOpener opener);

// Answers a block's dialog: may change EditBuf and returns the modal result.
using BlockDialogHandler = std::function<int(TfrmProg* page, int index, BlockOpener opener)>;
void SetBlockDialogHandler(BlockDialogHandler handler);

// Shows the connector set-up dialog modally where the main window's
// SetupDialogPos puts it and returns its modal result (2 without a dialog).
int RunSetupDialog();

// The C library window (the C-code dialog shown on its own), or null.
QWidget* CodeLibraryWindow();
