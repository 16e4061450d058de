// Placing and editing blocks on a page.
#include "editor/V_Prog.h"

void TfrmProg::pnlLayoutClick(const QPoint&) {}
void TfrmProg::btnStructClick(int) {}
void TfrmProg::btnCmdClick(int) {}
