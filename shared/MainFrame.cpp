/*
 * Holds the program-wide pointer to the main window, null at start.
 */
#include "shared/MainFrame.h"

TMainFrame* MainFrame = nullptr;
