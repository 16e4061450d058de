// The board link at the pace of the board, on a pseudo-terminal against the
// simulated boot loader:
//  - a download of a 4096-record HEX file by the download dialog, beside a
//    minimal sender that does the same exchange (line out, wait for the '.')
//    on the same pseudo-terminal and loader, in the same run, and beside the
//    same minimal exchange woken through the Qt event loop;
//  - the processor time of the program while a sensor monitor is open and the
//    board is silent.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchUtil.h"
#include "core/HexSend.h"
#include "link/V_Com.h"
#include "link/V_DownLoad.h"
#include "link/V_Moni.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Chime.h"
#include "platform/Clock.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/SimBoard.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr int kRecords = 4096;
constexpr int kRounds = 5;  // unless the first argument names another count (a profiler's run)
// The senders stay functions of their own, so that a profiler can count each
// one (valgrind --tool=callgrind --toggle-collect='*SenderMs*' ...).
constexpr int kBoundMs = 10000;

// --- The minimal sender ------------------------------------------------------------------------

// Reads from `fd` until `pattern` has arrived; false after kBoundMs.
bool ReadUntil(int fd, const char* pattern, QByteArray& seen) {
  QElapsedTimer timer;
  timer.start();
  while (!seen.contains(pattern)) {
    if (timer.elapsed() > kBoundMs) return false;
    struct pollfd p {fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) seen.append(buf, static_cast<int>(n));
  }
  seen.remove(0, seen.indexOf(pattern) + static_cast<int>(qstrlen(pattern)));
  return true;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0) {
      done += n;
    } else {
      struct pollfd p {fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }
  return true;
}

