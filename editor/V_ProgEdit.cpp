// Placing and editing blocks on a page: the palette's placement, the edit
// menu, deletion, and the block clipboard shared by all pages.
#include <QAction>
#include <QMenu>
#include <QScrollBar>

#include <set>
#include <vector>

#include "editor/BlockButton.h"
#include "editor/BlockHandOff.h"
#include "core/BlockRules.h"
#include "core/FileNames.h"
#include "editor/PageWidgets.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/ScreenCursor.h"
#include "core/Globals.h"

namespace {

constexpr int kWarningOk = MB_OK | MB_ICONWARNING;       // 48
constexpr int kWarningYesNo = MB_YESNO | MB_ICONWARNING;  // 52

void Refuse(int message) { AppMessageBox(Msg(message), Msg(kMsgAttention), kWarningOk); }

// Null unless a palette button is set and still checked, so a leftover pointer to an unchecked
// button counts as nothing armed.
TPaletteButton* ArmedKind() { return (ArmedButton && ArmedButton->isChecked()) ? ArmedButton.data() : nullptr; }

// Callers read the armed kind first, because ArmedKind returns null once the button is unchecked
// here.
void Disarm() {
  SetScreenCursor(crDefault);
  if (ArmedButton) ArmedButton->setChecked(false);
}

// Holds back the repainting of a page's blocks while many of them move or
// change; one repaint of the canvas follows. Turning updates back on with
// setUpdatesEnabled would ask every block's controls for a repaint of its
// own, so the marks are taken off directly.
class TLayoutFreeze {
 public:
  // If updates are already off, active_ is false and this object does nothing, so a nested freeze
  // leaves the thaw to the outer one.
  explicit TLayoutFreeze(QWidget* layout) : layout_(layout), active_(layout->updatesEnabled()) {
    if (active_) layout_->setUpdatesEnabled(false);
  }
  ~TLayoutFreeze() {
    if (!active_) return;
    // Switching updates off on the layout marked its descendants too. The search runs at thaw time
    // and so also reaches controls created during the freeze. The layout's own marks must be off
    // before update(), which does nothing on a widget whose updates are disabled.
    for (QWidget* child : layout_->findChildren<QWidget*>()) child->setAttribute(Qt::WA_UpdatesDisabled, false);
    layout_->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    layout_->setAttribute(Qt::WA_UpdatesDisabled, false);
    layout_->update();
  }
  TLayoutFreeze(const TLayoutFreeze&) = delete;
  TLayoutFreeze& operator=(const TLayoutFreeze&) = delete;

 private:
  QWidget* layout_;
  bool active_;
};

}  // namespace

void TfrmProg::ConnectEditMenu() {
  connect(ppEditMenu, &QMenu::aboutToShow, this, &TfrmProg::ppEditMenuPopup);
  connect(pmCnd, &QAction::triggered, this, &TfrmProg::pmCndClick);
  connect(pmCut, &QAction::triggered, this, [this] {
    // Qt flips a checkable action before emitting triggered. Flipping it back lets pmCutClick read
    // the state from before the click, which CutAddsToClip needs: on a first cut the action
    // arrives checked and is seen as unchecked.
    pmCut->setChecked(!pmCut->isChecked());  // the handler sets the mark itself
    pmCutClick();
  });
  connect(pmCopy, &QAction::triggered, this, [this] {
    pmCopy->setChecked(!pmCopy->isChecked());
    pmCopyClick();
  });
  connect(pmPaste, &QAction::triggered, this, &TfrmProg::pmPasteClick);
  connect(pmDel, &QAction::triggered, this, &TfrmProg::pmDelClick);
  connect(pmErase, &QAction::triggered, this, &TfrmProg::pmEraseClick);
  connect(pmCancel, &QAction::triggered, this, &TfrmProg::pmCancelClick);
}

// --- Placing ------------------------------------------------------------------------

bool TfrmProg::CanInsert(int p, int kind) const { return Doc.CanInsert(p, kind); }

// p may equal FlowCount(), which appends. The page limit is tested with the number of blocks the
// kind brings, not with one.
void TfrmProg::InsertBlock(int p, int kind) {
  if (p < 0 || p > FlowCount() || !FitsOnPage(FlowCount(), InsertedBlockCount(kind))) return;
  if (TBlockHandOff::Running()) return;  // the new block's dialog could not open
  {
    TLayoutFreeze freeze(pnlLayout);
    // The argument is evaluated first, so the records exist, and their count is known, before
    // their controls are made.
    ShowNewBlocks(p, Doc.InsertBlock(p, kind));
    // EditBuf must be filled before EditBlock, since the openers expect it to hold the block.
    PresetEditBuf(EditBuf, kind);
  }  // the new blocks show before their dialog opens
  EditBlock(this, p, InsertOpener(kind));
  SetModified(true);
}

