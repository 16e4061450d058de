// Start-up, block creation on a shown page and shifting blocks down.
#include <QApplication>

#include "bench/BenchUtil.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Application.h"
#include "core/Globals.h"
#include "tests/support/TestEnv.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  TestProgramDir dir;
  AnswerEveryQuestion();

  // Declared outside the lambdas because the timed body creates the window and the untimed
  // teardown deletes it; each run therefore starts without the window of the run before.
  TfrmMain* main = nullptr;
  const double startup = MedianMs(
      5, [] {},
      [&] {
        main = new TfrmMain;
        main->show();
        main->FormActivate();
        QApplication::processEvents();
      },
      [&] {
        delete main;
        main = nullptr;
      });
  Report("start-up to the shown main window", startup, 500);

  main = new TfrmMain;
  main->show();
  main->FormActivate();
  QApplication::processEvents();
  TfrmProg* page = ProgPages[0];

  // Clearing happens in the setup, outside the timing, so each run creates its blocks on an empty
  // page: motor blocks at even indexes, waits at odd ones.
  const double create = MedianMs(
      5, [&] { page->ClearPage(); },
      [&] {
        for (int i = 0; i < 1000; ++i) page->CreateBlock(i, i % 2 ? kWait : kMotorFwd);
      });
  Report("CreateBlock x1000 on a shown page", create, 300);

  // The shift changes the page, so the setup rebuilds it for each run. Neither that rebuilding nor
  // the relayout in the teardown counts towards the shift's time.
  const double shift = MedianMs(
      21,
      [&] {
        page->ClearPage();
        for (int i = 0; i < 999; ++i) page->CreateBlock(i, kWait);
      },
      [&] { page->ShiftBlocksDown(0); },
      [&] {
        // Put the controls back where they were before the shift.
        page->RelayoutBlocks(0);
      });
  Report("ShiftBlocksDown(0) on 999 blocks", shift, 5);
  delete main;
  return 0;
}
