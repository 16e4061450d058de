// File commands of the main window.
#include "editor/V_Main.h"

void TfrmMain::mmSaveClick() {}
