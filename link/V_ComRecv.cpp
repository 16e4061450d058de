// The receive thread, the receive step, the line dispatcher and the lost-link step.
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QWidget>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "link/LinkLog.h"
#include "link/V_Com.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "core/Globals.h"
#include "core/SetupData.h"

namespace {

int g_stepDepth = 0;

constexpr int kDownloadLogLines = 2000;
constexpr int kMonitorLogLines = 1000;

// Marks the time a receive step (or the lost-link step) runs on the UI thread.
class StepScope {
 public:
  StepScope() { ++g_stepDepth; }
  ~StepScope() { --g_stepDepth; }
};

bool ContainsAny(const QString& line, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return line.contains(QLatin1String(w)); });
}

TRecvContext CurrentContext() {
  TRecvContext context;
  if (TDownloadLink* d = LinkWindows.DownLoad) {
    context.downloadState = d->DownloadState;
    context.updateQueryOpen = d->Form() && d->Form()->isVisible() && d->StartEnabled();
  }
  context.etxEndsLine = RecvDelimCode() == 1;
  return context;
}

// --- Download dialog in use ----------------------------------------------------------------------

struct LoaderRule {
  const char* banner;
  bool (*accepted)();
};

bool EditionNb() { return ProductNo == 3 || ProductNo == 4; }

const LoaderRule kLoaderRules[] = {
    {"p-Knit Loader2620", [] { return ProductNo == 0; }},
    {"HX9P Loader2620", [] { return ProductNo == 1 || ProductNo == 2; }},
    {"NB Loader2520", [] { return EditionNb() && Mcu2620 == 0; }},
    {"NB-110 Loader2520", [] { return EditionNb() && Mcu2620 == 0; }},
    {"NB Loader2620", [] { return EditionNb() && Mcu2620 == 1; }},
};

void WaitingForLoader(TDownloadLink& d, const QString& line) {
  bool matched = false;
  for (const LoaderRule& rule : kLoaderRules) {
    if (!line.contains(QLatin1String(rule.banner))) continue;
    matched = true;
    if (!rule.accepted()) d.DownloadState = 9;
    d.ShowLoaderBanner(line);
    LoaderBanner = line;
    break;
  }
  if (!matched && ContainsAny(line, {"Loader2420", "Loader2520", "Loader2620"})) {
    matched = true;
    d.DownloadState = 9;
  }
  if (!matched && PortScanRunning && ContainsAny(line, {"HX9P", "e-Nimbus", "p-Knit"})) AckReceived = true;

  if (d.DownloadState == 9) {
    DownloadError = true;
    d.CancelTag = 1;
    d.WrongLoaderClose(line);
  } else if (line.contains(QLatin1String("Please send [.hex] file."))) {
    d.LoaderReady();
  }
}

void WhileSending(TDownloadLink& d, const QString& line) {
  if (line.contains(QLatin1String("Loader"))) {
    DownloadError = true;
    d.CancelTag = 1;
  } else if (ContainsAny(line, {"error", "out of range"})) {
    DownloadError = true;
  }
}

void AfterDownload(const QString& line) {
  const bool loader = line.contains(QLatin1String("Loader2620"));
  if ((line.contains(QLatin1String("HX9P")) && !loader) || line.contains(QLatin1String("e-Nimbus")) ||
      line.contains(QLatin1String("e-lumora")) || (line.contains(QLatin1String("p-Knit")) && !loader))
    FirmwareBanner = line;
}

void RouteToDownload(TDownloadLink& d, const QString& line) {
  switch (d.DownloadState) {
    case 1: WaitingForLoader(d, line); break;
    case 2: WhileSending(d, line); break;
    case 3: AfterDownload(line); break;
    default: break;
  }
  // The callees may have closed the dialog; its log stays.
  if (TDownloadLink* again = LinkWindows.DownLoad) AddLogLine(again->RecvLog(), line, kDownloadLogLines);
}

// --- No download, no sensor monitor ------------------------------------------------------------

bool Active(const TMonitorLink* window) { return window && window->MonitorActive == 1; }

