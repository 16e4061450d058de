// Handing a block to its command dialog: the command button's dispatch, the
// dialog's place beside the block, and the openers that show a dialog and
// take its values back into the block.
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include "blocks/V_Code.h"
#include "blocks/V_Condition.h"
#include "blocks/V_Lcd.h"
#include "blocks/V_Led.h"
#include "blocks/V_OutCn.h"
#include "blocks/V_Repeat.h"
#include "blocks/V_Speed.h"
#include "blocks/V_SubProg.h"
#include "blocks/V_Timer.h"
#include "blocks/V_Variable.h"
#include "core/BlockCodecs.h"
#include "core/FileNames.h"
#include "editor/BlockButton.h"
#include "editor/BlockHandOff.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Forms.h"
#include "core/Globals.h"

#include <algorithm>
#include <vector>

namespace {

// The hand-offs under way, innermost last, and the closed pages that wait
// for theirs to end.
std::vector<TBlockHandOff*> g_handOffs;
std::vector<QPointer<TfrmProg>> g_closedPages;

// Offsets of a dialog from the block's structure button: one row down, past
// the button.
constexpr int kDialogBelow = kRowHeight;
constexpr int kDialogRight = 92;
constexpr int kScreenBottomGap = 40;

// Condition numbers that one dialog edits alike.
int ConditionKind(int cno) {
  if (cno == kCondSensorOld) return kCondSensor;
  if (cno == kCondVarNamed) return kVar;
  if (cno >= kLedGreenOff && cno <= kLedRedOn) return kLedGreenOff;
  return cno;
}

void TakeIntoEditBuf(const QWEAVE& b) { CopyBlockContent(EditBuf, b); }

}  // namespace

QPoint TfrmProg::DialogPosition(QPoint anchor, QSize dialog, int screenHeight, const QRect& desktop) {
  int top = anchor.y();
  int left = anchor.x();
  if (screenHeight < top + dialog.height() + kScreenBottomGap) top = screenHeight - dialog.height() - kScreenBottomGap;
  if (desktop.width() < left + dialog.width())
    left = desktop.width() - dialog.width();
  else if (desktop.left() > left)
    left = desktop.left();
  return {left, top};
}

// --- Following a handed-off block ------------------------------------------------------

TBlockHandOff::TBlockHandOff(TfrmProg* page, int index) : page_(page), record_(page ? page->BlockAt(index) : nullptr) {
  g_handOffs.push_back(this);
}

TBlockHandOff::~TBlockHandOff() {
  g_handOffs.erase(std::find(g_handOffs.begin(), g_handOffs.end(), this));
  if (!page_ || Running(page_)) return;
  const auto closed = std::find(g_closedPages.begin(), g_closedPages.end(), page_);
  if (closed == g_closedPages.end()) return;
  g_closedPages.erase(closed);
  // Its handlers may still be on the stack: the page goes when they are done.
  page_->deleteLater();
}

int TBlockHandOff::Index() const {
  if (!page_ || !record_) return -1;
  const int tag = page_->Tag;
  if (tag < 0 || tag >= kMaxPages || ProgPages[tag] != page_) return -1;  // closed
  for (int i = 0; i < page_->FlowCount(); ++i)
    if (page_->Blocks[i] == record_) return i;
  return -1;
}

bool TBlockHandOff::Running(const TfrmProg* page) {
  return std::any_of(g_handOffs.begin(), g_handOffs.end(),
                     [page](const TBlockHandOff* h) { return !page || h->page_ == page; });
}

void TBlockHandOff::Forget(const QWEAVE* record) {
  for (TBlockHandOff* h : g_handOffs)
    if (h->record_ == record) h->record_ = nullptr;
}

void TBlockHandOff::DeletePage(TfrmProg* page) {
  if (!page) return;
  if (!Running(page)) {
    delete page;
    return;
  }
  page->hide();
  g_closedPages.emplace_back(page);
}

QWEAVE* TfrmProg::BlockAt(int p) const { return (p >= 0 && p < FlowCount()) ? Blocks[p] : nullptr; }

