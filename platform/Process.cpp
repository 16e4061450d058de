/*
 * Runs one program at a time with its own environment, folder and output file, alternating short
 * waits with the caller's step and the application's events. Those events can call RunHidden
 * again, so a flag shared by the process turns such a nested call away.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
bool g_running = false;

// Tied to the scope of RunHidden, so a failed start clears g_running as well.
struct RunningFlag {
  RunningFlag() { g_running = true; }
  ~RunningFlag() { g_running = false; }
};
}  // namespace

bool HiddenRunActive() { return g_running; }

HiddenRunResult RunHidden(const HiddenRun& run, const std::function<void()>& onStep, int stepMs, int* exitCode) {
  if (g_running) return HiddenRunResult::Busy;
  RunningFlag flag;

  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The prefix is joined as it stands and must bring its own separator: "/opt/x:" before
  // "/usr/bin" gives "/opt/x:/usr/bin".
  if (!run.pathPrefix.isEmpty()) env.insert(QStringLiteral("PATH"), run.pathPrefix + env.value(QStringLiteral("PATH")));
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(run.folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!run.outputFile.isEmpty()) process.setStandardOutputFile(run.outputFile);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(run.program, run.arguments);
  if (!process.waitForStarted()) return HiddenRunResult::FailedToStart;

  while (process.state() != QProcess::NotRunning) {
    if (process.waitForFinished(stepMs)) break;
    if (onStep) onStep();
    QCoreApplication::processEvents();
  }
  if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return HiddenRunResult::Finished;
}
