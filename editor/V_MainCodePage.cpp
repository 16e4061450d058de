// The C-Code edit style's Main page: the template of a new page, opening and
// saving C files with the set-up carried in their header, the header rewrite
// after the set-up dialog, and the C view of a flow page.
#include <QAction>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextDocument>
#include <algorithm>

#include "core/CodeGen.h"
#include "core/SetupCodec.h"
#include "blocks/V_Build.h"
#include "core/CodePage.h"
#include "core/FileNames.h"
#include "shared/FileBoxes.h"
#include "editor/V_Main.h"
#include "shared/V_MsgBox.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

// The lines a new page gets after its header.
QStringList CodeTemplateBody(int tabSpaces) {
  return {QStringLiteral("// Program Name : "),
          CodeGen::RuleLine(),
          QStringLiteral("void user_main(void)"),
          QStringLiteral("{"),
          CodeGen::IndentBlanks(1, tabSpaces) + QLatin1Char(';'),
          QStringLiteral("}"),
          CodeGen::RuleLine()};
}

void ReportReadError(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Can't perform one of the following file operations: Open, Seek, Read, Close.\r\n") + path;
  if (!reason.isEmpty()) text += QStringLiteral("\r\n") + reason;
  AppMessageBox(text, QStringLiteral("File Error"), MB_OK | MB_ICONWARNING);
}

// setPlainText also drops the memo's undo history, so no text put in here can be undone by the
// user.
void SetMemoText(TfrmProg* page, const QStringList& lines) {
  page->memoCode->setPlainText(lines.join(QLatin1Char('\n')));
}

// The lines of the page's C text as the memo holds them: unlike its plain
// text, a no-break space or a line separator inside a line stays as it is.
QStringList CodeTextLines(const TfrmProg* page) {
  // The raw text separates paragraphs with U+2029. Only that character becomes a line break here,
  // so the result can go through TextLines like the text of a file.
  QString text = page->memoCode->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return TextLines(text);
}

}  // namespace

// Writes the header into an in-memory listing from the current BoardSetup. The new-page template
// and RewriteCodeHeader both take their lines from here, so BoardSetup must hold the wanted set-up
// before either runs. A null page gives an empty title.
QStringList TfrmMain::CodeHeaderLines(const TfrmProg* page) const {
  CodeGen::SourceHeaderText header;
  header.title = page ? page->windowTitle() : QString();
  header.mainCaption = windowTitle();
  header.buildDir = CodeBuildDir();
  CodeGen::Listing listing(false, 0);
  CodeGen::WriteSourceHeader(header, BoardSetup, listing);
  return listing.Lines();
}

// The folder chosen in the build dialog wins. Without a dialog, or while its folder is empty, the
// folder of BatFile_ is used.
QString TfrmMain::CodeBuildDir() const {
  if (frmBuild && !frmBuild->BuildDir.isEmpty()) return frmBuild->BuildDir;
  return ExtractFilePath(NativePath(BatFile_));
}

void TfrmMain::WriteCodeTemplate() {
  CurPage = 0;
  TfrmProg* main = Page(0);
  if (!main) return;
  main->CodeLines = 0;
  main->SetModified(false);
  SetMemoText(main, CodeHeaderLines(main) + CodeTemplateBody(TAB_Spc_));
  main->CodeLines = MemoLineCount(main->memoCode);
  main->SetModified(false);
  // No file stands behind the new page, so the time stamp and the file form of the one loaded
  // before must not carry over to it.
  FileAgeStamp = QDateTime();
  CodeFile = CodeFileForm{};
}

bool TfrmMain::OpenCodeFile() {
  if (!Page(0)) return false;
  FileDialogCall call;
  call.folder = DatPath_;
  call.filter = FileFilter();
  const QString path = AppFileDialog(call);
  if (path.isEmpty()) return false;
  dlgOpenFileName = path;
  return LoadCodeFile(path);
}

// Reads the whole file before it touches the page, so a failed read leaves the text, path, stamp
// and set-up as they were. OpenCodeFile and the command line both load through here.
bool TfrmMain::LoadCodeFile(const QString& path) {
  TfrmProg* main = Page(0);
  if (!main) return false;
  QString text;
  QString reason;
  CodeFileForm form;
  if (!ReadCodeFile(path, text, &reason, &form)) {
    ReportReadError(path, reason);
    return false;
  }

  main->memoCode->setPlainText(text);
  main->CodeLines = MemoLineCount(main->memoCode);
  main->ShowPath(path);
  main->SetPageCaption(ExtractFileName(path));
  main->SetModified(false);
  DatPath_ = ExtractFilePath(path);
  FileAgeStamp = FileAge(path);
  // Kept for the next save: WriteCodePage hands this form to WriteCodeFile and names its encoding
  // when a line does not fit.
  CodeFile = std::move(form);

  const CodeHeaderValues header = ReadCodeHeader(TextLines(text));
  // A file whose header carries no set-up leaves the current one in force. The same holds for each
  // connector name below: only those the header sets are replaced.
  if (header.hasSetup) {
    SetupRec = SetupRecFromHeader(header);
    const int values[3] = {SetupRec.val1, SetupRec.val2, SetupRec.val3};
    DecodeSetupVal(SetupRec.cno, values);
  }
  for (int n = 0; n < kConnCount; ++n)
    if (header.nameSet[n]) ConnName[n] = header.name[n];
  return true;
}

