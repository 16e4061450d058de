// Program entry of the environment.
#include <exception>

#include "blocks/V_Setup.h"
#include "editor/V_Help.h"
#include "editor/V_Language.h"
#include "editor/V_Main.h"
#include "editor/V_MsgBox.h"
#include "editor/V_Startup.h"
#include "platform/Application.h"
#include "shared/Globals.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.setApplicationName(AppTitle);
  try {
    TfrmMain mainWindow;
    // The other windows in their fixed order, after the main window.
    frmHelp = new TfrmHelp(&mainWindow);
    frmLanguage = new TfrmLanguage(&mainWindow);
    frmMsgBox = new TfrmMsgBox(&mainWindow);
    frmSetup = new TfrmSetup(&mainWindow);
    frmStartup = new TfrmStartup(&mainWindow);
    mainWindow.show();
    return app.exec();
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  return 1;
}
