#pragma once
// The source of one build: V_Type.h and the listing saved as User.c, made from
// the current page and, for the Main page, the sub-programs it calls. The
// pages are reached through PageAccess, so the build dialog hands in the page
// windows and tests hand in pages of their own. Sub-programs are read into
// page documents; no window is opened for them.
#include <QString>

#include <functional>
#include <vector>

#include "core/CodeGen.h"
#include "core/PageDoc.h"
#include "core/SetupFit.h"

namespace CodeGen {

struct PageRef {
  const QWEAVE* const* blocks = nullptr;
  int count = 0;
  QString caption;   // the page window's caption
  QString filePath;  // the page's file (status panel 2)
};

class PageAccess {
 public:
  virtual ~PageAccess() = default;
  // A page that is open.
  virtual PageRef Page(int page) = 0;
  // Reads the sub-program named by a call block of the Main page into `doc`
  // (its path included); a page of that number that is open is taken as it
  // stands. False when the file was not read.
  virtual bool LoadSubProgram(int page, const QString& fileName, TPageDoc& doc) = 0;
  // Called once the build is done with sub-program `page`: a page of that
  // number that is open closes, so a build leaves no sub-program page open.
  virtual void CloseSubProgram(int page) = 0;
  // Makes the Main page current and reads its blocks again from its file
  // (the set-up in force stays); false when the file was not read.
  virtual bool ReloadMain() = 0;
};

struct BuildSettings {
  QString buildDir;          // ends with a separator
  QString mainCaption;       // the main window's caption
  bool powerOnRun = false;   // the build dialog's PwrOn Run box
  int curPage = 0;           // the page being built
  int productNo = 1;         // the edition, for V_Type.h
  // Asked when blocks of the build do not fit the set-up, before anything is
  // written: true goes on and builds them as they stand. Null goes on.
  std::function<bool(const std::vector<SetupMisfit>& misfits)> goOnWithMisfits;
};

// What went wrong, for the message box: the text names the file. A build
// the user stopped at the question about the misfits is `cancelled`, with no
// text.
struct BuildFailure {
  QString text;
  bool cancelled = false;
};

// Writes V_Type.h, fills `listing` with the whole program and saves it as
// User.c in the build folder, every function and V_Type.h from the one
// set-up `setup` (the program's, the Main program's set-up in force). Sets
// `userIntr` of `setup` from the Main page first and changes nothing else of
// it. The pages are read first: blocks of the current page or of a called
// sub-program that do not fit the set-up are handed to `goOnWithMisfits`
// before anything is written, and the pages stay as they are when it says no.
// On a failure (a file not written, a sub-program not read) stops at once,
// fills `failure` and returns false.
bool GenerateBuildSource(PageAccess& pages, const BuildSettings& settings, TBoardSetup& setup, Listing& listing,
                         BuildFailure& failure);

// The C view of one page: rule, includes, rule and the page's function.
void GenerateViewSource(const PageRef& page, int pageNo, const TBoardSetup& setup, Listing& listing);

// The file-error text of a failed write, naming the file.
QString WriteFailureText(const QString& path);

}  // namespace CodeGen
