#pragma once
// Memos used as logs of the link.
#include <QString>

class QPlainTextEdit;

// The main window's received-line log keeps this many of the latest lines.
constexpr int kMainLogLines = 5000;

// Lines of a log memo: 0 when empty; a trailing line break adds none.
int LogLineCount(const QPlainTextEdit* memo);
// Adds a line. With `clearAbove` > 0 the memo is first cleared when it already
// holds more than that many lines; with `keepLast` > 0 only the latest lines stay.
void AddLogLine(QPlainTextEdit* memo, const QString& line, int clearAbove = 0);
void AddLogLineKeeping(QPlainTextEdit* memo, const QString& line, int keepLast);
