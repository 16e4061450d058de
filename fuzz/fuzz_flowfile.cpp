// The flow-program reader (.Qwf): the file as the page loads it, the set-up
// record decoded, every block captioned and emitted as C, the page written back.
#include <memory>
#include <vector>

#include "core/CodeGen.h"
#include "core/SetupCodec.h"
#include "core/Captions.h"
#include "core/FlowFile.h"
#include "fuzz/FuzzSupport.h"
#include "core/SetupData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FlowFileData file;
  // Input the reader turns down ends the run here; the later steps see only records it accepted.
  if (ReadFlowFile(FuzzFile(data, size, QStringLiteral("Page.Qwf")), file) != FlowReadResult::Ok) return 0;

  TBoardSetup setup;
  // This vector owns the blocks and the next one borrows them. Each block has its own heap
  // allocation, so the borrowed pointers stay valid while the vectors grow.
  std::vector<std::unique_ptr<QWEAVE>> blocks;
  std::vector<QWEAVE*> pointers;
  for (const FlowRecord& r : file.records) {
    if (r.isSetup()) {
      const int val[3] = {r.val1, r.val2, r.val3};
      // Set-up records add no block. A caption sees only those decoded before its block, while the
      // C output below sees them all.
      DecodeSetupVal(setup, r.cno, val);
      continue;
    }
    auto b = std::make_unique<QWEAVE>();
    b->sno = r.sno;
    b->cno = r.cno;
    b->val1 = r.val1;
    b->val2 = r.val2;
    b->val3 = r.val3;
    b->cmt = r.cmt;
    BlockCaption(*b, CaptionContext{setup, 1, QStringLiteral("sec"), 0});
    // The pointer is taken before the move, which leaves b empty.
    pointers.push_back(b.get());
    blocks.push_back(std::move(b));
  }
  CodeGen::Listing listing(true, 2);
  CodeGen::EmitProgram({pointers.data(), static_cast<int>(pointers.size()), 0, QStringLiteral("Page.C"), true}, setup,
                       listing);
  FlowFileBytes(QStringLiteral("Main - [ Page ]"), QStringLiteral("Q-Weave"), setup.ConnName, setup.SetupRec, pointers.data(),
                static_cast<int>(pointers.size()));
  return 0;
}
