#include "platform/Application.h"

#include <exception>

#include "platform/Dialogs.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void ShowException(const char* what) {
  AppMessageBox(QString::fromLocal8Bit(what ? what : "Unknown error"), QApplication::applicationName(),
                MB_OK | MB_ICONERROR);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(nullptr);
  }
  return false;
}
