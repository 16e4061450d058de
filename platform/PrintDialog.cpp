// The print dialog seam (platform/Dialogs.h), apart from the other dialogs so
// that a program without printing does not link the print support.
#include <QPrintDialog>
#include <QPrinter>

#include "platform/Dialogs.h"

namespace {
PrintDialogHandler g_printDialogHandler;
}  // namespace

void SetPrintDialogHandler(PrintDialogHandler handler) { g_printDialogHandler = std::move(handler); }

bool AppPrintDialog(QPrinter& printer) {
  if (g_printDialogHandler) return g_printDialogHandler(printer);
  QPrintDialog dialog(&printer, BoxOwner());
  KeepBoxInFront(&dialog);
  return dialog.exec() == QDialog::Accepted;
}
