#pragma once
// The one seam through which the program asks the user something. Windows and
// logic call these; tests install a handler that answers instead of a modal box.
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

// Message box flags and answers, with the values of the Windows message box
// (the program's code speaks in them: "flags 48" is OK with a warning icon).
enum : int {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a message box; returns IDOK, IDCANCEL, IDYES or IDNO.
int AppMessageBox(const QString& text, const QString& caption, int flags);

// The window a box or dialog raised now belongs to: the modal window being
// run, else the active window, else a shown window of the program (one that
// stays on top first): a window manager may hand the activation to a window
// just shown or restored only later. Null while the program shows none.
QWidget* BoxOwner();
// Readies a box or dialog made with BoxOwner() as its parent: while a shown
// window of the program stays on top, the box stays on top too, so that it
// is never hidden behind that window, its owner among them.
void KeepBoxInFront(QWidget* box);

struct MessageBoxCall {
  QString text;
  QString caption;
  int flags = 0;
};
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
// Installs a handler that answers every box (nullptr restores the real box).
void SetMessageBoxHandler(MessageBoxHandler handler);

// File dialogs. `filter` uses Qt's form ("Flow (*.Qwf *.qwf);;All (*)").
// They return the chosen path, or an empty string when cancelled.
struct FileDialogCall {
  bool save = false;
  QString title;
  QString folder;
  QString fileName;
  QString filter;
  QString defaultSuffix;
};
using FileDialogHandler = std::function<QString(const FileDialogCall&)>;
QString AppFileDialog(const FileDialogCall& call);
void SetFileDialogHandler(FileDialogHandler handler);

// The colour dialog: returns true and sets `colour` (0x00BBGGRR) when chosen.
using ColorDialogHandler = std::function<bool(unsigned int& colour)>;
bool AppColorDialog(unsigned int& colour);
void SetColorDialogHandler(ColorDialogHandler handler);

// The print dialog: true when confirmed, the printer then set up as chosen.
// A test's handler sets the printer up itself (a PDF file, for example).
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
bool AppPrintDialog(QPrinter& printer);
void SetPrintDialogHandler(PrintDialogHandler handler);

// Modal forms run through here, so a test can answer a form without running a
// nested event loop: the handler gets the form and returns its modal result.
using ModalHandler = std::function<int(QWidget* form)>;
void SetModalHandler(ModalHandler handler);
bool HasModalHandler();
int RunModalHandler(QWidget* form);
