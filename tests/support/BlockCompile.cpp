/*
 * Writes a small user_main around the code of the given blocks and compiles it. Condition blocks
 * become an if with an empty body, so they need no END block to close them; other blocks go
 * through EmitStatement.
 */
#include "tests/support/BlockCompile.h"

#include "blocks/CodeGen.h"
#include "platform/Cp932.h"

HostBuildResult CompileBlocks(const std::vector<QWEAVE>& blocks, int page) {
  QString text = QStringLiteral(
      "#include \"V_Main.h\"\r\n#include \"V_I2C.h\"\r\n#include \"V_SIO.h\"\r\n#include \"V_EIO.h\"\r\n"
      "void user_main(void)\r\n{\r\n");
  for (const QWEAVE& b : blocks) {
    if (b.sno == kIf || b.sno == kElseIf || b.sno == kWhile) {
      text += QStringLiteral("  if (") + CodeGen::BuildCondition(b, page) + QStringLiteral(") {\r\n  }\r\n");
      continue;
    }
    // A fresh listing per block holds that block's lines alone.
    CodeGen::Listing lines(false);
    CodeGen::EmitStatement(b, 1, page, lines);
    for (const QString& line : lines.Lines()) text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
  }
  text += QStringLiteral("}\r\n");
  return HostCompile(ToAnsi(text), CodeGen::DefineHeaderLines(false));
}
