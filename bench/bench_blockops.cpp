// Speed of the block operations on a shown page window: inserting at the top
// of a nearly full page, and cutting and pasting back a large structure.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchUtil.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "core/Globals.h"
#include "tests/support/TestEnv.h"

namespace {

void Pump();

struct Medians {
  double operation = 0;  // the call itself, the relayout of the other blocks included
  double shown = 0;      // until the page has been repainted
};

Medians MediansMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  std::vector<double> operation, shown;
  for (int i = 0; i < runs; ++i) {
    before();
    Pump();
    QElapsedTimer timer;
    timer.start();
    work();
    operation.push_back(timer.nsecsElapsed() / 1e6);
    Pump();
    shown.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(operation.begin(), operation.end());
  std::sort(shown.begin(), shown.end());
  return {operation[runs / 2], shown[runs / 2]};
}

void Print(const char* what, const Medians& m, const char* target) {
  std::printf("%-58s median %7.2f ms, repainted %7.2f ms  %s\n", what, m.operation, m.shown, target);
}

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  TestProgramDir dir;
  AnswerEveryQuestion();
  auto* main = new TfrmMain;
  main->show();
  Pump();
  main->FormActivate();
  Pump();
  main->mmDelQuery->setChecked(false);
  TfrmProg* page = ProgPages[0];

  for (int i = 0; i < kMaxBlocks - 1; ++i) page->CreateBlock(i, kWait);
  Pump();
  Print("insert a block at the top of a 999-block page",
        MediansMs(21, [&] { while (page->BlockCount() > kMaxBlocks - 1) page->DeleteBlock(0); },
                 [&] { page->InsertBlock(0, kMotorFwd); }),
        "(target < 10 ms)");
  Print("delete the top block of a 1000-block page",
        MediansMs(21, [&] { page->InsertBlock(0, kMotorFwd); }, [&] { page->DeleteBlock(0); }), "");
  while (page->BlockCount() > kMaxBlocks - 1) page->DeleteBlock(0);

  // A 500-block loop above 100 more blocks, cut and pasted back in its place.
  page->ClearPage();
  page->CreateBlock(0, kWhile);
  for (int i = 1; i < 499; ++i) page->CreateBlock(i, kWait);
  page->CreateBlock(499, kEnd, kEndOfWhile);
  for (int i = 500; i < 600; ++i) page->CreateBlock(i, kWait);
  Pump();
  auto cut = [&] {
    page->ppEditMenuTag = 0;
    page->pmCutClick();
  };
  auto paste = [&] {
    page->ppEditMenuTag = 0;
    page->pmPasteClick();
  };
  Print("cut and paste back a 500-block structure",
        MediansMs(11, [] {}, [&] {
          cut();
          paste();
        }),
        "(target < 100 ms)");
  Print("  the cut alone", MediansMs(11, [&] { if (page->BlockCount() < 600) paste(); }, cut), "");

  SetMessageBoxHandler(nullptr);
  delete main;
  return 0;
}