void TfrmProg::PlaceDialog(QWidget* dialog, int p) {
  const TBlockControls* c = BlockAt(p) ? ControlsOf(p) : nullptr;
  if (!dialog || !c || !c->btnStruct) return;
  const QPoint wished = c->btnStruct->mapToGlobal(QPoint(kDialogRight, kDialogBelow));
  const QScreen* screen = frmMain ? frmMain->screen() : QGuiApplication::primaryScreen();
  const int screenHeight = screen->geometry().height();
  const QRect desktop = screen->virtualGeometry();
  // The dialog's show handler sizes it: measured then.
  MoveOnScreen(dialog, [=](QSize size) { return DialogPosition(wished, size, screenHeight, desktop); });
}

// --- Dispatch -------------------------------------------------------------------------

void TfrmProg::btnCmdClick(int p) {
  QWEAVE* b = BlockAt(p);
  // One hand-off at a time: EditBuf carries one block.
  if (!b || TBlockHandOff::Running()) return;
  if (const TBlockControls* c = ControlsOf(p); c && c->btnCmd) c->btnCmd->KeepMark();
  ShowBlockPos(p);
  TakeIntoEditBuf(*b);
  const int cno = b->cno;
  if (cno == kFor) EditRepeatBlock(p);
  else if (cno == kSubCall || cno == kReturn) EditSubProgBlock(p);
  else if (cno == kCondSensorOld || cno == kCondSensor) EditSensorBlock(p);
  else if (cno == kCondDirection) EditDirBlock(p);
  else if (cno >= kMotorVar && cno <= kTurnBwdRight) EditSpeedBlock(p);
  else if (cno == kWait || cno == kTimer) EditTimerBlock(p);
  else if (cno == kVar || cno == kCondVarNamed) EditVarBlock(p);
  else if (cno == kCode) EditCodeBlock(p);
  else if (cno >= kLedGreenOff && cno <= kLedRedOn) EditLedBlock(p);
  else if (cno == kPwm) EditPwmBlock(p);
  else if (cno == kServo) EditServoBlock(p);
  else if (cno == kOut) EditOutCnBlock(p);
  else if (cno == kLcd) EditLcdBlock(p);
  else if (cno == kReceiver) EditVXK5830Block(p);
  else if (cno == kUss) EditUssBlock(p);
  else if (cno == kCondCamera) EditPixyBlock(p);
}

// --- The common pattern ----------------------------------------------------------------

bool TfrmProg::RunBlockDialog(TCommandDialog* dialog, int p, unsigned fields, bool isNew) {
  if (!BlockAt(p) || !dialog) return false;
  TBlockHandOff handOff(this, p);
  PlaceDialog(dialog, p);
  const bool ok = dialog->ShowModal() == mrOk;
  p = handOff.Index();  // other commands may have run while the dialog closed
  if (p < 0) return false;
  if (!ok) {
    if (isNew) DeleteBlock(p);
    return false;
  }
  QWEAVE* b = Blocks[p];
  if (fields & kCopySno) b->sno = EditBuf.sno;
  if (fields & kCopyCno) b->cno = EditBuf.cno;
  if (fields & kCopyVal1) b->val1 = EditBuf.val1;
  if (fields & kCopyVal2) b->val2 = EditBuf.val2;
  if (fields & kCopyVal3) b->val3 = EditBuf.val3;
  if (fields & kCopyCmt) b->cmt = EditBuf.cmt;
  if (fields & kCopySno) SetBlockGlyph(p);  // the dialog may have changed the kind
  RedrawBlock(p);
  SetModified(true);
  return true;
}

bool TfrmProg::RunBlockDialog(TCommandDialog* dialog, int p, unsigned fields) {
  const QWEAVE* b = BlockAt(p);
  return b && RunBlockDialog(dialog, p, fields, b->cno == 0);
}

void TfrmProg::EditTimerBlock(int p) {
  if (EditBuf.val1 == 0) EditBuf.val1 = kNewTimeMs;
  RunBlockDialog(frmTimer, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt);
}

