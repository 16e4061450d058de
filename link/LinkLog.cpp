/*
 * Appends lines to log memos, limiting growth by wiping the memo or by dropping its oldest lines.
 */
#include "link/LinkLog.h"

#include <QPlainTextEdit>
#include <QTextBlock>

int LogLineCount(const QPlainTextEdit* memo) {
  const QTextDocument* doc = memo->document();
  if (doc->isEmpty()) return 0;
  // A block's length counts its separator, so 1 means an empty last block.
  return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

void AddLogLine(QPlainTextEdit* memo, const QString& line, int clearAbove) {
  if (!memo) return;
  // With clearAbove 100 the memo reaches 101 lines before it is wiped.
  if (clearAbove > 0 && LogLineCount(memo) > clearAbove) memo->clear();
  memo->appendPlainText(line);
}

void AddLogLineKeeping(QPlainTextEdit* memo, const QString& line, int keepLast) {
  if (!memo) return;
  if (memo->maximumBlockCount() != keepLast) memo->setMaximumBlockCount(keepLast);
  memo->appendPlainText(line);
}
