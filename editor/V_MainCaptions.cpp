// Captions and glyphs of blocks on the pages.
#include "core/Captions.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"
#include "core/SetupData.h"

QString TfrmMain::BlockCaption(int page, int index) const {
  if (page < 0 || page >= kMaxPages || !ProgPages[page]) return QString();
  const TfrmProg* prog = ProgPages[page];
  if (index < 0 || index >= prog->FlowCount()) return QString();
  const CaptionContext context{.setup = BoardSetup, .langNo = LangNo, .secondsUnit = Msg(kMsgSeconds), .curPage = CurPage};
  return ::BlockCaption(prog->Doc.At(index), context);
}

// Drawn at the size the structure button shows it (its face inside a 3-pixel
// frame), so it is never resampled.
QPixmap TfrmMain::KindGlyph(int sno, int cno) const {
  return ::KindGlyph(sno, cno, kPageGlyphSize - QSize(6, 6));
}