void TfrmProg::EditSpeedBlock(int p) {
  const QWEAVE* b = BlockAt(p);
  if (!b) return;
  if (EditBuf.cno == kMotorFwd && EditBuf.val1 == 0 && EditBuf.val2 == 0)
    StoreValues(EditBuf, EncodeMotor(NewMotorFields()));
  // A new motor block is told by its empty caption.
  const TBlockControls* c = ControlsOf(p);
  const bool isNew = !c || !c->btnCmd || c->btnCmd->text().isEmpty();
  RunBlockDialog(frmSpeed, p, kCopySno | kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt, isNew);
}

void TfrmProg::EditRepeatBlock(int p) {
  if (EditBuf.val1 == 0) EditBuf.val1 = 1;
  EditBuf.val2 = 0;  // a FOR keeps no second value
  RunBlockDialog(frmRepeat, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt);
}

void TfrmProg::EditVarBlock(int p) {
  RunBlockDialog(frmVar, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyVal3 | kCopyCmt);
}

void TfrmProg::EditLcdBlock(int p) { RunBlockDialog(frmLcd, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt); }

void TfrmProg::EditLedBlock(int p) {
  if (EditBuf.val1 > 3) EditBuf.val1 = 1;
  if (EditBuf.val2 > 1) EditBuf.val2 = 0;
  RunBlockDialog(frmLed, p, kCopySno | kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt);
}

void TfrmProg::EditOutCnBlock(int p) {
  if (EditBuf.val1 > 9) EditBuf.val1 = 0;
  if (EditBuf.val2 > 1) EditBuf.val2 = 0;
  RunBlockDialog(frmOutCn, p, kCopySno | kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt);
}

void TfrmProg::EditCodeBlock(int p) { RunBlockDialog(frmCode, p, kCopyCno | kCopyVal1 | kCopyVal2 | kCopyCmt); }

// --- Conditions -------------------------------------------------------------------------

void TfrmProg::EditConditionBlock(int p) {
  QWEAVE* b = BlockAt(p);
  if (!b || !frmCondition) return;
  TBlockHandOff handOff(this, p);
  PlaceDialog(frmCondition, p);
  EditBuf.sno = b->sno;
  EditBuf.cno = b->cno;
  const bool ok = frmCondition->ShowModal() == mrOk;
  p = handOff.Index();
  if (p < 0) return;
  b = Blocks[p];
  if (!ok) {
    if (b->cno == 0) DeleteBlock(p);
    return;
  }
  const int chosen = EditBuf.cno;
  if (b->cno != 0 && ConditionKind(b->cno) == ConditionKind(chosen)) {
    TakeIntoEditBuf(*b);  // the same kind of condition keeps its settings
  } else {
    EditBuf.val1 = EditBuf.val2 = EditBuf.val3 = 0;
    EditBuf.cmt.clear();
  }
  switch (ConditionKind(chosen)) {
    case kCondNone:
      b->cno = kCondNone;
      b->val1 = EditBuf.val1;
      b->val2 = EditBuf.val2;
      b->val3 = EditBuf.val3;
      b->cmt = EditBuf.cmt;
      RedrawBlock(p);
      SetModified(true);
      break;
    case kCondSensor: EditSensorBlock(p); break;
    case kCondDirection: EditDirBlock(p); break;
    case kTimer: EditTimerBlock(p); break;
    case kVar: EditVarBlock(p); break;
    case kCode: EditCodeBlock(p); break;
    case kLedGreenOff: EditLedBlock(p); break;
    case kServo: EditServoBlock(p); break;
    case kOut: EditOutCnBlock(p); break;
    case kReceiver: EditVXK5830Block(p); break;
    case kUss: EditUssBlock(p); break;
    case kCondCamera: EditPixyBlock(p); break;
    default: break;
  }
}

// --- Sub-programs -------------------------------------------------------------------------

bool TfrmProg::ClosesCalledPage(int page) const { return page >= 1 && page < kMaxPages && page != Tag; }

void TfrmProg::CloseCalledPage(int page) {
  if (ClosesCalledPage(page) && frmMain && frmMain->QuerySavePage(page)) frmMain->ClosePage(page);
}

