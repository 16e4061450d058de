/*
 * Works out the program folder once and keeps it, builds the settings path on it, and splits or
 * converts paths written with either separator.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString g_programDir;
QString g_programName = QStringLiteral("QWeave_Hx9P");
}  // namespace

QString ProgramDir() {
  // Empty means not known yet. The first call fixes the folder, so one made before the application
  // object exists keeps the current directory.
  if (g_programDir.isEmpty()) {
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dir.endsWith('/')) dir += '/';
    g_programDir = dir;
  }
  return g_programDir;
}

void SetProgramDir(const QString& folder) {
  // An empty folder makes ProgramDir work it out afresh.
  g_programDir = folder;
  if (!g_programDir.isEmpty() && !g_programDir.endsWith('/')) g_programDir += '/';
}

QString ProgramIniPath() {
  QString name = g_programName;
  if (QCoreApplication::instance()) {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Test and bench programs share the default settings name.
    if (!exe.isEmpty() && !exe.startsWith(QLatin1String("test_")) && !exe.startsWith(QLatin1String("bench_")))
      name = exe;
  }
  return ProgramDir() + name + QStringLiteral(".ini");
}

QString ExtractFilePath(const QString& path) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

QString ExtractFileName(const QString& path) {
  const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  // Without a separator slash is -1, and mid(0) returns the whole path.
  return path.mid(slash + 1);
}

QString NativePath(const QString& path) {
  QString p = path;
  p.replace('\\', '/');
  return p;
}
