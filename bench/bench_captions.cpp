// Captions of a full page: BlockCaption for 1000 blocks of mixed kinds.
// Target: under 5 ms for the page.
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/support/TestEnv.h"
#include "core/Captions.h"
#include "core/QWeave.h"

namespace {


// Cycles through the ten samples until the page holds kMaxBlocks blocks. The content is fixed, so
// each run formats the same text.
std::vector<QWEAVE> MixedPage() {
  const QWEAVE kinds[] = {
      MakeBlock(kMotorFwd, 21, 50, 50),          MakeBlock(kWait, 29, 1500),
      MakeBlock(kIf, 14, 50, 30021, 240000),     MakeBlock(kVar, 31, 21, 5),
      MakeBlock(kLedGreenOn, 35, 0, 1),          MakeBlock(kPwm, 38, 50200, 300402, 999503),
      MakeBlock(kLcd, 41, 40102, 30400),         MakeBlock(kWhile, 45, 100301, 10020),
      MakeBlock(kFor, 5, 3),                     MakeBlock(kIf, 43, 17, 3),
  };
  std::vector<QWEAVE> page;
  for (int i = 0; i < kMaxBlocks; ++i) {
    QWEAVE b = kinds[i % std::size(kinds)];
    // Ten kinds against a step of three: the commented blocks move through the kinds, so each kind
    // occurs with and without a comment. The first kind has one at blocks 0 and 30, but none at 10
    // and 20.
    if (i % 3 == 0) b.cmt = QStringLiteral("comment %1").arg(i);
    page.push_back(b);
  }
  return page;
}

}  // namespace

int main() {
  const TBoardSetup setup;
  const CaptionContext context{.setup = setup, .langNo = 1, .secondsUnit = QStringLiteral("sec")};
  const std::vector<QWEAVE> page = MixedPage();
  std::vector<double> ms;
  size_t sink = 0;
  for (int run = 0; run < 51; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    // Adding up the lengths uses the captions, which keeps the optimizer from dropping the calls
    // being timed.
    for (const QWEAVE& b : page) sink += BlockCaption(b, context).size();
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // Each run adds the same total to sink, so dividing by the number of runs gives the characters
  // of one page.
  std::printf("BlockCaption x %d blocks: median %.3f ms (target < 5 ms)  [%zu chars]\n", kMaxBlocks,
              ms[ms.size() / 2], sink / ms.size());
  return 0;
}
