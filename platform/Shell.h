#pragma once
// Starting a file, a folder, a web page or a program the way the desktop opens
// it, and waiting for it without freezing the window.
//
// - An executable file is run directly; every argument is handed over as one
//   argument as it stands (no shell, no command string).
// - A folder, any other file or an address with a scheme ("https://...") is
//   handed to the desktop's opener (xdg-open) as one argument; the wait lasts
//   until the opener returns, and an opener that reports failure counts as a
//   failed start.
// The wait handles the application's events every few milliseconds. When the
// application quits during the wait, the started program is left running.
#include <QString>
#include <QStringList>

enum class ShellStatus {
  Finished,     // started and ended (whatever its own exit code)
  NotFound,     // the file or folder does not exist; nothing was started
  StartFailed,  // it exists but could not be started or opened
  LeftRunning,  // the application quit during the wait
};

struct ShellResult {
  ShellStatus status = ShellStatus::StartFailed;
  int exitCode = -1;  // of the program (or the opener); -1 when not known
  QString error;      // what went wrong, for a message
};

// Starts `target` (a path or an address) and waits until it ends.
ShellResult ShellExecuteAndWait(const QString& target, const QStringList& arguments = {});

// True for text that names an address ("scheme://...") rather than a path.
bool IsShellAddress(const QString& target);

// The desktop's opener, "xdg-open" unless set (tests point it at a script).
QString ShellOpener();
void SetShellOpener(const QString& program);
