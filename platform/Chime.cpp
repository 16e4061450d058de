/*
 * Plays the chime by handing the sound file to an external player and not waiting for it. A
 * handler set beforehand replaces the sound altogether, and the system beep stands in when the
 * file is absent or no player starts.
 */
#include "platform/Chime.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/AppPaths.h"

namespace {

ChimeHandler g_handler;

// Starts a sound player on the file and leaves it running on its own; false
// when no player could be started.
bool StartPlayer(const QString& file) {
  struct Player {
    const char* program;
    QStringList arguments;
  };
  // Tried in this order; a player that is not installed or fails to start passes the turn to the
  // next.
  const Player players[] = {{"paplay", {file}}, {"aplay", {QStringLiteral("-q"), file}}};
  for (const Player& player : players) {
    const QString program = QStandardPaths::findExecutable(QLatin1String(player.program));
    if (program.isEmpty()) continue;
    QProcess process;
    process.setProgram(program);
    process.setArguments(player.arguments);
    // Detached from our streams, so the player's messages do not appear in the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
  }
  return false;
}

}  // namespace

void SetChimeHandler(ChimeHandler handler) { g_handler = std::move(handler); }

void PlayChime() {
  if (g_handler) {
    g_handler();
    return;
  }
  const QString file = ProgramDir() + QStringLiteral("chimes.wav");
  if (QFileInfo::exists(file) && StartPlayer(file)) return;
  QApplication::beep();
}
