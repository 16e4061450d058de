#pragma once
// Starting another program with an argument list (never a command string) and
// waiting for it to end without freezing the window: the wait handles the
// application's events every few milliseconds.
#include <QString>
#include <QStringList>

enum class LaunchResult {
  Finished,     // started and ended with exit code 0
  Failed,       // ended with another exit code or by a crash
  StartFailed,  // could not be started
};

// Runs commandLine[0] with the remaining entries as its arguments and waits
// until it ends. An empty list starts nothing (StartFailed).
LaunchResult RunAndWait(const QStringList& commandLine);

// The desktop's opener of files, folders and web addresses: "xdg-open" unless
// set otherwise (tests point it at a script of their own).
QString DesktopOpener();
void SetDesktopOpener(const QString& program);
