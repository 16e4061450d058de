// Speed of the flow-program file: saving a page of 1000 blocks, loading such
// a file into the Main page on screen (controls and layout included), and the
// code generator's open-load-close of a sub-program page. Prints medians.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "core/Globals.h"
#include "tests/support/TestEnv.h"

namespace {

double MedianMs(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Pump() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A page of 1000 blocks: IF / ELSE / END groups around motor, wait, LED and
// variable statements.
void FillPage(TfrmProg* page) {
  const int pattern[] = {kIf, kMotorFwd, kWait, kElse, kLedRedOn, kEnd, kVar, kMotorStop, kWait, kTimer};
  for (int i = 0; i < kMaxBlocks; ++i) {
    const int kind = pattern[i % 10];
    page->CreateBlock(i, kind, kEndOfIf);
    QWEAVE* b = page->Blocks[i];
    if (!HasCommandButton(kind)) continue;
    b->cno = kind == kIf ? 14 : kind;
    b->val1 = 100 + i;
    b->val2 = -50;
    b->cmt = QString::fromUtf8("ブロック %1").arg(i);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  TestProgramDir dir;
  // A program whose language has been chosen; no box or form waits for an answer.
  WriteFileBytes(ProgramIniPath(), "[LANGUAGE]\r\nLANG_NO_=1\r\n");
  SetMessageBoxHandler([](const MessageBoxCall&) { return static_cast<int>(IDYES); });
  SetModalHandler([](QWidget*) { return 1; });

  auto* frm = new TfrmMain;
  frm->show();
  Pump();
  frm->FormActivate();
  Pump();
  DatPath_ = dir.path();
  TfrmProg* main = ProgPages[0];
  FillPage(main);
  const QString path = dir.file("Bench.Qwf");

  const double save = MedianMs(31, [&] { main->SavePage(path); });
  std::printf("save 1000-block page:                    median %8.2f ms (target < 20)\n", save);

  const double load = MedianMs(11, [&] {
    main->LoadPage(path);
    Pump();
  });
  std::printf("load 1000 blocks into the shown Main page: median %8.2f ms (target < 300)\n", load);

  const double sub = MedianMs(21, [&] {
    frm->OpenPage(5);
    ProgPages[5]->LoadPage(path);
    frm->ClosePage(5);
    CurPage = 0;
  });
  std::printf("open, load, close a 1000-block sub page:  median %8.2f ms (target < 30)\n", sub);

  const double bare = MedianMs(21, [&] {
    frm->OpenPage(5);
    frm->ClosePage(5);
    CurPage = 0;
  });
  std::printf("(open and close an empty sub page:        median %8.2f ms)\n", bare);

  delete frm;
  return 0;
}
