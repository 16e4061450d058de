// Build commands of the main window: saving the pages before a build, the build
// dialog, the build-job mode and the build folder.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "blocks/V_Build.h"
#include "core/FileNames.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Process.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

namespace {

bool g_buildRunning = false;

// The question before a page is overwritten (build-job mode 1), in the
// settings message box, where the mode can be changed too: 1 goes ahead.
int AskBeforeOverwrite() { return AskSettingsBox(TfrmMsgBox::kBuildJobMode); }

}  // namespace

void TfrmMain::ConnectBuildCommands() {
  if (!frmBuild) frmBuild = new TfrmBuild(this);
  connect(mmBuild, &QAction::triggered, this, &TfrmMain::mmBuildClick);
  connect(btnBuild, &QPushButton::clicked, this, &TfrmMain::mmBuildClick);
  connect(mmBuildPathName, &QAction::triggered, this, &TfrmMain::mmBuildPathNameClick);
  connect(mmBuildOverWrite, &QAction::triggered, this, &TfrmMain::mmBuildOverWriteClick);
  connect(mmBuildConfirm, &QAction::triggered, this, &TfrmMain::mmBuildConfirmClick);
  connect(mmBuildHistory, &QAction::triggered, this, &TfrmMain::mmBuildHistoryClick);
  for (QAction* a : {mmBuild, mmBuildPathName, mmBuildOverWrite, mmBuildConfirm, mmBuildHistory}) a->setEnabled(true);
  btnBuild->setEnabled(true);
}

void TfrmMain::FlowSourceChanged(TfrmProg* page) {
  if (frmBuild && page && page->memoCodeView->isVisible()) frmBuild->GenerateFlowSource(page->memoCodeView);
}

void TfrmMain::mmBuildClick() {
  // One build at a time, also when a click arrives while a build waits.
  if (g_buildRunning || HiddenRunActive()) return;
  TfrmProg* page = Page(CurPage);
  if (!page || page->BlockCount() == 0) return;
  if (HandOffRefuses()) return;  // the build reloads the pages
  struct Running {
    Running() { g_buildRunning = true; }
    ~Running() { g_buildRunning = false; }
  } running;

  if (BuildJob == 0 && page->Doc.Path.isEmpty()) {
    // A file that is not the page's own is never replaced unasked: the page
    // takes the first default name from its own on that no file holds, and
    // with none left the save dialog asks for one. A C page is written
    // under exactly that name, without an extension.
    const auto defaultName = CurPage > 0 ? DefaultSubName : DefaultMainName;
    const int k = FirstFreeDefaultNo(DatPath_, defaultName, CurPage > 0 ? CurPage : NewFileNo, PageFileExts(!FlowStyle()));
    if (k >= 0) page->ShowPath(JoinPath(DatPath_, defaultName(k)));
  }
  if (!SaveBeforeBuild()) return;

  if (ShowModal(frmBuild) == mrOk) {
    if (frmBuild->ckDownLoad->isChecked()) mmDownLoadClick();
    frmBuild->HexReady = 0;
  } else {
    ShowPage(Page(CurPage));
  }
}

bool TfrmMain::SaveBeforeBuild() {
  // The C-Code style saves its one page through the C-Code commands.
  if (!mmQWeave->isChecked()) return SaveCodeBeforeBuild();
  for (int p = kMaxPages - 1; p >= 0; --p) {
    TfrmProg* page = Page(p);
    if (!page || !page->Modified) continue;
    if (page->isMaximized()) page->showNormal();
    ShowPage(page);
    const QString path = page->Doc.Path;
    if (path.isEmpty()) {
      CurPage = p;
      SaveFlowFile();
    } else {
      dlgSaveFileName = RemoveFileExt(path) + QStringLiteral(".") + kFlowExt;
      if (BuildJob == 1) {
        if (AskBeforeOverwrite() != mrOk) return false;
        SetBuildJob(BuildJob);
      }
      if (BuildJob == 2) dlgSaveFileName = HistoryName(dlgSaveFileName);
      if (page->SavePage(dlgSaveFileName)) {
        if (p > 0) {
          const int current = CurPage;
          CurPage = p;
          UpdateSubCallNames(dlgSaveFileName);
          CurPage = current;
        }
        page->SetModified(false);
      }
    }
    if (page->Modified) {
      CurPage = p;
      return false;
    }
  }
  CurPage = 0;
  TfrmProg* main = Page(0);
  dlgSaveFileName = main ? RemoveFileExt(main->Doc.Path) + QStringLiteral(".") + kFlowExt : QString();
  return true;
}

void TfrmMain::SetBuildJob(int mode) {
  BuildJob = mode;
  QAction* items[] = {mmBuildOverWrite, mmBuildConfirm, mmBuildHistory};
  if (mode >= 0 && mode <= 2) {
    items[mode]->setChecked(true);
  } else {
    grpBuildJob->setExclusive(false);
    for (QAction* a : items) a->setChecked(false);
    grpBuildJob->setExclusive(true);
  }
  const QString text = (mode >= 0 && mode <= 2) ? Msg(kMsgBuildModeOverwrite + mode) : QString();
  sBar->SetText(2, QStringLiteral("Mode : ") + text);
}

void TfrmMain::mmBuildPathNameClick() {
  if (frmBuild) frmBuild->ChooseBuildPath();
}

void TfrmMain::mmBuildOverWriteClick() { SetBuildJob(0); }
void TfrmMain::mmBuildConfirmClick() { SetBuildJob(1); }
void TfrmMain::mmBuildHistoryClick() { SetBuildJob(2); }
