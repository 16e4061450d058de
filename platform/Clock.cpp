#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

unsigned TickCount() {
  using namespace std::chrono;
  return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ProcessMessagesOnce(int maxWaitMs) {
  QTimer wake;
  // A coarse timer may end the wait early or late by some per cent.
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  wake.start(maxWaitMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
