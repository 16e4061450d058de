#pragma once
#include <QApplication>

// Makes a write past the file-size limit (RLIMIT_FSIZE) fail, to be reported
// like any failed save, instead of ending the process with SIGXFSZ and losing
// every unsaved page. The application object calls it at start.
void IgnoreFileSizeSignal();

// The application object: an exception that leaves an event handler is shown
// in a box and the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception's text in the application's exception box.
void ShowException(const char* what);
