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

std::vector<QWEAVE> MixedPage() {
  const QWEAVE kinds[] = {
      {.sno = kMotorFwd, .cno = 21, .val1 = 50, .val2 = 50},
      {.sno = kWait, .cno = 29, .val1 = 1500},
      {.sno = kIf, .cno = 14, .val1 = 50, .val2 = 30021, .val3 = 240000},
      {.sno = kVar, .cno = 31, .val1 = 21, .val2 = 5},
      {.sno = kLedGreenOn, .cno = 35, .val2 = 1},
      {.sno = kPwm, .cno = 38, .val1 = 50200, .val2 = 300402, .val3 = 999503},
      {.sno = kLcd, .cno = 41, .val1 = 40102, .val2 = 30400},
      {.sno = kWhile, .cno = 45, .val1 = 100301, .val2 = 10020},
      {.sno = kFor, .cno = 5, .val1 = 3},
      {.sno = kIf, .cno = 43, .val1 = 17, .val2 = 3},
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
