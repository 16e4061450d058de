// File commands of the main window: New, Open, Save, the default and history
// names of pages, sub-program numbers and the save folders.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/BlockRules.h"
#include "core/FileNames.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

// Whether New gives the connector set-up a reset (SetupDef 2 asks).
bool NewResetsSetup() {
  // SetupDef 1 resets without a question, 2 resets only when the box returns mrOk, and any other
  // value keeps the set-up.
  if (SetupDef == 1) return true;
  if (SetupDef != 2) return false;
  return AskSettingsBox(TfrmMsgBox::kSetupDefMode) == mrOk;
}

// Runs `handler` on a double-click of a label.
class DoubleClickFilter : public QObject {
 public:
  // A QLabel has no double-click signal, so the event is caught in a filter. The filter belongs to
  // `parent` and is deleted with it.
  DoubleClickFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      handler_();
      // True ends the event here, so the label does not handle the double-click as well.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void TfrmMain::ConnectFileCommands() {
  const std::pair<QAction*, void (TfrmMain::*)()> items[] = {
      {mmNew, &TfrmMain::mmNewClick}, {mmOpen, &TfrmMain::mmOpenClick}, {mmSave, &TfrmMain::mmSaveClick},
      {mmSetDefPath, &TfrmMain::mmSetDefPathClick}, {mmInitDefPath, &TfrmMain::mmInitDefPathClick}};
  for (const auto& [action, handler] : items) {
    connect(action, &QAction::triggered, this, handler);
    action->setEnabled(true);
  }
  const std::pair<QPushButton*, void (TfrmMain::*)()> buttons[] = {
      {btnNew, &TfrmMain::mmNewClick}, {btnOpen, &TfrmMain::mmOpenClick}, {btnSave, &TfrmMain::mmSaveClick}};
  for (const auto& [button, handler] : buttons) connect(button, &QPushButton::clicked, this, handler);
  btnNew->setEnabled(true);
  btnOpen->setEnabled(true);
  // The folder items depend on paths that change while the program runs, so they are brought up to
  // date each time the menu opens.
  connect(mmSaveFolder, &QMenu::aboutToShow, this, &TfrmMain::mmSaveFolderClick);
  pnlUserPath->installEventFilter(new DoubleClickFilter(pnlUserPath, [this] { pnlUserPathDblClick(); }));
}

// --- Questions ---------------------------------------------------------------------

