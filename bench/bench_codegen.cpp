// The code generator: a whole build of a Main page calling 30 sub-programs of
// 1000 blocks each (their files loaded into page windows as a build does), the
// generator alone on the same pages, and the C view of a 1000-block page
// regenerated after an edit.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

#include <cstdio>
#include <vector>

#include "bench/BenchUtil.h"
#include "core/BuildSource.h"
#include "core/CodeGen.h"
#include "blocks/V_Build.h"
#include "core/FlowFile.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/Application.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/TestEnv.h"

namespace {

// 1000 blocks of mixed kinds in well-formed structures.
std::vector<QWEAVE> MixedBlocks() {
  std::vector<QWEAVE> blocks;
  auto add = [&](int sno, int cno, int v1 = 0, int v2 = 0, int v3 = 0) {
    QWEAVE b;
    b.sno = sno;
    b.cno = cno;
    b.val1 = v1;
    b.val2 = v2;
    b.val3 = v3;
    blocks.push_back(b);
  };
  while (blocks.size() + 10 <= static_cast<size_t>(kMaxBlocks)) {
    add(kFor, 5, 3);
    add(kMotorFwd, kMotorFwd, 50, 50);
    add(kIf, 14, 50, 21);
    add(kWait, kWait, 100);
    add(kElse, 0);
    add(kVar, 31, 11, 1);
    add(kEnd, kEndOfIf);
    add(kPwm, kPwm, 50250, 999400, 525999);
    add(kLcd, kLcd, 140102, 30400);
    add(kEnd, kEndOfFor);
  }
  std::vector<QWEAVE*> ptrs;
  for (auto& b : blocks) ptrs.push_back(&b);
  RecomputeLevels(ptrs.data(), static_cast<int>(ptrs.size()));
  return blocks;
}

void WriteFlowFile(const QString& path, const QString& caption, const std::vector<QWEAVE>& blocks) {
  std::vector<const QWEAVE*> ptrs;
  for (const auto& b : blocks) ptrs.push_back(&b);
  const QByteArray bytes = FlowFileBytes(caption, frmMain->windowTitle(), ConnName, SetupRec,
                                         ptrs.data(), static_cast<int>(ptrs.size()));
  WriteFileBytes(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  TestProgramDir dir;
  AnswerEveryQuestion();

  auto* main = new TfrmMain;
  main->show();
  main->FormActivate();
  QApplication::processEvents();

  DatPath_ = dir.path() + "User_HX9P/";
  QDir().mkpath(DatPath_);
  QDir::setCurrent(DatPath_);
  BatFile_ = dir.path() + "Build/Build_V190617/BuildPath.Bat";
  frmBuild->BuildDir = dir.path() + "Build/Build_V190617/";

  // Sub-1..Sub-30, then the Main page that calls them all.
  const std::vector<QWEAVE> sub = MixedBlocks();
  for (int n = 1; n <= 30; ++n)
    WriteFlowFile(DatPath_ + QStringLiteral("Sub%1.Qwf").arg(n), QStringLiteral("Sub-%1 [ Sub%1 ]").arg(n), sub);
  std::vector<QWEAVE> calls;
  for (int n = 1; n <= 30; ++n) {
    QWEAVE call;
    call.sno = call.cno = kSubCall;
    call.val1 = n;
    call.cmt = QStringLiteral("Sub%1").arg(n);
    calls.push_back(call);
  }
  WriteFlowFile(DatPath_ + "Main.Qwf", "Main - [ Main ]", calls);
  TfrmProg* page = ProgPages[0];
  page->LoadPage(DatPath_ + "Main.Qwf");
  page->SetModified(false);

  const double build = MedianMs(5, [] { CurPage = 0; }, [] { frmBuild->GenerateBuildSource(); });
  Report("build source: Main + 30 sub-programs x 1000 blocks, loaded", build, 1000);
  std::printf("  (User.c: %d lines)\n", frmBuild->memoBuild->document()->blockCount());

  // The generator alone over the same 31 pages.
  std::vector<QWEAVE> subCopy = sub;
  std::vector<QWEAVE*> subPtrs;
  for (auto& b : subCopy) subPtrs.push_back(&b);
  const double generate = MedianMs(11, [] {}, [&] {
    CodeGen::Listing listing(true, TAB_Spc_);
    for (int n = 1; n <= 30; ++n)
      CodeGen::EmitProgram({subPtrs.data(), static_cast<int>(subPtrs.size()), n, "Sub.C", false}, BoardSetup,
                           listing);
  });
  Report("generator alone: 30 functions x 1000 blocks", generate, 100);

  // The C view of a shown 1000-block page, after an edit.
  WriteFlowFile(DatPath_ + "Big.Qwf", "Main - [ Big ]", sub);
  page->LoadPage(DatPath_ + "Big.Qwf");
  page->memoCodeView->show();
  QApplication::processEvents();
  const double view = MedianMs(21, [&] { page->Blocks[1]->val1 += 1; }, [&] { page->SetModified(true); });
  Report("C view of a 1000-block page regenerated after an edit", view, 20);

  delete main;
  return 0;
}
