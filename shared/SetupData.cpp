/*
 * Gives the set-up globals their storage; every connector starts in mode 0, kModeOutL.
 */
#include "shared/SetupData.h"

int ConnMode[kConnCount] = {};
QString ConnName[kConnCount];
TSetupFlags SetupFlags;
bool subIoOn = false;
int subIoId = 0;
int Mcu2620 = 0;
TSetupRec SetupRec;
