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
