/*
 * Records the calls that the link code makes to its windows in public fields for a test to read.
 * FakeDownload and FakeSensorMonitor enter themselves in LinkWindows, FakeMonitor in a slot given
 * by its creator, and each leaves its slot when destroyed. Calls that close a window hide the
 * fake's form as well as recording the call.
 */
#pragma once
// Stand-ins for the windows that take board lines, recording what reaches
// them. They register themselves in LinkWindows while they live.
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "link/LinkWindows.h"

class FakeDownload : public TDownloadLink {
 public:
  FakeDownload() { LinkWindows.DownLoad = this; }
  ~FakeDownload() override {
    // A fake created later may have taken the slot, and its entry must survive the end of this
    // one.
    if (LinkWindows.DownLoad == this) LinkWindows.DownLoad = nullptr;
  }
  QWidget* Form() override { return &form; }
  bool StartEnabled() const override { return startEnabled; }
  QPlainTextEdit* RecvLog() override { return &memoRecv; }
  void ShowLoaderBanner(const QString& line) override { statusPanel1 = line; }
  void LoaderReady() override { ++loaderReady; }
  void WrongLoaderClose(const QString& line) override {
    wrongLoader << line;
    form.hide();
  }
  void CloseForLostLink() override {
    ++closedForLostLink;
    form.hide();
  }

  QWidget form;
  QPlainTextEdit memoRecv;
  // A test sets this to false to have StartEnabled refuse.
  bool startEnabled = true;
  QString statusPanel1;
  int loaderReady = 0;
  QStringList wrongLoader;
  int closedForLostLink = 0;
};

class FakeSensorMonitor : public TSensorMonitorLink {
 public:
  FakeSensorMonitor() { LinkWindows.Moni = this; }
  ~FakeSensorMonitor() override {
    if (LinkWindows.Moni == this) LinkWindows.Moni = nullptr;
  }
  QWidget* Form() override { return &form; }
  QPlainTextEdit* MonitorLog() override { return &memoMonitor; }
  void ParseSensorLine(const QString& line) override {
    sensorLines << line;
    // Optional; the line is already in sensorLines when the callback runs.
    if (onSensorLine) onSensorLine();
  }
  void BoardBanner() override { ++banners; }
  void ParseConnConfig(const QString& line) override { connLines << line; }
  void CloseForLostLink() override {
    ++closedForLostLink;
    form.hide();
  }
  // Blank lines are dropped, so indexes count only lines with text.
  QStringList Log() const { return memoMonitor.toPlainText().split('\n', Qt::SkipEmptyParts); }

  QWidget form;
  QPlainTextEdit memoMonitor;
  QStringList sensorLines, connLines;
  int banners = 0;
  int closedForLostLink = 0;
  std::function<void()> onSensorLine;
};

// Takes its slot by reference, so the same class serves for whichever TMonitorLink pointer is
// passed. The slot must outlive the fake, because the destructor reads it.
class FakeMonitor : public TMonitorLink {
 public:
  explicit FakeMonitor(TMonitorLink*& slot) : slot_(slot) { slot_ = this; }
  ~FakeMonitor() override {
    if (slot_ == this) slot_ = nullptr;
  }
  void MonitorLine(const QString& line) override {
    lines << line;
    // Called after the line is stored, so the callback can count it among lines.
    if (onLine) onLine(line);
  }
  QStringList lines;
  std::function<void(const QString&)> onLine;

 private:
  TMonitorLink*& slot_;
};
