// Captions of a full page: BlockCaption for 1000 blocks of mixed kinds.
// Target: under 5 ms for the page.
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "editor/Captions.h"
#include "shared/Globals.h"
#include "shared/QWeave.h"

namespace {

QWEAVE Block(int sno, int cno, int v1 = 0, int v2 = 0, int v3 = 0) {
  QWEAVE b;
  b.sno = sno;
  b.cno = cno;
  b.val1 = v1;
  b.val2 = v2;
  b.val3 = v3;
  return b;
}

std::vector<QWEAVE> MixedPage() {
  const QWEAVE kinds[] = {
      Block(kMotorFwd, 21, 50, 50),          Block(kWait, 29, 1500),
      Block(kIf, 14, 50, 30021, 240000),     Block(kVar, 31, 21, 5),
      Block(kLedGreenOn, 35, 0, 1),          Block(kPwm, 38, 50200, 300402, 999503),
      Block(kLcd, 41, 40102, 30400),         Block(kWhile, 45, 100301, 10020),
      Block(kFor, 5, 3),                     Block(kIf, 43, 17, 3),
  };
  std::vector<QWEAVE> page;
  for (int i = 0; i < kMaxBlocks; ++i) {
    QWEAVE b = kinds[i % std::size(kinds)];
    if (i % 3 == 0) b.cmt = QStringLiteral("comment %1").arg(i);
    page.push_back(b);
  }
  return page;
}

}  // namespace

int main() {
  MsgTbl[1][126] = QStringLiteral("sec");
  LangNo = 1;
  const std::vector<QWEAVE> page = MixedPage();
  std::vector<double> ms;
  size_t sink = 0;
  for (int run = 0; run < 51; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const QWEAVE& b : page) sink += BlockCaption(b).size();
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("BlockCaption x %d blocks: median %.3f ms (target < 5 ms)  [%zu chars]\n", kMaxBlocks,
              ms[ms.size() / 2], sink / ms.size());
  return 0;
}