void RouteOutsideMonitor(const QString& line) {
  if (Active(LinkWindows.VXK5830)) {
    if (line.contains(QLatin1String("P:"))) LinkWindows.VXK5830->MonitorLine(line);
  } else if (Active(LinkWindows.MotBal)) {
    if (line.contains(QLatin1String("B:"))) {
      AckReceived = true;
      LinkWindows.MotBal->MonitorLine(line);
    }
  } else if (PortScanRunning) {
    if (ContainsAny(line, {"HX9P", "e-Nimbus", "NB Loader2520", "NB Loader2620", "p-Knit"})) AckReceived = true;
  }
}

// --- Sensor monitor ----------------------------------------------------------------------------

void RouteToMonitor(TSensorMonitorLink& m, const QString& line) {
  if (line.contains(QLatin1String("Loader"))) {
    LoaderBanner = line;
  } else if (line.startsWith(QLatin1String("CN1="))) {
    m.ParseSensorLine(line);
  } else if (ContainsAny(line, {"HX9P", "e-Nimbus", "e-lumora", "p-Knit"})) {
    FirmwareBanner = line;
    m.BoardBanner();
  } else if (line.contains(QLatin1String("CNio:"))) {
    m.ParseConnConfig(line);
  }

  if (Active(LinkWindows.Cmps)) {
    if (line.contains(QLatin1String("D:"))) LinkWindows.Cmps->MonitorLine(line);
  } else if (Active(LinkWindows.UssMoni)) {
    if (line.contains(QLatin1String("U:"))) LinkWindows.UssMoni->MonitorLine(line);
  } else if (Active(LinkWindows.PixyMoni)) {
    if (line.contains(QLatin1String("#Pixy:"))) LinkWindows.PixyMoni->MonitorLine(line);
  } else if (Active(LinkWindows.VXK5830)) {
    // The receiver monitor opened from the sensor monitor.
    if (line.contains(QLatin1String("P:"))) LinkWindows.VXK5830->MonitorLine(line);
  }

  if (TSensorMonitorLink* again = LinkWindows.Moni) AddLogLine(again->MonitorLog(), line, kMonitorLogLines);
}

