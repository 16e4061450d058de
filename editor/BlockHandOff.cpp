#include "editor/BlockHandOff.h"

#include <QFrame>

#include "blocks/V_Code.h"
#include "blocks/V_Setup.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Forms.h"
#include "shared/Globals.h"

namespace {

BlockDialogHandler g_blockDialog;

// The values a dialog corrects before it shows a block.
void ApplyOpenerDefaults(BlockOpener opener) {
  TEditBuf& b = EditBuf;
  switch (opener) {
    case BlockOpener::Timer:
      if (b.val1 == 0) b.val1 = 1000;
      break;
    case BlockOpener::Speed:
      if (b.cno == kMotorFwd && b.val1 == 0 && b.val2 == 0) {
        b.val1 = 50;
        b.val2 = 50;
        b.val3 = 0;
      }
      break;
    case BlockOpener::Repeat:
      if (b.val1 == 0) b.val1 = 1;
      break;
    case BlockOpener::Led:
      if (b.val1 > 3) b.val1 = 1;
      if (b.val2 > 1) b.val2 = 0;
      break;
    case BlockOpener::OutCn:
      if (b.val1 > 9) b.val1 = 0;
      if (b.val2 > 1) b.val2 = 0;
      break;
    default: break;
  }
}

// Until the dialogs exist: a block that already has its command keeps it, a
// new condition takes the first one the chooser offers (the endless loop for
// a WHILE, the LED state otherwise), and everything else is accepted as preset.
int AcceptAsPreset(const QWEAVE* block, BlockOpener opener) {
  if (block->cno != 0) {
    EditBuf.sno = block->sno;
    EditBuf.cno = block->cno;
    EditBuf.val1 = block->val1;
    EditBuf.val2 = block->val2;
    EditBuf.val3 = block->val3;
    EditBuf.cmt = block->cmt;
    return mrOk;
  }
  if (opener == BlockOpener::Condition) {
    EditBuf.cno = block->sno == kWhile ? 1 : kLedGreenOff;
    EditBuf.val1 = EditBuf.val2 = EditBuf.val3 = 0;
    EditBuf.cmt.clear();
  }
  ApplyOpenerDefaults(opener);
  return mrOk;
}

// Openers that may change the block's kind copy it back with the command.
bool CopiesKind(BlockOpener opener) {
  return opener == BlockOpener::Speed || opener == BlockOpener::Servo || opener == BlockOpener::Led ||
         opener == BlockOpener::Pwm || opener == BlockOpener::OutCn;
}

}  // namespace

void SetBlockDialogHandler(BlockDialogHandler handler) { g_blockDialog = std::move(handler); }

void EditBlock(TfrmProg* page, int index, BlockOpener opener) {
  if (!page || opener == BlockOpener::None || index < 0 || index >= page->BlockCount) return;
  QWEAVE* block = page->Blocks[index];
  if (!block) return;
  const int result = g_blockDialog ? g_blockDialog(page, index, opener) : AcceptAsPreset(block, opener);
  if (result != mrOk) {
    if (block->cno == 0) page->DeleteBlock(index);
    return;
  }
  if (CopiesKind(opener)) block->sno = EditBuf.sno;
  block->cno = EditBuf.cno;
  block->val1 = EditBuf.val1;
  block->val2 = opener == BlockOpener::Repeat ? 0 : EditBuf.val2;
  block->val3 = EditBuf.val3;
  block->cmt = EditBuf.cmt;
  page->SetBlockGlyph(index);
  page->RedrawBlock(index);
  page->SetModified(true);
}

int RunSetupDialog() {
  if (!frmSetup || !frmMain) return mrCancel;
  frmSetup->move(frmMain->SetupDialogPos(frmSetup->frameGeometry().size(), frmSetup->pnlBase->size()));
  return frmSetup->ShowModal();
}

QWidget* CodeLibraryWindow() { return frmCode; }
