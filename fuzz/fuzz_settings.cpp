// The settings reader: every setting read from the file as at start-up.
#include "core/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadIni(FuzzFile(data, size, QStringLiteral("QWeave_Hx9P.ini")));
  return 0;
}
