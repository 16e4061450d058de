#pragma once
#include <QApplication>

// The application object: an exception that leaves an event handler is shown
// in a box and the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception's text in the application's exception box.
void ShowException(const char* what);
