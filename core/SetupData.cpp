/*
 * Holds the single working set-up; the references share its storage, so a change through either
 * name shows in both.
 */
#include "core/SetupData.h"

TBoardSetup BoardSetup;

int (&ConnMode)[kConnCount] = BoardSetup.ConnMode;
QString (&ConnName)[kConnCount] = BoardSetup.ConnName;
TSetupFlags& SetupFlags = BoardSetup.SetupFlags;
bool& subIoOn = BoardSetup.subIoOn;
int& subIoId = BoardSetup.subIoId;
int& Mcu2620 = BoardSetup.Mcu2620;
TSetupRec& SetupRec = BoardSetup.SetupRec;
