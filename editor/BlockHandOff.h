#pragma once
// Where the editor hands over to the command dialogs: a page's block to its
// dialog, the main window to the connector set-up dialog and the C library
// window. The dialogs themselves are not part of the program yet; until they
// are, a block is accepted with the values EditBuf holds (the defaults of a
// new block) without showing anything, the set-up dialog counts as cancelled
// and there is no C library window. A test may answer in a dialog's place.
#include <QPoint>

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

// Shows the connector set-up dialog modally (placed by the main window's
// SetupDialogPos) and returns its modal result.
int RunSetupDialog();
using SetupDialogHandler = std::function<int()>;
void SetSetupDialogHandler(SetupDialogHandler handler);

// The C library window, or null while there is none.
QWidget* CodeLibraryWindow();
