// Program entry of the environment.
#include <exception>

#include "blocks/V_Setup.h"
#include "editor/V_Language.h"
#include "editor/V_Main.h"
#include "platform/Application.h"
#include "shared/Globals.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.setApplicationName(AppTitle);
  try {
    TfrmMain mainWindow;
    frmLanguage = new TfrmLanguage(&mainWindow);
    frmSetup = new TfrmSetup(&mainWindow);
    mainWindow.show();
    return app.exec();
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  return 1;
}
