// The message-list reader: a list file loaded into the message table, then
// the captions the main window takes from it and the list written back.
#include "core/LangList.h"
#include "fuzz/FuzzSupport.h"
#include "core/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int lang = size > 0 ? data[0] & 1 : 0;
  LangNo = lang;
  LangFile[lang] = FuzzFile(data, size, QStringLiteral("Messages.Txt"));
  if (!LoadLangList(lang)) return 0;
  for (int n = 0; n <= kMsgCount; ++n) CaptionText(n);
  WriteLangList(lang);
  return 0;
}
