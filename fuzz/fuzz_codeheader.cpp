// The C-Code page reader: the file read as the page opens it, its comment
// header taken into the I/O set-up, and the body without the header.
#include "core/SetupCodec.h"
#include "core/CodePage.h"
#include "fuzz/FuzzSupport.h"
#include "core/SetupData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString text;
  if (!ReadCodeFile(FuzzFile(data, size, QStringLiteral("Page.c")), text)) return 0;
  const QStringList lines = TextLines(text);
  const CodeHeaderValues header = ReadCodeHeader(lines);
  if (header.hasSetup) {
    const TSetupRec rec = SetupRecFromHeader(header);
    const int values[3] = {rec.val1, rec.val2, rec.val3};
    DecodeSetupVal(rec.cno, values);
  }
  WithNewCodeHeader(lines, lines.mid(0, 21));
  TextHasInterruptSub(text);
  return 0;
}