// The click position is ignored: an armed kind goes after the last block. Without one, a filled
// clipboard brings up the edit menu for the same place.
void TfrmProg::pnlLayoutClick(const QPoint&) {
  if (TPaletteButton* armed = ArmedKind()) {
    const int kind = armed->Tag;
    // A refusal returns before Disarm, so the kind stays armed for another try.
    if (!CanAppend(kind) || !FitsOnPage(BlockCount(), InsertedBlockCount(kind))) {
      Refuse(kMsgCannotPlace);
      return;
    }
    Disarm();
    ScrollToBlock(BlockCount());
    InsertBlock(BlockCount(), kind);
    return;
  }
  if (ClipCount > 0) {
    ScrollToBlock(BlockCount());
    // BlockCount() is one past the last block, which PasteBlocks takes as appending. OpenEditMenu
    // adds one more row: with 5 blocks the menu opens at 6 * kRowHeight.
    OpenEditMenu(BlockCount(), QPoint(80, kRowHeight * BlockCount()));
  }
}

// An armed kind is inserted at the clicked block's index, pushing that block down; otherwise the
// click opens the edit menu.
void TfrmProg::btnStructClick(int index) {
  if (index < 0 || index >= FlowCount()) return;
  const QWEAVE* block = Blocks[index];
  TBlockButton* button = Controls[index].btnStruct;
  if (button) button->KeepMark();
  ShowBlockPos(index);
  if (TPaletteButton* armed = ArmedKind()) {
    const int kind = armed->Tag;
    if (!CanInsert(index, kind) || !FitsOnPage(BlockCount(), InsertedBlockCount(kind))) {
      Refuse(kMsgCannotPlace);
      return;
    }
    Disarm();
    InsertBlock(index, kind);
    return;
  }
  // For an END the menu opens only while pmPaste is enabled. Cut and copy enable it at once,
  // without waiting for the next popup to work it out.
  if (block->sno == kEnd && !pmPaste->isEnabled()) return;
  if (button) OpenEditMenu(index, button->geometry().topLeft() + QPoint(80, 0));
}

void TfrmProg::OpenEditMenu(int p, QPoint at) {
  // Set before popup(), which emits aboutToShow: ppEditMenuPopup and the click handlers learn
  // their block only from this tag.
  ppEditMenuTag = p;
  ppEditMenu->popup(pnlLayout->mapToGlobal(at + QPoint(0, kRowHeight)));
}

// --- Edit menu ----------------------------------------------------------------------

void TfrmProg::ppEditMenuPopup() {
  const int p = ppEditMenuTag;
  const std::pair<QAction*, MessageNo> captions[] = {
      {pmCnd, kMsgChangeCondition}, {pmCut, kMsgCut},   {pmCopy, kMsgCopy},
      {pmPaste, kMsgPaste},         {pmDel, kMsgDelete}, {pmErase, kMsgClearClipboard},
      {pmCancel, kMsgCancelSelection}};
  for (const auto& [item, message] : captions) item->setText(Msg(message));
  // An index outside the page, such as the one past the end, is treated like an END.
  const int kind = (p >= 0 && p < FlowCount()) ? Blocks[p]->sno : kEnd;
  // The first clipboard record is read only when there is one; an empty clipboard passes 0 as its
  // kind.
  const EditMenuState state = EditMenuFor(kind, ClipCount, ClipCount > 0 ? ClipBlocks[0].sno : 0);
  pmCnd->setEnabled(state.cnd);
  pmCut->setEnabled(state.cut);
  pmCopy->setEnabled(state.copy);
  pmPaste->setEnabled(state.paste);
  pmDel->setEnabled(state.del);
}

void TfrmProg::pmCndClick() {
  const int p = ppEditMenuTag;
  if (p >= 0 && p < BlockCount()) EditBlock(this, p, BlockOpener::Condition);
}

void TfrmProg::pmCutClick() {
  const int p = ppEditMenuTag;
  if (p < 0 || p >= FlowCount()) return;
  if (!Doc.ClipHasRoomFor(p, CutAddsToClip(pmCut->isChecked(), pmCopy->isChecked()))) {
    Refuse(kMsgCannotPlace);
    return;
  }
  MarkBlocks(p);
  if (!CutBlocks(p)) {
    // CutBlocks fails before removing anything, so the extent is unchanged and just these marks
    // come off; marks elsewhere on the page stay.
    SetMarks(p, Doc.ExtentEnd(p), false);
    return;
  }
  // Must follow CutBlocks, which reads the old state to decide whether to add, and whose ClipClear
  // would uncheck it again.
  pmCut->setChecked(true);
  pmPaste->setEnabled(true);
  SetScreenCursor(crMultiDrag);
}