void ShowDisconnected() {
  if (LangNo == 0) {
    AppMessageBox(ComSet.PortName + QString::fromUtf8(" との通信が切断されました。\n"
                                                      "接続ケーブルを確認して、通信設定をもう一度やり直してください"),
                  QString::fromUtf8("確認"), MB_OK | MB_ICONWARNING);
  } else {
    AppMessageBox(ComSet.PortName + QStringLiteral(" Disconnected! Please Retry COM Setup"),
                  QStringLiteral("Confirm"), MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

// --- Dispatcher ----------------------------------------------------------------------------------

void DispatchReceivedLine(const QByteArray& bytes) {
  TDownloadLink* download = LinkWindows.DownLoad;
  const QString line = DisplayText(bytes, download && download->DisplayMode == 1);
  LinkLog(line);
  if (download && download->DownloadState >= 1) {
    RouteToDownload(*download, line);
  } else if (!SensorMonitorActive()) {
    RouteOutsideMonitor(line);
  } else if (PortScanRunning) {
    if (ContainsAny(line, {"HX9P", "e-Nimbus", "p-Knit"})) AckReceived = true;
  } else {
    RouteToMonitor(*LinkWindows.Moni, line);
  }
}

// --- Lost link -----------------------------------------------------------------------------------

void LostLink() {
  LinkStatus(QStringLiteral("COM:OFF"));
  ReleasePort();
  ShowDisconnected();
  if (TDownloadLink* d = LinkWindows.DownLoad; d && d->DownloadState == 1) {
    d->DownloadState = 0;
    d->CloseForLostLink();
  } else if (TSensorMonitorLink* m = LinkWindows.Moni; m && m->MonitorActive == 1) {
    m->MonitorActive = 0;
    m->CloseForLostLink();
  }
}

// --- Receive thread ------------------------------------------------------------------------------

TRecvThread::TRecvThread() : port_(PortHandle.Handle()) {
  LastRecvTick = TickCount();
  ComSet.ThreadRunning = true;
  ComSet.LinkError = false;
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  portReadable_ = new QSocketNotifier(port_, QSocketNotifier::Read, this);
  portReadable_->setEnabled(false);
  connect(portReadable_, &QSocketNotifier::activated, this, &TRecvThread::PortReadable);
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  // The thread only blocks and hands steps over. On Linux the idle class
  // (SCHED_IDLE) can starve it for long stretches while other programs are
  // busy, which would stall reception, so it runs at the lowest normal priority.
  start(QThread::LowestPriority);
}

TRecvThread::~TRecvThread() {
  if (wake_ >= 0) ::close(wake_);
}

bool TRecvThread::InReceiveStep() { return g_stepDepth > 0; }

void TRecvThread::RequestStop() {
  stop_ = true;
  Disarm();
  Wake();
}

void TRecvThread::Detach() {
  detached_ = true;
  stop_ = true;
  Disarm();
  Wake();
}

void TRecvThread::Wake() {
  if (wake_ >= 0) ::eventfd_write(wake_, 1);
}

void TRecvThread::Watch(bool on) {
  watchDepth_ += on ? 1 : -1;
  // The port stays armed after the last wait: the next one usually follows
  // at once (a line sent, the next wait), and bytes that come first disarm it.
  if (watchDepth_ > 0) Arm();
}

void TRecvThread::Arm() {
  // A step runs one at a time: a wait inside a step leaves the port to the
  // step's end. A port that failed is the thread's (the lost-link step).
  if (watchDepth_ == 0 || stop_ || ComSet.LinkError || InReceiveStep()) {
    Disarm();
    return;
  }
  armed_ = true;
  portReadable_->setEnabled(true);
}

void TRecvThread::Disarm() {
  portReadable_->setEnabled(false);
  armed_ = false;
  // Seen after armed_ is cleared: the thread stood by for bytes the UI thread
  // would have read, and now paces their step.
  if (standingBy_) Wake();
}

void TRecvThread::PortReadable() {
  if (watchDepth_ == 0 || stop_ || ComSet.LinkError || InReceiveStep()) {
    // Outside a wait the thread paces the steps; a wait arms the port again.
    Disarm();
    return;
  }
  const long long before = lineDeadline_;
  RunStep();
  // A step the thread asked for meanwhile (inside this step's message box)
  // was held back: the thread asks again now.
  if (std::exchange(stepHeld_, false)) Wake();
  if (ComSet.LinkError) {
    // The thread runs the lost-link step.
    Disarm();
    Wake();
  } else if (lineDeadline_ != before && lineDeadline_ != kNoDeadline) {
    // A partial line: the thread, asleep with the deadline it knew, ends it
    // at the receive time-out.
    Wake();
  }
}

TRecvThread::TWake TRecvThread::Sleep(int timeoutMs, bool portToo) {
  // Without its wake-up counter (none could be made) the thread looks at its
  // flags now and then.
  constexpr int kFlagLookMs = 20;
  if (wake_ < 0 && (timeoutMs < 0 || timeoutMs > kFlagLookMs)) timeoutMs = kFlagLookMs;
  struct pollfd fds[2] = {{wake_, POLLIN, 0}, {port_, POLLIN, 0}};
  const int ready = ::poll(fds, portToo ? 2 : 1, timeoutMs);
  if (ready < 0) return TWake::Request;  // interrupted: look at the flags, then sleep again
  if (fds[0].revents != 0) {
    eventfd_t count = 0;
    ::eventfd_read(wake_, &count);
    return TWake::Request;
  }
  if (portToo && fds[1].revents != 0) return TWake::Port;
  return TWake::Timeout;
}

TRecvThread::TWake TRecvThread::StandBy() {
  standingBy_ = true;
  // Read after standingBy_ is set: a port disarmed or a line begun from now
  // on wakes the sleep below.
  const TWake wake = armed_ ? Sleep(DueMs(), false) : TWake::Port;
  standingBy_ = false;
  return wake;
}

int TRecvThread::DueMs() const {
  const long long deadline = lineDeadline_;
  if (deadline == kNoDeadline) return -1;
  const int left = static_cast<int>(static_cast<unsigned>(deadline) - TickCount());
  return std::max(left, 0);
}

void TRecvThread::run() {
  // Written by each step on the UI thread while this thread waits for it.
  bool took = true;
  bool held = false;
  while (!stop_ && !ComSet.LinkError) {
    TWake wake;
    if (held) {
      // A step of a wait runs (its message box is open): the thread sleeps
      // until that step has ended or the receive time-out is due.
      wake = Sleep(DueMs(), false);
      held = false;
    } else if (took) {
      wake = Sleep(DueMs(), true);
    } else {
      // The port said it was readable but nothing could be read: the next
      // step tries again after a short pause, not at once.
      wake = Sleep(1, false);
      if (wake == TWake::Timeout) wake = TWake::Port;
    }
    if (wake == TWake::Port) {
      wake = StandBy();
      took = true;
    }
    if (stop_ || ComSet.LinkError) break;
    if (wake == TWake::Request) continue;
    QMetaObject::invokeMethod(
        this,
        [this, &took, &held, wake] {
          const bool read = RunStep();
          held = stepHeld_;
          // A step at the end of the receive time-out reads nothing, rightly.
          took = read || wake == TWake::Timeout;
        },
        Qt::BlockingQueuedConnection);
  }
  if (stop_) {
    if (!detached_) ComSet.ThreadRunning = false;
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The port is closed below: no wait may watch it any more.
        stop_ = true;
        Disarm();
        StepScope step;
        LostLink();
      },
      Qt::BlockingQueuedConnection);
}

int TRecvThread::LineTimeoutDue() const {
  if (Line.RecvCount == 0) return -1;
  // The line ends when more than RecvTout milliseconds have passed.
  const unsigned limit = static_cast<unsigned>(std::clamp(ComSet.RecvTout, 0, INT_MAX - 1)) + 1;
  const unsigned passed = TickCount() - LastRecvTick;
  return passed >= limit ? 0 : static_cast<int>(limit - passed);
}

bool TRecvThread::RunStep() {
  if (detached_) return false;
  // Steps never nest: a step's message box lets the other path's step wait.
  if (InReceiveStep()) {
    stepHeld_ = true;
    return false;
  }
  bool read = false;
  {
    StepScope step;
    read = PollReceive();
  }
  const int due = detached_ ? -1 : LineTimeoutDue();
  lineDeadline_ = due < 0 ? kNoDeadline : static_cast<long long>(TickCount() + static_cast<unsigned>(due));
  return read;
}

bool TRecvThread::PollReceive() {
  if (!ComSet.Opened || !PortHandle.IsOpen()) return false;
  const TCommStatus status = PortHandle.Status();
  if (status.errors != 0) {
    const QString text = QString::asprintf("ErrorMask  : %08X", status.errors);
    if (LinkWindows.Moni && LinkWindows.Moni->MonitorActive > 0) {
      AddLogLine(LinkWindows.Moni->MonitorLog(), text);
    } else if (TDownloadLink* d = LinkWindows.DownLoad; d && d->DownloadState > 0) {
      AddLogLine(d->RecvLog(), text);
      DownloadError = true;
    }
    ComSet.LinkError = true;
    return false;
  }

  bool took = false;
  for (int i = 0; i < status.inQueue; ++i) {
    // A line's receiver may have closed the port.
    if (detached_ || !ComSet.Opened || !PortHandle.IsOpen()) return took;
    uint8_t byte = 0;
    if (PortHandle.ReadByte(byte) != 1) break;
    took = true;
    if (byte == 0) break;
    const TByteResult result = Line.Take(byte, CurrentContext());
    if (result.ack) AckReceived = true;
    if (result.answerUpdate) {
      if (LinkWindows.DownLoad) LinkWindows.DownLoad->DownloadState = 1;
      SendBytes("y", 1);
    }
    if (result.complete) DispatchLine();
    LastRecvTick = TickCount();
  }

  const unsigned timeout = static_cast<unsigned>(std::max(0, ComSet.RecvTout));
  if (TickCount() - LastRecvTick > timeout) {
    if (Line.RecvCount > 0) DispatchLine();
    LastRecvTick = TickCount();
  }
  return took;
}

void TRecvThread::DispatchLine() {
  const QByteArray bytes = Line.Bytes();
  Line.RecvCount = 0;
  DispatchReceivedLine(bytes);
}
