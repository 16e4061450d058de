// Speed of the block operations on a shown page window: inserting at the top
// of a nearly full page, and cutting and pasting back a large structure.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "shared/Globals.h"
#include "tests/support/TestEnv.h"

namespace {

void Pump();

double MedianMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    before();
    Pump();
    QElapsedTimer timer;
    timer.start();
    work();
    Pump();  // the repaint that follows belongs to the operation
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TestProgramDir dir;
  LangNo = 0;
  SetMessageBoxHandler([](const MessageBoxCall&) { return static_cast<int>(IDNO); });
  auto* main = new TfrmMain;
  main->show();
  Pump();
  main->FormActivate();
  Pump();
  main->mmDelQuery->setChecked(false);
  TfrmProg* page = ProgPages[0];

  for (int i = 0; i < kMaxBlocks - 1; ++i) page->CreateBlock(i, kWait);
  Pump();
  const double insert = MedianMs(
      21, [&] { while (page->BlockCount > kMaxBlocks - 1) page->DeleteBlock(0); },
      [&] { page->InsertBlock(0, kMotorFwd); });
  std::printf("insert at the top of a %d-block page: median %.2f ms (target < 10)\n", kMaxBlocks - 1, insert);
  const double remove = MedianMs(
      21, [&] { page->InsertBlock(0, kMotorFwd); }, [&] { page->DeleteBlock(0); });
  std::printf("delete at the top of a %d-block page:  median %.2f ms\n", kMaxBlocks, remove);
  while (page->BlockCount > kMaxBlocks - 1) page->DeleteBlock(0);

  page->ClearPage();
  EditBuf.cno = kEndOfWhile;
  page->CreateBlock(0, kWhile);
  for (int i = 1; i < 499; ++i) page->CreateBlock(i, kWait);
  page->CreateBlock(499, kEnd);
  for (int i = 500; i < 600; ++i) page->CreateBlock(i, kWait);
  Pump();
  const double cutPaste = MedianMs(
      11, [] {},
      [&] {
        page->ppEditMenuTag = 0;
        page->pmCutClick();
        page->ppEditMenuTag = 0;
        page->pmPasteClick();
      });
  std::printf("cut and paste of a 500-block structure (page of 600): median %.2f ms (target < 100)\n", cutPaste);
  const double cut = MedianMs(
      5, [&] { if (page->BlockCount < 600) { page->ppEditMenuTag = 0; page->pmPasteClick(); } },
      [&] { page->ppEditMenuTag = 0; page->pmCutClick(); });
  std::printf("  of which cut: %.2f ms\n", cut);

  SetMessageBoxHandler(nullptr);
  delete main;
  return 0;
}
