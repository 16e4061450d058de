// The install menu's settings reader, and its comment-text reader on the same
// bytes.
#include "fuzz/FuzzSupport.h"
#include "setupmenu/MenuIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = FuzzFile(data, size, QStringLiteral("QWeaveSetupMenu.ini"));
  setupmenu::ReadMenuIniFile(path);
  setupmenu::LoadTextLines(path);
  return 0;
}