void TfrmProg::EditSubProgBlock(int p) {
  QWEAVE* b = BlockAt(p);
  if (!b || !frmSubProg || !frmMain) return;
  TBlockHandOff handOff(this, p);
  // The block again after a question or a modal run.
  const auto follow = [&] {
    p = handOff.Index();
    b = p < 0 ? nullptr : Blocks[p];
    return b != nullptr;
  };
  PlaceDialog(frmSubProg, p);
  const bool ok = frmSubProg->ShowModal() == mrOk;
  if (!follow()) return;
  if (!ok) {
    if (b->cno == 0) DeleteBlock(p);
    return;
  }
  if (EditBuf.cno != kSubCall) {  // a return: its comment only
    b->cno = EditBuf.cno;
    b->val1 = b->val2 = b->val3 = 0;
    b->cmt = EditBuf.cmt;
    RedrawBlock(p);
    SetModified(true);
    return;
  }

  // The sub-program number of the call. A call left as it was (the same file,
  // or still none, and still the interrupt or not) keeps its number and its
  // page; otherwise the block's own number does not count as taken while a
  // file's number is chosen.
  const QString name = EditBuf.cmt;
  const int former = b->val1;
  const bool interrupt = frmSubProg->ckIntr->isChecked();
  const bool unchanged = b->cno == kSubCall && SameCalledFile(b->cmt, name, frmMain->ProgramFolder()) &&
                         (interrupt ? former == kTimerPage : former >= 1 && former <= kLastPlainSubPage);
  int n = interrupt ? kTimerPage : former;
  if (!unchanged && !interrupt) {
    if (!name.isEmpty()) b->val1 = 0;
    n = frmMain->SubNumberForFile(name);
  }
  if (!follow()) return;
  if (n == 0) {  // every number is taken (the user has been told)
    b->val1 = former;
    if (b->cno == 0) DeleteBlock(p);
    return;
  }
  if (!unchanged && (interrupt || (!name.isEmpty() && (b->cmt != name || EditBuf.val1 == 0)))) {
    CloseCalledPage(former);  // may ask whether to save it first
    if (!follow()) return;
  }

  b->cno = kSubCall;
  b->val1 = EditBuf.val1 = n;
  b->val2 = b->val3 = EditBuf.val2 = EditBuf.val3 = 0;
  b->cmt = name;
  RedrawBlock(p);
  SetModified(true);

  if (!frmSubProg->ckEdit->isChecked()) return;
  TfrmProg* page = frmMain->Page(n);
  if (page && (unchanged || name.isEmpty())) {
    frmMain->ShowPage(page);  // the page as the user left it
  } else if (!name.isEmpty()) {
    frmMain->LoadSubProgram(n, name);
  } else {
    frmMain->OpenPage(n);
  }
}

// --- The hand-off's entry for new blocks and the edit menu -------------------------------------

void EditBlock(TfrmProg* page, int index, BlockOpener opener) {
  if (!page || !page->BlockAt(index) || TBlockHandOff::Running()) return;
  switch (opener) {
    case BlockOpener::None: break;
    case BlockOpener::Condition: page->EditConditionBlock(index); break;
    case BlockOpener::Repeat: page->EditRepeatBlock(index); break;
    case BlockOpener::SubProg: page->EditSubProgBlock(index); break;
    case BlockOpener::Speed: page->EditSpeedBlock(index); break;
    case BlockOpener::Timer: page->EditTimerBlock(index); break;
    case BlockOpener::Var: page->EditVarBlock(index); break;
    case BlockOpener::Code: page->EditCodeBlock(index); break;
    case BlockOpener::Led: page->EditLedBlock(index); break;
    case BlockOpener::Pwm: page->EditPwmBlock(index); break;
    case BlockOpener::Servo: page->EditServoBlock(index); break;
    case BlockOpener::OutCn: page->EditOutCnBlock(index); break;
    case BlockOpener::Lcd: page->EditLcdBlock(index); break;
    case BlockOpener::Receiver: page->EditVXK5830Block(index); break;
    case BlockOpener::Uss: page->EditUssBlock(index); break;
  }
}
