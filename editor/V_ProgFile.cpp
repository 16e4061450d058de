// The page's flow-program file: saving and loading a page.
#include <QTimer>

#include <optional>

#include "core/FileNames.h"
#include "core/FlowFile.h"
#include "core/PageLoad.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "shared/FileBoxes.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"

bool TfrmProg::SavePage(const QString& path) {
  // A text the file cannot hold would come back with '?' in it: not saved.
  if (const auto unheld = FirstUnheldFlowText(Tag == 0, ConnName, SetupRec, Doc.Data(), BlockCount())) {
    ShowFileBox(UnheldTextMessage(path, *unheld, TextEncodingName(TextEncoding::Ansi)));
    return false;
  }
  // The title line carries the caption the page has under its new name; a
  // failed save leaves the page as it was.
  const QString oldCaption = windowTitle();
  SetPageCaption(BaseFileName(path));
  const QByteArray bytes =
      FlowFileBytes(windowTitle(), frmMain->windowTitle(), ConnName, SetupRec, Doc.Data(), BlockCount());
  QString reason;
  if (!SaveFileBytes(path, bytes, &reason)) {
    setWindowTitle(oldCaption);
    ReportSaveError(path, reason);
    return false;
  }
  ShowPath(path);
  return true;
}

bool TfrmProg::LoadPage(const QString& path) { return LoadPage(path, Tag == 0 ? LoadSetup::Take : LoadSetup::Keep); }

bool TfrmProg::LoadPage(const QString& path, LoadSetup setup) {
  TPageDoc doc;
  std::optional<TPageBusy> busy;
  PageLoadSteps steps;
  steps.notRead = [this](const QString& file) { sBar->SetText(2, QStringLiteral("Can't Open ... ") + file); };
  steps.read = [&] {
    busy.emplace();
    ClearPage();
    ShowPath(path);
  };
  steps.loaded = [&] {
    SetPageCaption(BaseFileName(path));
    // The blocks are created as records first. A page on screen gets its
    // controls when the application next handles its events.
    const bool live = controlsLive_;
    controlsLive_ = false;
    for (const QWEAVE* record : doc.Blocks()) CreateBlockFrom(FlowCount(), *record);
    if (live) QTimer::singleShot(0, this, [this] { MaterializeControls(); });
    ShowBlockPos(BlockCount() - 1);
    if (doc.Modified) SetModified(true);
  };
  return LoadFlowDocument(path, doc, *frmMain, setup, steps) == PageLoad::Loaded;
}
