/*
 * Fills a page document from a flow file and, with LoadSetup::Take, brings the program's set-up
 * globals and the front's buttons into line with that file. LoadFlowDocument leaves the document
 * alone until the read succeeds, then empties it, asks about the file and walks the records in
 * file order. Set-up records go to TakeSetupRecord, the others through BlockOfRecord to
 * TPageDoc::Append.
 */
#include "core/PageLoad.h"

#include "core/SetupCodec.h"
#include "core/FileNames.h"
#include "core/FlowFile.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

void TakeSetupRecord(const FlowRecord& record, bool mainFile, TPageLoadFront& front) {
  if (mainFile) {
    SetupRec.cno = record.cno;
    SetupRec.cmt = record.cmt;
    SetupRec.val1 = record.val1;
    SetupRec.val2 = record.val2;
    SetupRec.val3 = record.val3;
  }
  // Decoded for a sub-program's file too, which leaves SetupRec as it was; a cno other than 7 or 8
  // changes nothing.
  const int val[3] = {record.val1, record.val2, record.val3};
  DecodeSetupVal(record.cno, val);
  // Zero leaves the button as it stands, a positive result shows it, a negative one hides it.
  if (const int wanted = SetupButtonAfterSetupRecord(); wanted != 0) front.ShowSetupButton(wanted > 0);
}

// A block line as a record; the document keeps of it what the kind has.
QWEAVE BlockOfRecord(const FlowRecord& r) {
  QWEAVE block;
  CopyBlockContent(block, r);
  return block;
}

}  // namespace

PageLoad LoadFlowDocument(const QString& path, TPageDoc& doc, TPageLoadFront& front, LoadSetup setup,
                          const PageLoadSteps& steps) {
  const bool takeSetup = setup == LoadSetup::Take;
  const QString file = FlowFileToOpen(path);
  FlowFileData data;
  const FlowReadResult read = ReadFlowFile(file, data);
  if (read != FlowReadResult::Ok) {
    if (steps.notRead) steps.notRead(file);
    if (read == FlowReadResult::NotFlowFile) front.ShowFileMessage(NotFlowFileMessage(file));
    return PageLoad::NotRead;
  }
  if (steps.read) steps.read();

  // Emptied before the questions below, so a declined file leaves an empty page that already bears
  // the new path.
  doc.Clear();
  doc.Path = path;
  doc.Modified = false;
  if (takeSetup) front.ShowSetupButton(false);
  if (takeSetup && ProductNo < 3) {
    SetupFlags.useLcd = false;
    front.ShowLcdButton(false);
  }
  if (!AcceptFlowFile(data, [&front](const FileMessage& m) { return front.ShowFileMessage(m); }))
    return PageLoad::Declined;

  // Names the file does not set keep their present text.
  if (takeSetup && data.isMain)
    for (int k = 0; k < kConnCount; ++k)
      if (data.connNameSet[k]) ConnName[k] = data.connName[k];
  for (const FlowRecord& record : data.records) {
    if (record.isSetup()) {
      if (takeSetup) TakeSetupRecord(record, data.isMain, front);
      // Written by an older release: the next save writes the present layout.
      if (!record.numberedZero) doc.Modified = true;
      continue;
    }
    doc.Append(BlockOfRecord(record));
    if (takeSetup && SetFlagsForBlock(record)) front.ShowLcdButton(true);
  }
  if (steps.loaded) steps.loaded();
  // Asked after the loop because any block may have turned a flag on; this step only shows the
  // button, never hides it.
  if (takeSetup && SetupButtonWantedByFlags()) front.ShowSetupButton(true);
  if (const auto damaged = DamagedLinesMessage(file, data)) front.ShowFileMessage(*damaged);
  return PageLoad::Loaded;
}