void TfrmProg::pmCopyClick() {
  const int p = ppEditMenuTag;
  if (p < 0 || p >= FlowCount()) return;
  // Copies whose marks are gone no longer collect: this copy starts afresh,
  // and the page holds no copy any more, so that emptying the clipboard
  // before it leaves the marks this copy sets.
  const bool adds = CopyAddsToClip(pmCut->isChecked(), pmCopy->isChecked(), HasMarks());
  if (!adds) pmCopy->setChecked(false);
  if (!Doc.ClipHasRoomFor(p, adds)) {
    Refuse(kMsgCannotPlace);
    return;
  }
  MarkBlocks(p);
  CopyBlocks(p);
  pmCopy->setChecked(true);
  pmPaste->setEnabled(true);
  SetScreenCursor(crMultiDrag);
}

void TfrmProg::pmPasteClick() {
  const Qt::CursorShape cursor = ScreenCursor();
  SetScreenCursor(crHourGlass);
  // Pasting processes pending events, so the main window is disabled to keep input out meanwhile.
  frmMain->setEnabled(false);
  PasteBlocks(ppEditMenuTag);
  frmMain->setEnabled(true);
  // The earlier cursor returns, not the default one, because the clipboard keeps its records for
  // another paste.
  SetScreenCursor(cursor);
}

void TfrmProg::pmDelClick() {
  const int p = ppEditMenuTag;
  if (p < 0 || p >= BlockCount()) return;
  if (!frmMain->mmDelQuery->isChecked()) {
    DeleteBlock(p);
    return;
  }
  MarkBlocks(p);
  // DeleteBlock runs only after Yes. If the user declines, there or at a called page's save
  // question, the marks come off the whole page.
  if (AppMessageBox(Msg(kMsgDeleteSelected), Msg(kMsgConfirmation), kWarningYesNo) != IDYES || !DeleteBlock(p)) UnmarkBlocks();
}

void TfrmProg::pmEraseClick() {
  if (ClipCount <= 0) return;
  UnmarkBlocks();
  frmMain->ClipClear();
  pmCopy->setChecked(false);
}

void TfrmProg::pmCancelClick() {
  // Only the marks go; the clipboard keeps its records. The next copy finds HasMarks false and
  // starts afresh.
  if (pmCopy->isChecked()) UnmarkBlocks();
}

// --- Marks ----------------------------------------------------------------------------

void TfrmProg::SetMarks(int first, int last, bool down) {
  for (int i = first; i <= last && i < FlowCount(); ++i) {
    const TBlockControls* c = ControlsOf(i);
    if (!c) continue;
    TBlockButton* buttons[] = {c->btnStruct, c->btnCmd};
    for (int b = 0; b < 2; ++b) {
      if (!buttons[b]) continue;
      // A nonzero GroupIndex is what HasMarks and UnmarkBlocks recognise as a mark. Each button in
      // the range gets its own: block 3 gives 10 + 6 + 0 = 16 for the structure button and 17 for
      // the command button.
      buttons[b]->GroupIndex = down ? 10 + 2 * i + b : 0;
      if (!down) buttons[b]->setEnabled(true);
      buttons[b]->setChecked(down);
    }
  }
}

void TfrmProg::MarkBlocks(int p) {
  if (p >= 0 && p < FlowCount()) SetMarks(p, Doc.ExtentEnd(p), true);
}

bool TfrmProg::HasMarks() const {
  for (const TBlockControls& c : Controls)
    for (const TBlockButton* button : {c.btnStruct, c.btnCmd})
      if (button && button->GroupIndex != 0) return true;
  return false;
}

void TfrmProg::UnmarkBlocks() {
  for (int i = 0; i < FlowCount(); ++i) {
    const TBlockControls* c = ControlsOf(i);
    if (!c) continue;
    for (TBlockButton* button : {c->btnStruct, c->btnCmd}) {
      if (!button || button->GroupIndex == 0) continue;
      button->setEnabled(true);
      button->GroupIndex = 0;
      button->setChecked(false);
    }
  }
}

// --- Deleting ---------------------------------------------------------------------------

bool TfrmProg::ConfirmCalledPagesClose(int first, int last) {
  // Pages already asked about: with two calls of page 4 in the range, the second insert fails and
  // the question is not repeated.
  std::set<int> asked;
  for (int i = first; i <= last; ++i) {
    const QWEAVE* block = Blocks[i];
    if (block->cno != kSubCall || !ClosesCalledPage(block->val1) || !asked.insert(block->val1).second) continue;
    if (!frmMain->QuerySavePage(block->val1)) return false;
  }
  return true;
}