bool TfrmMain::SaveCodeFile() {
  TfrmProg* main = Page(0);
  if (!main) return false;
  QString name = main->Doc.Path;
  if (name.isEmpty()) name = JoinPath(DatPath_, DefaultMainName(NewFileNo));

  FileDialogCall call;
  call.save = true;
  call.folder = DatPath_;
  call.fileName = RemoveFileExt(name) + QLatin1Char('.') + kCodeExt;
  call.filter = FileFilter();
  call.defaultSuffix = kCodeExt;
  QString chosen = AppFileDialog(call);
  if (chosen.isEmpty()) return false;
  // The history name is made from the user's choice before the write, so the page then carries the
  // history file's path, not the chosen one.
  if (mmBuildHistory->isChecked()) chosen = HistoryName(chosen);

  if (!WriteCodePage(chosen)) return false;
  // Reached only after a successful write; a cancelled or failed save keeps the old folder.
  DatPath_ = ExtractFilePath(chosen);
  return true;
}

// Writes the memo to `path` and, only on success, ties the page to that file. After a failure the
// page keeps its modified mark and its old path, and the user has already been told why, so
// callers just return.
bool TfrmMain::WriteCodePage(const QString& path) {
  TfrmProg* main = Page(0);
  if (!main) return false;
  const QStringList lines = CodeTextLines(main);
  const CodeWriteResult result = WriteCodeFile(path, lines, &CodeFile);
  if (result.unheldLine >= 0) {
    // Saved, the line would come back with '?' in place of its characters.
    const UnheldText unheld{UnheldText::CodeLine, result.unheldLine + 1, lines[result.unheldLine]};
    ShowFileBox(UnheldTextMessage(path, unheld, TextEncodingName(CodeFile.encoding)));
    return false;
  }
  if (!result) {
    ReportSaveError(path, result.error);
    return false;
  }
  main->SetModified(false);
  main->ShowPath(path);
  main->SetPageCaption(ExtractFileName(path));
  // The stamp must be taken again after each write, or CheckFileAge would take the page's own save
  // for a change made elsewhere.
  FileAgeStamp = FileAge(path);
  return true;
}

bool TfrmMain::HasInterruptSub() const {
  const TfrmProg* main = Page(0);
  return main && TextHasInterruptSub(main->memoCode->toPlainText());
}

// True means that the file changed after the stamp was taken and the user has been told. The box
// has only an OK button, so the caller has to stop by itself.
bool TfrmMain::CheckFileAge(const QString& path) {
  if (!FileChangedSince(path, FileAgeStamp)) return false;
  AppMessageBox(ExtractFileName(path) + QStringLiteral(" Modified. Please Reload File."), Msg(kMsgAttention),
                MB_OK | MB_ICONQUESTION);
  return true;
}

bool TfrmMain::SaveCodeBeforeBuild() {
  CurPage = 0;
  TfrmProg* main = Page(0);
  if (!main) return false;
  QString path = main->Doc.Path;
  // Set before the early returns below, so the flag follows the text also when there is nothing to
  // save.
  SetupFlags.userIntr = HasInterruptSub();
  if (path.isEmpty()) {
    SaveCodeFile();
    return !main->Modified;
  }
  // Comes before the test for edits: a file changed elsewhere stops the build even when the page
  // itself is unmodified.
  if (CheckFileAge(path)) return false;
  if (!main->Modified) {
    dlgSaveFileName = path;
    return true;
  }
  if (BuildJob == 1) {
    if (AskSettingsBox(TfrmMsgBox::kBuildJobMode) != mrOk) return false;
    // The box can change BuildJob, so the mode is applied again to the menu and status bar. The
    // test for 2 comes after it: a user who switches from 1 to 2 in the box gets a history file in
    // this same build.
    SetBuildJob(BuildJob);
  }
  if (BuildJob == 2) path = HistoryName(path);

  // A text the file cannot hold is not saved, so the build stops here rather
  // than compile an older file or '?' in place of the user's characters.
  if (!WriteCodePage(path)) return false;
  dlgSaveFileName = path;
  return true;
}

void TfrmMain::RewriteCodeHeader() {
  TfrmProg* main = Page(0);
  if (!main) return;
  // The old lines come from CodeTextLines rather than the memo's plain text, so special blanks in
  // the user's code survive the rewrite.
  SetMemoText(main, WithNewCodeHeader(CodeTextLines(main), CodeHeaderLines(main)));
}

void TfrmMain::mmCodeViewClick() {
  TfrmProg* page = Page(CurPage);
  if (!page) return;
  if (page->memoCodeView->isHidden()) {
    // Measured before the view appears. The C view gets a third and the page the rest, which also
    // takes the rounding: 1000 pixels split into 667 and 333.
    const int width = page->splCodeView->width();
    page->memoCodeView->show();
    page->splCodeView->show();
    page->splCodeView->setSizes({width - width / 3, width / 3});
    // Must follow show(): FlowSourceChanged does nothing for a view that is not visible.
    FlowSourceChanged(page);
  } else {
    page->memoCodeView->hide();
  }
}
