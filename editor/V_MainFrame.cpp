// What other windows and the page loader ask of the main window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "blocks/V_Build.h"
#include "platform/AppPaths.h"
#include "core/Globals.h"
#include "editor/PaletteButton.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "link/LinkLog.h"
#include "platform/StatusBar.h"
#include "shared/FileBoxes.h"

// Setting the mark from code emits no triggered signal, so mmSetupButtonClick does not run and no
// dialog opens.
void TfrmMain::ShowSetupButton(bool shown) {
  mmSetupButton->setChecked(shown);
  btnSetup->setVisible(shown);
}

void TfrmMain::ShowLcdButton(bool shown) { btnLcd->setVisible(shown); }

bool TfrmMain::ShowFileMessage(const FileMessage& message) { return ShowFileBox(message); }

QWidget* TfrmMain::Window() { return this; }

QString TfrmMain::MainCaption() const { return windowTitle(); }

bool TfrmMain::FlowStyle() const { return mmQWeave->isChecked(); }

// The part of the frame's height beyond the client height is taken to lie wholly above the client.
// With a frame at top 100, heights 800 and 770 and a top bar of 40, y is 100 + 30 + 40 = 170.
QPoint TfrmMain::CodeLibraryCorner() const {
  const QRect frame = frameGeometry();
  return {frame.left() + btnCLib->x(), frame.top() + (frame.height() - ClientHeight()) + pnlTop->height()};
}

// The pointer leads to the page's own document, so it must not be kept beyond the page's life; a
// page that is not there gives null.
const TPageDoc* TfrmMain::PageDocument(int page) const {
  const TfrmProg* form = Page(page);
  return form ? &form->Doc : nullptr;
}

// The count comes from FlowCount, so a C-Code page offers 0 blocks whatever its document holds.
CodeGen::PageRef TfrmMain::PageSource(int page) const {
  const TfrmProg* form = Page(page);
  if (!form) return {};
  return {form->Doc.Data(), form->FlowCount(), form->windowTitle(), form->Doc.Path};
}

QPlainTextEdit* TfrmMain::PageCodeMemo(int page) const {
  const TfrmProg* form = Page(page);
  return form ? form->memoCode : nullptr;
}

QPlainTextEdit* TfrmMain::PageCodeView(int page) const {
  const TfrmProg* form = Page(page);
  return form ? form->memoCodeView : nullptr;
}

// The build reads the Main page again for its blocks; the set-up in force is
// the one the build was made with, whatever the file holds.
bool TfrmMain::ReloadMainPage() {
  // CurPage is set to 0 and not put back here, also when the load fails.
  CurPage = 0;
  TfrmProg* main = Page(0);
  return main && main->LoadPage(main->Doc.Path, LoadSetup::Keep);
}

void TfrmMain::ShowBuildPath(const QString& buildDir) { mmBuildPathName->setText(buildDir); }

bool TfrmMain::PowerOnRun() const { return frmBuild && frmBuild->ckPwrOnRun->isChecked(); }

void TfrmMain::ShowLinkStatus(const QString& text, const QString& hint) {
  if (sBar) sBar->SetText(0, text, hint);
}

void TfrmMain::AddLinkLog(const QString& line) {
  if (memoMsg) AddLogLineKeeping(memoMsg, line, kMainLogLines);
}

void TfrmMain::ShowExpertItems() {
  if (mmLangEdit) mmLangEdit->setVisible(true);
  if (memoMsg) memoMsg->setVisible(true);
}

// ChooseHexFile sets this path, and a cancelled download dialog empties it.
QString TfrmMain::HexFilePath() const { return dlgOpenFileName; }

// The panel shows only the folder, until the next LayoutTopBar writes DatPath_ there.
void TfrmMain::SetHexFilePath(const QString& path) {
  dlgOpenFileName = path;
  pnlUserPath->setText(ExtractFilePath(path));
}
