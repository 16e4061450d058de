/*
 * Wraps Qt's event delivery in a try block, so an exception from a handler ends in a message box
 * and not in the end of the process.
 */
#include "platform/Application.h"

#include <csignal>
#include <exception>

#include "platform/Dialogs.h"

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { IgnoreFileSizeSignal(); }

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
  // After an exception the event is reported as not handled.
  return false;
}
