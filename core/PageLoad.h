#pragma once
// Loading a flow-program file into a page document, with everything loading
// does besides the page's blocks: the questions and warnings about the file
// are asked through the front that the caller hands in, and a file loaded
// into the Main page brings its set-up along: the working set-up takes the
// file's set-up record and the option flags its blocks turn on (a Main file
// also its connector names), and the main window's set-up and LCD buttons
// follow. A page window creates its controls from the document afterwards;
// the build reads sub-programs this way without any window.
#include <functional>

#include <QString>

#include "core/FlowFile.h"
#include "core/PageDoc.h"

enum class PageLoad { NotRead, Declined, Loaded };

// Whether a load takes the file's set-up. The board has one set-up, the Main
// program's: a file opened as the Main program brings it, while a
// sub-program's file (whatever its title line says) and the build's reading
// of the pages leave the program's set-up, comment and names as they are.
enum class LoadSetup { Take, Keep };

// What a page window does at the steps of loading, so that it happens in the
// order a user sees it: every step may be left empty.
struct PageLoadSteps {
  std::function<void(const QString& file)> notRead;  // before the box about a file that is not a flow file
  std::function<void()> read;                        // the file is read, nothing asked yet
  std::function<void()> loaded;                      // `doc` holds the blocks, damaged lines not reported yet
};

// What loading shows outside the document, at the moments it happens.
class TPageLoadFront {
 public:
  virtual ~TPageLoadFront() = default;
  virtual void ShowSetupButton(bool shown) = 0;
  virtual void ShowLcdButton(bool shown) = 0;
  // A box about the file; true when the user goes ahead.
  virtual bool ShowFileMessage(const FileMessage& message) = 0;
};

// `path` as a page names it (see FlowFileToOpen). A file of an older release
// that is taken marks the document modified.
PageLoad LoadFlowDocument(const QString& path, TPageDoc& doc, TPageLoadFront& front, LoadSetup setup,
                          const PageLoadSteps& steps = {});
