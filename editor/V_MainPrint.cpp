// Printing of the current flow page or of the C text of a C-Code program.
#include <QPlainTextEdit>
#include <QPrinter>

#include "editor/PagePrint.h"
#include "editor/PageWidgets.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"

namespace {

PrintJobText JobText(const TfrmProg* page) {
  PrintJobText job;
  job.fileCaption = page->windowTitle();
  job.title = AppTitle + QStringLiteral(" - [ ") + job.fileCaption + QStringLiteral(" ]");
  job.time = QDateTime::currentDateTime();
  // The panel's font is the one the block buttons inherit, so captions print in the face they have
  // on screen.
  job.font = page->pnlLayout->font();
  return job;
}

void ReportPrintFailure() {
  AppMessageBox(QStringLiteral("Can't start printing."), QStringLiteral("Print"), MB_OK | MB_ICONWARNING);
}

}  // namespace

void TfrmMain::mmPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  if (!AppPrintDialog(printer)) return;
  TPrinterCanvas canvas(printer);
  // The style in force decides what is printed: the current page's blocks, or the Main page's C
  // text.
  if (!EdtStyle)
    PrintFlowPage(CurPage, canvas);
  else
    PrintCodePage(canvas);
}

// The blocks are copied into rows first, each with its numbers, nesting level and caption, so the
// printing needs no access to the page. An empty page hands over an empty list.
void TfrmMain::PrintFlowPage(int page, TPrintCanvas& canvas) {
  const TfrmProg* form = Page(page);
  if (!form) return;
  std::vector<PrintFlowRow> rows;
  const int count = form->FlowCount();
  rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QWEAVE* block = form->Doc.Blocks()[i];
    rows.push_back({block->sno, block->cno, block->level, BlockCaption(page, i)});
  }
  if (!PrintFlowRows(canvas, JobText(form), rows, mmGrid->isChecked())) ReportPrintFailure();
}

void TfrmMain::PrintCodePage(TPrintCanvas& canvas) {
  const TfrmProg* main = Page(0);
  if (!main) return;
  const QString text = main->memoCode->toPlainText();
  // Splitting gives one part more than there are line ends: two lines that both end in a line feed
  // give three parts, the last one empty. TextLineCount limits how many are printed.
  const QStringList lines = text.split(QLatin1Char('\n')).mid(0, TextLineCount(text));
  if (!PrintTextLines(canvas, JobText(main), lines)) ReportPrintFailure();
}
