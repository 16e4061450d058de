// The HEX file as the download reads it: its lines, the check that keeps a
// damaged file from the board, and what is shown while sending.
#include "fuzz/FuzzSupport.h"
#include "core/HexSend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QList<THexLine> lines = HexSendLines(FuzzBytes(data, size));
  CheckHexLines(lines);
  for (const THexLine& line : lines) {
    HexLoadOffset(line.text);
    if (IsHexEndLine(line.text)) break;
  }
  return 0;
}
