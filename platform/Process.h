#pragma once
// Running a program hidden and waiting for it without freezing the window:
// the wait lets the application handle its events every few milliseconds.
#include <QString>
#include <QStringList>

#include <functional>

struct HiddenRun {
  QString program;     // run directly, never through a command string
  QStringList arguments;
  QString folder;      // its working folder
  QString outputFile;  // standard output and error go here (replaced)
  QString pathPrefix;  // put in front of PATH for this process only
};

enum class HiddenRunResult {
  Finished,       // ran to its end (whatever its exit code)
  FailedToStart,  // could not be started
  Busy,           // another hidden run is waiting already; nothing started
};

// Starts the program and waits for it in steps of `stepMs`; after each step
// `onStep` runs (if given) and pending events are handled. Only one run waits
// at a time: a call made while another waits (from an event handled inside
// that wait) starts nothing and returns Busy.
HiddenRunResult RunHidden(const HiddenRun& run, const std::function<void()>& onStep = {}, int stepMs = 10,
                          int* exitCode = nullptr);

// True while a hidden run is waiting.
bool HiddenRunActive();