// The board's side opened, the board reset and its loader answered until it
// asks for the file: the descriptor, or -1.
int ReadyLoader(SimBoard& board, QByteArray& seen) {
  const int fd = ::open(QFile::encodeName(board.SlavePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  board.PressReset();
  if (ReadUntil(fd, "Update?(y/n):", seen) && WriteAll(fd, "y") && ReadUntil(fd, "Please send [.hex] file.\r\n", seen))
    return fd;
  ::close(fd);
  return -1;
}

// The program started, the board's side closed.
void StartAndClose(int fd, QByteArray& seen) {
  WriteAll(fd, "R");
  ReadUntil(fd, "Monitor", seen);
  ::close(fd);
}

// The exchange and nothing else: each record with CR LF, then a blocking
// wait for the loader's '.'. Milliseconds for the records; -1 on failure.
[[gnu::noinline]] double MinimalSenderMs(SimBoard& board, const QList<QByteArray>& records) {
  QByteArray seen;
  const int fd = ReadyLoader(board, seen);
  if (fd < 0) return -1;
  QElapsedTimer timer;
  timer.start();
  bool ok = true;
  for (const QByteArray& record : records) {
    WriteAll(fd, record + "\r\n");
    if (!ReadUntil(fd, ".", seen)) {
      ok = false;
      break;
    }
  }
  const double ms = ok ? timer.nsecsElapsed() / 1e6 : -1;
  StartAndClose(fd, seen);
  return ms;
}

// The same exchange in the application's event loop: the loader's '.' wakes
// the loop through a socket notifier and is read there. What the event loop
// itself adds to a record, before any work of the program.
[[gnu::noinline]] double EventLoopSenderMs(SimBoard& board, const QList<QByteArray>& records) {
  QByteArray seen;
  const int fd = ReadyLoader(board, seen);
  if (fd < 0) return -1;
  bool acked = false;
  QSocketNotifier readable(fd, QSocketNotifier::Read);
  QObject::connect(&readable, &QSocketNotifier::activated, [&] {
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0 && QByteArrayView(buf, n).contains('.')) acked = true;
  });
  QElapsedTimer timer;
  timer.start();
  bool ok = true;
  for (const QByteArray& record : records) {
    acked = false;
    WriteAll(fd, record + "\r\n");
    while (!acked && timer.elapsed() < kBoundMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!acked) {
      ok = false;
      break;
    }
  }
  const double ms = ok ? timer.nsecsElapsed() / 1e6 : -1;
  readable.setEnabled(false);
  StartAndClose(fd, seen);
  return ms;
}

// --- The program -------------------------------------------------------------------------------

// The download dialog in its terminal view, shown, the loader reset and ready;
// then its transfer of the file (an empty path: the same records sent by the
// link's own calls, without the dialog's work). Milliseconds for the
// transfer; -1 on failure.
[[gnu::noinline]] double ProgramMs(SimBoard& board, TfrmDownLoad& d, const QString& path,
                                   const QList<QByteArray>& records) {
  board.ClearRecords();
  d.DownloadState = 1;  // a board answered
  d.show();
  d.SetTerminalView();
  d.ckAutoStart->setChecked(false);  // the transfer starts when asked, below
  double ms = -1;
  if (OpenPort(true)) {
    SendLine(QStringLiteral("Reset"));
    if (PumpUntil([&] { return d.DownloadState == 2; }, kBoundMs)) {
      QElapsedTimer timer;
      timer.start();
      DownloadError = false;
      if (path.isEmpty()) {
        // The link alone: each record through SendLine and WaitAck, no window work.
        for (const QByteArray& record : records) {
          AckReceived = false;
          SendLine(record);
          if (!WaitAck(static_cast<unsigned>(ComSet.Ack_Tout))) DownloadError = true;
        }
      } else {
        d.SendHexFile(path);
      }
      const double elapsed = timer.nsecsElapsed() / 1e6;
      if (!DownloadError && board.HexLines().size() == records.size()) ms = elapsed;
      SendBytes("R", 1);
      PumpUntil([&] { return board.CurrentMode() == SimBoard::Mode::Firmware; }, kBoundMs);
    }
  }
  ClosePort();
  d.hide();
  return ms;
}

// --- Processor time ------------------------------------------------------------------------------

struct TCpu {
  double ns = 0;      // time on a processor
  long switches = 0;  // voluntary and involuntary context switches: wake-ups
};

// The program's threads: every thread of the process but the simulated board's.
TCpu ProgramCpu() {
  TCpu cpu;
  QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (tasks.hasNext()) {
    const QString task = tasks.next();
    QFile comm(task + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "SimBoard") continue;
    QFile schedstat(task + QStringLiteral("/schedstat"));
    if (schedstat.open(QIODevice::ReadOnly)) cpu.ns += schedstat.readAll().split(' ').value(0).toDouble();
    QFile status(task + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.contains("ctxt_switches:")) cpu.switches += line.split(':').value(1).trimmed().toLong();
  }
  return cpu;
}

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : kRounds;
  TestProgramDir dir;
  AnswerEveryQuestion();
  SetChimeHandler([] {});
  LangNo = 1;
  ProductNo = 1;
  Mcu2620 = 1;

  SimBoard board;
  if (!board.IsOk()) {
    std::printf("no pseudo-terminal\n");
    return 1;
  }
  ScopedPortMap ports({{QStringLiteral("COM7"), board.SlavePath()}});
  ComSet.PortName = QStringLiteral("COM7");
  ComSet.SendTout = 0;
  ComSet.Ack_Tout = 500;

  const QByteArray hex = SimBoard::HexFile(kRecords);
  const QString path = dir.file(QStringLiteral("Bench.Hex"));
  WriteFileBytes(path, hex);
  QList<QByteArray> records;
  for (const THexLine& line : HexSendLines(hex)) records << line.text;

  // --- Download ---
  TfrmDownLoad download;
  const int lines = static_cast<int>(records.size());
  std::vector<double> minimal, loop, program, link;
  for (int round = 0; round < rounds; ++round) {
    minimal.push_back(MinimalSenderMs(board, records));
    loop.push_back(EventLoopSenderMs(board, records));
    program.push_back(ProgramMs(board, download, path, records));
    link.push_back(ProgramMs(board, download, QString(), records));
  }
  auto median = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.front() < 0 ? -1.0 : times[times.size() / 2];
  };
  const double minimalMs = median(minimal), loopMs = median(loop), programMs = median(program),
               linkMs = median(link);
  if (minimalMs < 0 || loopMs < 0 || programMs < 0 || linkMs < 0) {
    std::printf("a download failed\n");
    return 1;
  }
  const double ratio = programMs / minimalMs;
  std::printf("HEX download, %d records, SendTout 0, pseudo-terminal, median of %d rounds:\n", kRecords, rounds);
  std::printf("  minimal sender            %8.1f ms  (%.3f ms a record)\n", minimalMs, minimalMs / lines);
  std::printf("  minimal event-loop sender %8.1f ms  (%.3f ms a record)  ratio %.2f\n", loopMs, loopMs / lines,
              loopMs / minimalMs);
  std::printf("  download dialog           %8.1f ms  (%.3f ms a record)  ratio %.2f  (target < 1.2) %s\n", programMs,
              programMs / lines, ratio, ratio < 1.2 ? "ok" : "SLOW");
  std::printf("  SendLine/WaitAck alone    %8.1f ms  (%.3f ms a record)  ratio %.2f\n", linkMs, linkMs / lines,
              linkMs / minimalMs);

  // --- An open sensor monitor, the board silent ---
  constexpr int kIdleMs = 3000;
  TfrmMoni moni;
  moni.show();
  moni.FormActivate();
  OpenPort(true);
  RunEventLoopFor(200);  // settle
  const TCpu before = ProgramCpu();
  QElapsedTimer wall;
  wall.start();
  RunEventLoopFor(kIdleMs);
  const TCpu after = ProgramCpu();
  const double wallNs = static_cast<double>(wall.nsecsElapsed());
  const double share = 100.0 * (after.ns - before.ns) / wallNs;
  const double wakeups = (after.switches - before.switches) * 1e9 / wallNs;
  std::printf("Sensor monitor open, board silent, %d ms: %.3f %% of one core, %.1f wake-ups/s  (target < 1 %%) %s\n",
              kIdleMs, share, wakeups, share < 1.0 ? "ok" : "SLOW");
  ClosePort();
  moni.hide();
  return 0;
}
