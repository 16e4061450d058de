// The C-code library reader (C-CodeLib.Txt): the entries, and the texts the
// C-code dialog derives from them.
#include <vector>

#include "core/CodeLib.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CodeLibEntry> entries;
  if (!ReadCodeLib(FuzzFile(data, size, QStringLiteral("C-CodeLib.Txt")), entries)) return 0;
  for (const CodeLibEntry& e : entries) {
    BlankParameters(e.code);
    LibraryKey(e.code);
    const CodeText split = SplitCodeText(JoinCodeText(e.code, e.comment));
    SplitCodeText(e.value);
    LibraryKey(split.code);
  }
  return 0;
}
