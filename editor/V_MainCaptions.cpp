// Captions and glyphs of blocks on the pages.
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "shared/Globals.h"

QString TfrmMain::BlockCaption(int, int) const { return QString(); }

QPixmap TfrmMain::KindGlyph(int) const { return QPixmap(); }
