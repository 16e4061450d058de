#pragma once
// What the dialogs, the build and the link need of the main window, named for
// what it means. The main window implements it and sets `MainFrame` while it
// exists; without a main window (tests of a single dialog) it is null.
#include "core/PageLoad.h"

class TMainFrame : public TPageLoadFront {
 public:
  ~TMainFrame() override = default;
};

extern TMainFrame* MainFrame;
