/*
 * Produces the C source of a program in a fixed order: read the pages, ask about misfits, write
 * V_Type.h, fill the listing, save User.c. GenerateBuildSource hands one TBoardSetup through these
 * steps, so the defines and the functions agree, and it leaves at the first failure with the
 * reason in BuildFailure. Called sub-programs stay in local page documents for the length of the
 * call, while open pages are reached through PageAccess. GenerateViewSource runs the same header
 * and program emitters for a single page and saves nothing itself.
 */
#include "core/BuildSource.h"

#include <vector>

namespace CodeGen {

QString WriteFailureText(const QString& path) {
  return QStringLiteral("Can't perform one of the following file operations: Open, Write, Close.\r\n") + path;
}

namespace {

QString ReadFailureText(const QString& name) { return QStringLiteral("Can't Open ... ") + name; }

bool Save(const Listing& listing, const QString& path, BuildFailure& failure) {
  if (SaveCodeLines(listing.Lines(), path)) return true;
  failure.text = WriteFailureText(path);
  return false;
}

}  // namespace

bool GenerateBuildSource(PageAccess& pages, const BuildSettings& s, TBoardSetup& setup, Listing& listing,
                         BuildFailure& failure) {
  const PageRef main = pages.Page(0);
  const QString mainPath = main.filePath;
  // Must come before the misfit check and the emitters, which all receive `setup`. It is taken
  // from the Main page even when another page is being built.
  setup.SetupFlags.userIntr = CallsTimerInterrupt(main.blocks, main.count);

  // The Main page builds the sub-programs it calls with it; they are all read
  // before anything is written.
  const bool withSubs = s.curPage == 0;
  const SubProgramList subs = withSubs ? CollectSubPrograms(main.blocks, main.count) : SubProgramList{};
  std::vector<TPageDoc> subDocs(subs.size());
  for (size_t k = 0; k < subs.size(); ++k) {
    if (pages.LoadSubProgram(subs[k].first, subs[k].second, subDocs[k])) continue;
    // Closes the sub-programs up to and including the one that failed: with k = 2 those at 0, 1
    // and 2. The result of ReloadMain is not needed, since the build fails either way.
    for (size_t j = 0; j <= k; ++j) pages.CloseSubProgram(subs[j].first);
    pages.ReloadMain();
    failure.text = ReadFailureText(subs[k].second);
    return false;
  }

  const PageRef current = pages.Page(s.curPage);
  if (s.goOnWithMisfits) {
    std::vector<SetupMisfit> misfits;
    CollectMisfits(current.blocks, current.count, s.curPage, setup, misfits);
    for (size_t k = 0; k < subs.size(); ++k)
      CollectMisfits(subDocs[k].Data(), subDocs[k].Count(), subs[k].first, setup, misfits);
    if (!misfits.empty() && !s.goOnWithMisfits(misfits)) {
      failure.cancelled = true;
      return false;
    }
  }

  const QString defines = s.buildDir + QStringLiteral("V_Type.h");
  if (!SaveCodeLines(DefineHeaderLines(setup, s.productNo, s.powerOnRun), defines)) {
    failure.text = WriteFailureText(defines);
    return false;
  }

  WriteSourceHeader({.viewOnly = false, .title = current.caption, .mainCaption = s.mainCaption, .buildDir = s.buildDir},
                    setup, listing);

  int top = s.curPage;
  if (withSubs) {
    EmitPrototypes(subs, listing);
    for (size_t k = 0; k < subs.size(); ++k) {
      const TPageDoc& sub = subDocs[k];
      EmitProgram({.blocks = sub.Data(),
                   .count = sub.Count(),
                   .page = subs[k].first,
                   .programName = ProgramNameFromPath(sub.Path),
                   .isTop = false},
                  setup, listing);
    }
    for (const auto& [number, fileName] : subs) pages.CloseSubProgram(number);
    // When this fails V_Type.h is already on disk, but User.c has not been written.
    if (!pages.ReloadMain()) {
      failure.text = ReadFailureText(mainPath);
      return false;
    }
    top = 0;
  }

  // Fetched anew instead of using `current`: ReloadMain reads the Main page's blocks again, so a
  // block pointer taken before it may no longer hold.
  const PageRef page = pages.Page(top);
  EmitProgram({.blocks = page.blocks,
               .count = page.count,
               .page = top,
               .programName = ProgramNameFromPath(page.filePath),
               .isTop = true},
              setup, listing);
  return Save(listing, s.buildDir + QStringLiteral("User.c"), failure);
}

void GenerateViewSource(const PageRef& page, int pageNo, const TBoardSetup& setup, Listing& listing) {
  SourceHeaderText header;
  header.viewOnly = true;
  WriteSourceHeader(header, setup, listing);
  EmitProgram({.blocks = page.blocks,
               .count = page.count,
               .page = pageNo,
               .programName = ProgramNameFromCaption(page.caption),
               .isTop = true},
              setup, listing);
}

}  // namespace CodeGen
