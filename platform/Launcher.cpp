/*
 * Runs a program to its end while the application's events go on being handled, and keeps the
 * opener's name for the whole process.
 */
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
QString g_opener = QStringLiteral("xdg-open");
constexpr int kStepMs = 10;
}  // namespace

QString DesktopOpener() { return g_opener; }
void SetDesktopOpener(const QString& program) { g_opener = program.isEmpty() ? QStringLiteral("xdg-open") : program; }

LaunchResult RunAndWait(const QStringList& commandLine) {
  if (commandLine.isEmpty() || commandLine.first().isEmpty()) return LaunchResult::StartFailed;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(commandLine.first(), commandLine.mid(1));
  if (!process.waitForStarted()) return LaunchResult::StartFailed;
  while (!process.waitForFinished(kStepMs)) {
    // waitForFinished also returns false for a process that has already ended, for instance during
    // processEvents below; without this test the loop would not stop.
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, kStepMs);
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return LaunchResult::Failed;
  return LaunchResult::Finished;
}
