// Program entry of the environment.
#include <exception>

#include "editor/AppForms.h"
#include "editor/V_Main.h"
#include "platform/Application.h"
#include "core/Globals.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.setApplicationName(AppTitle);
  try {
    // Lives inside the try block, so an exception from here on destroys the window before the
    // error box appears and main returns 1.
    TfrmMain mainWindow;
    CreateForms(mainWindow);
    mainWindow.show();
    return app.exec();
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  return 1;
}
