#pragma once
// Tiny timing helpers for the benchmarks: run a piece several times, print the median.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline double MedianMs(int runs, const std::function<void()>& setup, const std::function<void()>& body,
                       const std::function<void()>& teardown = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    setup();
    QElapsedTimer timer;
    timer.start();
    body();
    times.push_back(timer.nsecsElapsed() / 1e6);
    teardown();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

inline void Report(const char* what, double ms, double targetMs) {
  std::printf("%-60s median %8.2f ms  (target < %g ms) %s\n", what, ms, targetMs, ms < targetMs ? "ok" : "SLOW");
}

#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "tests/support/TestEnv.h"

// A benchmark runs with nobody at the screen: the language is chosen in the
// settings file, boxes get No and modal forms accept what they show.
inline void AnswerEveryQuestion() {
  WriteFileBytes(ProgramIniPath(), "[LANGUAGE]\r\nLANG_NO_=0\r\n");
  SetMessageBoxHandler([](const MessageBoxCall&) { return static_cast<int>(IDNO); });
  SetModalHandler([](QWidget*) { return 1; });
}
