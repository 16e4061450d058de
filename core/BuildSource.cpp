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
  setup.SetupFlags.userIntr = CallsTimerInterrupt(main.blocks, main.count);

  const QString defines = s.buildDir + QStringLiteral("V_Type.h");
  if (!SaveCodeLines(DefineHeaderLines(setup, s.productNo, s.powerOnRun), defines)) {
    failure.text = WriteFailureText(defines);
    return false;
  }

  const PageRef current = pages.Page(s.curPage);
  WriteSourceHeader({.viewOnly = false, .title = current.caption, .mainCaption = s.mainCaption, .buildDir = s.buildDir},
                    setup, listing);

  int top = s.curPage;
  if (s.curPage == 0) {
    const SubProgramList subs = CollectSubPrograms(main.blocks, main.count);
    EmitPrototypes(subs, listing);
    for (const auto& [number, fileName] : subs) {
      TPageDoc sub;
      const bool loaded = pages.LoadSubProgram(number, fileName, sub);
      if (loaded) {
        EmitProgram({.blocks = sub.Data(),
                     .count = sub.Count(),
                     .page = number,
                     .programName = ProgramNameFromPath(sub.Path),
                     .isTop = false},
                    setup, listing);
      }
      pages.CloseSubProgram(number);
      if (!loaded) {
        pages.ReloadMain();
        failure.text = ReadFailureText(fileName);
        return false;
      }
    }
    if (!pages.ReloadMain()) {
      failure.text = ReadFailureText(mainPath);
      return false;
    }
    top = 0;
  }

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
