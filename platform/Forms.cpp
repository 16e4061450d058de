#include "platform/Forms.h"

#include <QDialog>
#include <QPlainTextEdit>

#include "platform/Dialogs.h"

int ShowModal(QDialog* form) {
  form->setResult(mrNone);
  if (HasModalHandler()) {
    form->show();
    const int result = RunModalHandler(form);
    form->hide();
    return result;
  }
  const int result = form->exec();
  return result == QDialog::Rejected ? mrCancel : result;
}

int TextLineCount(const QString& text) {
  if (text.isEmpty()) return 0;
  int lines = text.count(QLatin1Char('\n')) + 1;
  if (text.endsWith(QLatin1Char('\n'))) --lines;
  return lines;
}

int MemoLineCount(const QPlainTextEdit* memo) { return TextLineCount(memo->toPlainText()); }