// The extent and the user's consent are settled before anything changes. Controls are freed while
// their records still exist, then the records go, and last the remaining controls are placed by
// the new indexes.
bool TfrmProg::DeleteBlock(int p) {
  if (p < 0 || p >= FlowCount()) return false;
  const int last = Doc.ExtentEnd(p);
  if (!ConfirmCalledPagesClose(p, last)) return false;
  TLayoutFreeze freeze(pnlLayout);
  FreeBlocks(p, last, true);
  Doc.DeleteBlock(p);
  ShowBlockPos(p);
  RelayoutBlocks(p);
  SetModified(true);
  return true;
}

void TfrmProg::RelayoutBlocks(int p) {
  for (int d = std::max(p, 0); d < FlowCount(); ++d) PlaceBlock(d);
}

// --- Clipboard -------------------------------------------------------------------------

bool TfrmProg::CutBlocks(int p) {
  if (p < 0 || p >= FlowCount()) return false;
  const int last = Doc.ExtentEnd(p);
  const bool adds = CutAddsToClip(pmCut->isChecked(), pmCopy->isChecked());
  // Both checks come before ClipClear, so a refused cut leaves the old clipboard intact.
  if (!Doc.ClipHasRoomFor(p, adds) || !ConfirmCalledPagesClose(p, last)) return false;
  if (!adds) frmMain->ClipClear();
  TLayoutFreeze freeze(pnlLayout);
  FreeBlocks(p, last, true);
  Doc.CutBlocks(p);
  ShowBlockPos(p);
  RelayoutBlocks(p);
  SetModified(true);
  return true;
}

bool TfrmProg::CopyBlocks(int p) {
  if (p < 0 || p >= FlowCount()) return false;
  // When called from pmCopyClick, the new marks are already set, so HasMarks sees them; pmCopy's
  // state carries the earlier decision to start afresh.
  const bool adds = CopyAddsToClip(pmCut->isChecked(), pmCopy->isChecked(), HasMarks());
  if (!Doc.ClipHasRoomFor(p, adds)) return false;
  if (!adds) frmMain->ClipClear();
  return Doc.CopyBlocks(p);
}

void TfrmProg::PasteBlocks(int p) {
  if (ClipCount == 0) return;
  // An index outside the page means pasting at the end.
  if (p < 0 || p > FlowCount()) p = FlowCount();
  switch (Doc.CheckPaste(p)) {
    case PasteCheck::Refused: Refuse(kMsgCannotPaste); return;
    case PasteCheck::PageFull: Refuse(kMsgCannotPlace); return;
    case PasteCheck::Allowed: break;
  }
  // A pasted call takes the number the program gives its file now: a cut
  // call's number may have gone to another file meanwhile.
  std::vector<QWEAVE> records(ClipBlocks, ClipBlocks + ClipCount);
  const TfrmProg* main = frmMain->Page(0);
  // Renumbering works on the local copy, so the clipboard stays as it was for later pastes, and
  // running out of numbers returns with the page unchanged.
  if (main && !NumberPastedCalls(main->Doc.Data(), main->Doc.Count(), records, frmMain->ProgramFolder())) {
    frmMain->NoSubNumberLeft();
    return;
  }
  // A paste that goes ahead ends collecting on every open page, while the records stay. Only
  // copies have marks to remove, since cut blocks are gone.
  for (int page = 0; page < kMaxPages; ++page) {
    TfrmProg* form = frmMain->Page(page);
    if (!form) continue;
    if (form->pmCopy->isChecked()) {
      form->pmCopy->setChecked(false);
      form->UnmarkBlocks();
    } else if (form->pmCut->isChecked()) {
      form->pmCut->setChecked(false);
    }
  }

  TPageBusy busy;
  // Declared after busy and so destroyed first: the page is thawed while it still counts as busy,
  // after the scrolling below.
  TLayoutFreeze freeze(pnlLayout);
  ShowNewBlocks(p, Doc.PasteRecords(p, Tag, records));
  // The position of the last pasted block, counted on the whole page.
  ShowBlockPos(p + ClipCount - 1);
  SetModified(true);
  // The view goes to the first pasted block although the position shown is the last one's: pasting
  // 4 at index 3 shows index 6 and scrolls to 3.
  ScrollToBlock(p);
}

// The clipboard is shared, so every open page drops its cut or copy state with it. pmCopyClick
// unchecks its own pmCopy beforehand when starting afresh, which makes this loop spare the marks
// it has just set.
void TfrmMain::ClipClear() {
  for (int page = 0; page < kMaxPages; ++page) {
    TfrmProg* form = Page(page);
    if (!form) continue;
    if (form->pmCopy->isChecked()) {
      form->pmCopy->setChecked(false);
      form->UnmarkBlocks();
    } else if (form->pmCut->isChecked()) {
      form->pmCut->setChecked(false);
    }
  }
  ClipClearRecords();
  SetScreenCursor(crDefault);
}