// Asks before the edits of pages first..last are discarded: the current page
// when it is modified (unless `askEmptyCurrent` is false and it holds nothing),
// any other open page when it holds modified blocks. True when nothing would
// be lost or the user answers Yes.
bool TfrmMain::ConfirmDiscard(int first, int last, int message, bool askEmptyCurrent) {
  // Example: with page 0 current and pages 0 to 3 checked, a modified page 2 without blocks raises
  // no question, while a modified page 3 with blocks does and has its title put above the message.
  // The current page is not listed by title.
  bool ask = false;
  QStringList others;
  for (int page = first; page <= last; ++page) {
    TfrmProg* form = Page(page);
    if (!form || !form->Modified) continue;
    if (page == CurPage) {
      if (askEmptyCurrent || form->BlockCount() > 0) ask = true;
    } else if (form->BlockCount() > 0) {
      ask = true;
      others << form->windowTitle();
    }
  }
  if (!ask) return true;
  QString text = Msg(message);
  if (!others.isEmpty()) text = others.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + text;
  return AppMessageBox(text, Msg(kMsgAttention), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// --- New, Open, Save ------------------------------------------------------------------

void TfrmMain::mmNewClick() {
  TfrmProg* page = Page(CurPage);
  if (!page || HandOffRefuses()) return;
  if (CurPage == 0) {
    const int after = NewFileNoAfter(page->Doc.Path);
    if (after >= 0) {
      // NextNewFileNo searches from NewFileNo, so the starting number has to be stored first. A
      // negative result leaves the number alone.
      NewFileNo = after;
      NewFileNo = NextNewFileNo();
    }
  }
  // The range matches what New empties: in the flow style ResetPages clears the current page and
  // those after it, in the C-Code style only the current page changes.
  if (!ConfirmDiscard(CurPage, FlowStyle() ? kMaxPages - 1 : CurPage, kMsgDiscardChanges)) return;
  // With the path empty, the next save proposes a default name instead of the old file.
  page->ShowPath(QString());

  const TBoardSetup before = BoardSetup;
  // Must run before WriteCodeTemplate, which writes the header from BoardSetup. The copy taken
  // above shows afterwards whether the reset changed anything.
  DefaultSetup(NewResetsSetup());

  if (FlowStyle()) {
    ResetPages();
    page->memoCodeView->clear();
  } else {
    WriteCodeTemplate();
  }
  // A new sub-program keeps the Main program: the set-up it reset is a
  // change of the Main program.
  if (CurPage > 0 && !(BoardSetup == before)) SetupChanged();
  ShowPage(Page(CurPage));
}

void TfrmMain::mmOpenClick() {
  if (!Page(CurPage) || HandOffRefuses()) return;
  // Opening on the Main page of the flow style closes the sub pages, so their edits are asked
  // about too. On a sub page only that page is asked about here; OpenFlowFile asks about others
  // that hold the same file.
  const int last = FlowStyle() && CurPage == 0 ? kMaxPages - 1 : CurPage;
  if (!ConfirmDiscard(CurPage, last, kMsgDiscardAndOpen)) return;
  if (FlowStyle() ? OpenFlowFile() : OpenCodeFile()) ShowPage(Page(CurPage));
  pnlUserPath->setText(DatPath_);
}

void TfrmMain::mmSaveClick() {
  if (FlowStyle())
    SaveFlowFile();
  else
    SaveCodeFile();
  pnlUserPath->setText(DatPath_);
}

QString TfrmMain::FileFilter() const { return PageFileFilter(!mmQWeave->isChecked()); }

// The folder against which sub-program names are compared, shortened and resolved. OpenFlowFile,
// UpdateSubCallNames, SubNumberForFile and LoadSubProgram all use it, so a name stored by one is
// understood by the others.
QString TfrmMain::ProgramFolder() const {
  const TfrmProg* main = Page(0);
  return ProgramFolderOf(main ? main->Doc.Path : QString(), DatPath_);
}

// Everything that can refuse (the dialog, the test for the Main program, the question about edits)
// comes before the first page is cleared, so a refusal loses no blocks.
bool TfrmMain::OpenFlowFile() {
  TfrmProg* page = Page(CurPage);
  if (!page) return false;
  FileDialogCall call;
  call.folder = DatPath_;
  call.filter = FileFilter();
  const QString path = AppFileDialog(call);
  if (path.isEmpty()) return false;
  TfrmProg* main = Page(0);
  // A sub page never holds the Main program: it would call itself.
  if (CurPage > 0 && main && SameFlowFile(path, main->Doc.Path)) {
    AppMessageBox(QStringLiteral("Can't Open MAIN as SUB"), QStringLiteral("Warning"), MB_OK | MB_ICONWARNING);
    return false;
  }
  dlgOpenFileName = path;

  // Opening into a sub page: another sub page that holds the same file is
  // closed, after asking when it holds edits.
  std::vector<int> sameFile;
  if (CurPage > 0 && main) {
    const QString folder = ProgramFolder();
    for (const QWEAVE* b : main->Doc.Blocks()) {
      // In a call block val1 is the page number and cmt names the file. The page being opened into
      // is left out, as are calls whose page is not open.
      if (b->cno == kSubCall && SameCalledFile(b->cmt, path, folder) && b->val1 != CurPage && Page(b->val1))
        sameFile.push_back(b->val1);
    }
    for (int other : sameFile) {
      TfrmProg* form = Page(other);
      if (form && form->Modified && form->BlockCount() > 0 &&
          AppMessageBox(form->windowTitle() + QStringLiteral("\r\n") + Msg(kMsgDiscardAndOpen), Msg(kMsgAttention),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    }
  }

  frmMain->ClipClear();
  if (CurPage == 0) {
    // A new Main program makes the open sub pages meaningless: each is cleared and closed, while
    // page 0 stays open to receive the file.
    for (int p = 0; p < kMaxPages; ++p) {
      TfrmProg* form = Page(p);
      if (!form) continue;
      form->ClearPage();
      form->pmCopy->setChecked(false);
      if (p > 0) ClosePage(p);
    }
  } else {
    page->ClearPage();
    page->pmCopy->setChecked(false);
    for (int other : sameFile) ClosePage(other);
    if (main) {
      for (int i = 0; i < main->Doc.Count(); ++i) {
        QWEAVE* b = main->Doc.Blocks()[i];
        // Calls that already hold this path are skipped, so opening the same file again does not
        // mark the Main program as modified.
        if (b->cno != kSubCall || b->val1 != CurPage || b->cmt == path) continue;
        b->cmt = path;  // the file the user chose, wherever it is
        main->RedrawBlock(i);
        main->SetModified(true);  // the Main file must name it
      }
    }
  }

  page->scrVerBar->setValue(0);
  page->scrHorBar->setValue(0);
  page->SetModified(false);
  page->LoadPage(path);

  DatPath_ = ExtractFilePath(path);
  // The process's current folder follows the opened file, so relative names resolve from there.
  QDir::setCurrent(DatPath_);
  ShowPaletteOptions();
  if (page->memoCodeView->isVisible()) FlowSourceChanged(page);
  return true;
}

// Saves the page numbered CurPage, so a caller must set CurPage first, as SaveBeforeBuild does. On
// failure the page stays modified, which is how SaveBeforeBuild notices that it has to stop.
bool TfrmMain::SaveFlowFile() {
  TfrmProg* page = Page(CurPage);
  if (!page) return false;
  QString name = page->Doc.Path;
  if (name.isEmpty())
    name = JoinPath(DatPath_, CurPage > 0 ? DefaultSubName(CurPage) : DefaultMainName(NewFileNo));

  FileDialogCall call;
  call.save = true;
  call.folder = DatPath_;
  // The name is offered without its extension. If the answer has none either, it is added below,
  // before the history name is made from it.
  call.fileName = RemoveFileExt(name);
  call.filter = FileFilter();
  call.defaultSuffix = kFlowExt;
  dlgSaveFileName = call.fileName;
  QString chosen = AppFileDialog(call);
  if (chosen.isEmpty()) return false;
  if (FileExt(chosen).isEmpty()) chosen += QLatin1Char('.') + kFlowExt;
  // Holds the name as chosen; with the history mode on, the page itself is written under the
  // history name made next.
  dlgSaveFileName = chosen;
  if (mmBuildHistory->isChecked()) chosen = HistoryName(chosen);

  const bool saved = page->SavePage(chosen);
  if (saved) {
    if (CurPage > 0) UpdateSubCallNames(chosen);
    page->SetModified(false);
  }
  DatPath_ = ExtractFilePath(chosen);
  return saved;
}

// Which calls are renamed depends on CurPage, not on `path`: only blocks whose val1 equals it are
// touched. SaveBeforeBuild therefore sets CurPage to the saved page around this call.
void TfrmMain::UpdateSubCallNames(const QString& path) {
  TfrmProg* main = Page(0);
  if (!main) return;
  const int page = CurPage;
  // In the Main program's folder the calls hold the name alone; a file saved
  // elsewhere keeps its whole path, so that the calls still find it.
  const QString name = CallNameFor(path, ProgramFolder());
  bool renamed = false;
  for (int i = 0; i < main->Doc.Count(); ++i) {
    QWEAVE* b = main->Doc.Blocks()[i];
    if (b->cno != kSubCall || b->val1 != page || b->cmt == name) continue;
    b->cmt = name;
    // The block stands on the Main page, and captions are built with CurPage in their context, so
    // CurPage is 0 for the redraw and is put back at once.
    CurPage = 0;
    main->RedrawBlock(i);
    CurPage = page;
    renamed = true;
  }
  // The Main file must name the sub page's new file; the same name again
  // changes nothing.
  if (renamed) main->SetModified(true);
}

// Discards without asking; mmNewClick has asked before. With CurPage 2, pages 0 and 1 are kept,
// page 2 is emptied but stays open, and the open pages from 3 on are emptied and closed.
void TfrmMain::ResetPages() {
  frmMain->ClipClear();
  const int first = CurPage;
  for (int p = first; p < kMaxPages; ++p) {
    TfrmProg* form = Page(p);
    if (!form) continue;
    form->ClearPage();
    form->pmCopy->setChecked(false);
    form->SetModified(false);
    if (p != first) ClosePage(p);
  }
}

// --- Names ----------------------------------------------------------------------------

// The number is free when no file of a name the current style writes exists.
int TfrmMain::NextNewFileNo() { return FirstFreeNewFileNo(DatPath_, NewFileNo, PageFileExts(!FlowStyle())); }

// The name depends on the current time, so call this once per save and reuse the result; a second
// call may give another name.
QString TfrmMain::HistoryName(const QString& path) {
  return MakeHistoryName(path, EdtStyle, QDateTime::currentDateTime());
}

// A result of 0 means that no number is free and the user has already been told. Without a Main
// page the answer is 1.
int TfrmMain::SubNumberForFile(const QString& name) {
  TfrmProg* main = Page(0);
  const int number =
      main ? FreeSubNumber(main->Doc.Data(), main->Doc.Count(), name, CurPage == 0, ProgramFolder()) : 1;
  if (number == 0) NoSubNumberLeft();
  return number;
}

void TfrmMain::NoSubNumberLeft() {
  const QString text = LangNo == 0 ? QStringLiteral("サブプログラムの番号 (Sub-1 ～ Sub-%1) はすべて使われています。")
                                   : QStringLiteral("Every sub-program number (Sub-1 to Sub-%1) is in use.");
  AppMessageBox(text.arg(kLastPlainSubPage), Msg(kMsgAttention), MB_OK | MB_ICONWARNING);
}

bool TfrmMain::LoadSubProgram(int page, const QString& callName) {
  // Page 0 is refused because it holds the Main program.
  if (page < 1 || page >= kMaxPages) return false;
  // An open page is reused, after a question when it holds modified blocks; a No returns before
  // anything is changed.
  if (TfrmProg* open = Page(page)) {
    if (open->Modified && open->BlockCount() > 0 &&
        AppMessageBox(open->windowTitle() + QStringLiteral("\r\n") + Msg(kMsgDiscardAndOpen), Msg(kMsgAttention), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
      return false;
    ShowPage(open);
  } else {
    OpenPage(page);
  }
  const QString path = SubProgramPath(callName, ProgramFolder());
  if (path.isEmpty()) return false;
  return Page(page)->LoadPage(path);
}

// --- Save folders -------------------------------------------------------------------------

namespace {
QString InstallUserFolder() { return ProgramDir() + NativePath(CommonText::At(CommonText::UserDir, ProductNo)); }
}  // namespace

// The way back to the install folder is offered only while the default folder differs from it.
void TfrmMain::mmSaveFolderClick() {
  const QString folder = InstallUserFolder();
  const bool differs = DefPath_ != folder;
  mmInitDefPath->setVisible(differs);
  if (differs) mmInitDefPath->setText(Msg(kMsgBackToInstallFolder) + QStringLiteral(" >> ") + folder);
}

// Changes only the folder in use; the default itself stays. mmInitDefPathClick below resets both.
void TfrmMain::mmSetDefPathClick() {
  DatPath_ = DefPath_;
  pnlUserPath->setText(DatPath_);
}

void TfrmMain::mmInitDefPathClick() {
  DefPath_ = InstallUserFolder();
  DatPath_ = DefPath_;
  pnlUserPath->setText(DatPath_);
}

void TfrmMain::pnlUserPathDblClick() {
  const QString text = Msg(kMsgSetAsDefault) + QStringLiteral(" : ") + Msg(kMsgSaveFolder) + QStringLiteral("\r\n") + DatPath_;
  if (AppMessageBox(text, Msg(kMsgConfirmation), MB_YESNO | MB_ICONWARNING) != IDYES) return;
  // The reverse of mmSetDefPathClick: the folder in use becomes the default, and the menu item is
  // relabelled to show where it now leads.
  DefPath_ = DatPath_;
  mmSetDefPath->setText(Msg(kMsgBackToDefaultFolder) + QStringLiteral(" >> ") + DefPath_);
}

// --- Command line ----------------------------------------------------------------------------

void TfrmMain::LoadCommandLineFile(const QString& name) {
  TfrmProg* main = Page(0);
  if (!main || name.isEmpty()) return;
  // A relative name is resolved against the process's current folder, so this must come before
  // setCurrent below changes it: from /work, sub/x becomes /work/sub/x.
  const QString path = QFileInfo(name).absoluteFilePath();
  dlgOpenFileName = path;
  frmMain->ClipClear();
  CurPage = 0;
  if (FlowStyle()) {
    main->scrVerBar->setValue(0);
    main->scrHorBar->setValue(0);
    main->LoadPage(path);
    main->SetModified(false);
    DatPath_ = ExtractFilePath(path);
  } else {
    // LoadCodeFile sets DatPath_ itself, and only when the file could be read, so this branch does
    // not set it.
    LoadCodeFile(path);
  }
  QDir::setCurrent(DatPath_);
  ShowPaletteOptions();
}
