#pragma once
// The program's one working set of the board's I/O set-up. The windows (the
// set-up dialog, the main window, the page files, the command dialogs and the
// monitors) work on it; plain code takes a TBoardSetup as an argument.
#include "core/BoardSetup.h"

extern TBoardSetup BoardSetup;

// The fields of the working set under their own names, for the windows.
extern int (&ConnMode)[kConnCount];
extern QString (&ConnName)[kConnCount];
extern TSetupFlags& SetupFlags;
extern bool& subIoOn;
extern int& subIoId;
extern int& Mcu2620;
extern TSetupRec& SetupRec;
