#include "platform/Shell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

QString g_opener = QStringLiteral("xdg-open");

constexpr int kPollMs = 10;

// Starts a program with an argument vector; returns the errno value of a
// failed start (0 when it started).
int Spawn(const QString& program, const QStringList& arguments, bool searchPath, pid_t& pid) {
  std::vector<QByteArray> bytes;
  bytes.push_back(QFile::encodeName(program));
  for (const QString& argument : arguments) bytes.push_back(QFile::encodeName(argument));
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);

  // The child starts with no blocked signals and SIGPIPE at its default, as a
  // program started from the desktop does.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const int error = searchPath ? posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ)
                               : posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return error;
}

// Polls the child until it ends, handling events in between. Returns false
// when the application quit first.
bool WaitForChild(pid_t pid, int& exitCode) {
  bool ended = false;
  auto poll = [&] {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      ended = true;
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (r < 0 && errno != EINTR) {
      ended = true;  // reaped elsewhere: its end is all we know
      exitCode = -1;
    }
  };

  if (!QCoreApplication::instance()) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  poll();
  if (ended) return true;
  QEventLoop loop;
  QTimer timer;
  timer.setInterval(kPollMs);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    poll();
    if (ended) loop.quit();
  });
  timer.start();
  loop.exec();
  return ended;
}

ShellResult Run(const QString& program, const QStringList& arguments, bool isOpener) {
  ShellResult result;
  pid_t pid = -1;
  const int error = Spawn(program, arguments, isOpener, pid);
  if (error != 0) {
    result.status = ShellStatus::StartFailed;
    result.error = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return result;
  }
  if (!WaitForChild(pid, result.exitCode)) {
    result.status = ShellStatus::LeftRunning;
    return result;
  }
  result.status = ShellStatus::Finished;
  if (isOpener && result.exitCode != 0) {
    result.status = ShellStatus::StartFailed;
    result.error = QStringLiteral("%1 could not open it (exit code %2)").arg(program).arg(result.exitCode);
  }
  return result;
}

}  // namespace

bool IsShellAddress(const QString& target) {
  // Two letters at least, so that a drive letter ("C:/") is no scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
  return scheme.match(target).hasMatch();
}

QString ShellOpener() { return g_opener; }
void SetShellOpener(const QString& program) { g_opener = program; }

ShellResult ShellExecuteAndWait(const QString& target, const QStringList& arguments) {
  if (IsShellAddress(target)) return Run(g_opener, {target}, true);

  const QFileInfo info(target);
  if (target.isEmpty() || !info.exists()) {
    ShellResult result;
    result.status = ShellStatus::NotFound;
    result.error = QStringLiteral("Not found: ") + target;
    return result;
  }
  // An absolute path can never be taken for an option of the program it goes to.
  const QString path = info.absoluteFilePath();
  if (info.isFile() && info.isExecutable()) return Run(path, arguments, false);
  return Run(g_opener, {path}, true);
}
