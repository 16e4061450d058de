// The page's flow-program file: saving and loading a page.
#include <QAction>
#include <QPushButton>
#include <QTimer>

#include "blocks/SetupCodec.h"
#include "editor/FileNames.h"
#include "editor/FlowFile.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/FileSave.h"
#include "platform/StatusBar.h"
#include "shared/Globals.h"
#include "shared/SetupData.h"

namespace {
void ShowSetupButton(bool shown) {
  frmMain->mmSetupButton->setChecked(shown);
  frmMain->btnSetup->setVisible(shown);
}
}  // namespace

bool TfrmProg::SavePage(const QString& path) {
  // The title line carries the caption the page has under its new name; a
  // failed save leaves the page as it was.
  const QString oldCaption = windowTitle();
  SetPageCaption(BaseFileName(path));
  const QByteArray bytes =
      FlowFileBytes(windowTitle(), frmMain->windowTitle(), ConnName, SetupRec, Blocks, BlockCount);
  QString reason;
  if (!SaveFileBytes(path, bytes, &reason)) {
    setWindowTitle(oldCaption);
    ReportSaveError(path, reason);
    return false;
  }
  sBar->SetText(2, path);
  return true;
}

bool TfrmProg::LoadPage(const QString& path) {
  const QString file = FlowFileToOpen(path);
  FlowFileData data;
  const FlowReadResult read = ReadFlowFile(file, data);
  if (read != FlowReadResult::Ok) {
    sBar->SetText(2, QStringLiteral("Can't Open ... ") + file);
    if (read == FlowReadResult::NotFlowFile) ReportNotFlowFile(file);
    return false;
  }

  TPageBusy busy;
  ClearPage();
  sBar->SetText(2, path);
  ShowSetupButton(false);
  if (ProductNo < 3) {
    SetupFlags.useLcd = false;
    frmMain->btnLcd->hide();
  }
  if (!AcceptFlowFile(data)) return false;
  SetPageCaption(BaseFileName(path));

  if (data.isMain)
    for (int k = 0; k < kConnCount; ++k)
      if (data.connNameSet[k]) ConnName[k] = data.connName[k];

  // The blocks are created as records first. A page on screen gets its
  // controls when the application next handles its events, so a page that is
  // loaded and closed again at once (the code generator's sub-programs) never
  // builds any.
  const bool live = controlsLive_;
  controlsLive_ = false;
  for (const FlowRecord& record : data.records) {
    if (record.isSetup())
      TakeSetupRecord(record, data.isMain);
    else
      AddLoadedBlock(record);
  }
  if (live) QTimer::singleShot(0, this, [this] { MaterializeControls(); });
  ShowBlockPos(BlockCount - 1);

  if (SetupButtonWantedByFlags()) ShowSetupButton(true);
  ReportDamagedLines(file, data);
  return true;
}

void TfrmProg::TakeSetupRecord(const FlowRecord& record, bool mainFile) {
  if (mainFile) {
    SetupRec.cno = record.cno;
    SetupRec.cmt = record.cmt;
    SetupRec.val1 = record.val1;
    SetupRec.val2 = record.val2;
    SetupRec.val3 = record.val3;
  }
  const int val[3] = {record.val1, record.val2, record.val3};
  DecodeSetupVal(record.cno, val);
  if (const int wanted = SetupButtonAfterSetupRecord(); wanted != 0) ShowSetupButton(wanted > 0);
  // Written by an older release: the next save writes the present layout.
  if (!record.numberedZero) SetModified(true);
}

void TfrmProg::AddLoadedBlock(const FlowRecord& record) {
  const int index = BlockCount;
  if (index >= kMaxBlocks) return;
  if (record.sno == kEnd) {
    CreateBlock(index, kEnd, record.cno);
    return;
  }
  CreateBlock(index, record.sno);
  QWEAVE* block = Blocks[index];
  if (HasCommandButton(record.sno)) {
    block->cno = record.cno;
    block->val1 = record.val1;
    block->val2 = record.val2;
    block->val3 = record.val3;
    block->cmt = record.cmt;
    RedrawBlock(index);
  }
  if (SetFlagsForBlock(record)) frmMain->btnLcd->show();
}
