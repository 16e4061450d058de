// Program entry of the install menu.
#include <exception>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "setupmenu/MenuIni.h"
#include "setupmenu/SkyStyle.h"
#include "setupmenu/V_Main.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  try {
    // Must come before the window is built, because its constructor takes the caption and title
    // from the application name.
    app.setApplicationName(setupmenu::MenuTitle);
    // A missing style is only reported; the menu then opens in the default look.
    if (!setupmenu::ApplySkyStyle())
      AppMessageBox(QStringLiteral("The window style \"Sky\" cannot be set."), setupmenu::MenuTitle,
                    MB_OK | MB_ICONERROR);
    setupmenu::TfrmMain mainWindow;
    mainWindow.show();
    return app.exec();
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  // Reached only after an exception.
  return 1;
}
