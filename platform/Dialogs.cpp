/*
 * Shows the program's message, file and colour boxes, each blocking until it is answered. A
 * handler set for a kind of box answers in its place, so nothing appears on screen. Otherwise the
 * box gets an owner from BoxOwner and, through KeepBoxInFront, is raised to the level of windows
 * that stay on top. The answers come back as plain values: a button ID, a path or a changed
 * colour.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Forms.h"

namespace {
MessageBoxHandler g_messageBoxHandler;
FileDialogHandler g_fileDialogHandler;
ColorDialogHandler g_colorDialogHandler;
ModalHandler g_modalHandler;
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { g_messageBoxHandler = std::move(handler); }
void SetFileDialogHandler(FileDialogHandler handler) { g_fileDialogHandler = std::move(handler); }
void SetColorDialogHandler(ColorDialogHandler handler) { g_colorDialogHandler = std::move(handler); }
void SetModalHandler(ModalHandler handler) { g_modalHandler = std::move(handler); }
bool HasModalHandler() { return static_cast<bool>(g_modalHandler); }
// Returns 0 when no handler is set; HasModalHandler tells that apart from a handler's own 0.
int RunModalHandler(QWidget* form) { return g_modalHandler ? g_modalHandler(form) : 0; }

namespace {
// An ordinary window of the program, shown and not minimised: no menu, tool
// tip or other popup.
bool IsShownWindow(const QWidget* w) {
  // Popups and tool tips are top-level widgets too, but they vanish by themselves and would make
  // poor owners.
  const Qt::WindowType type = w->windowType();
  return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && w->isVisible() && !w->isMinimized();
}
bool StaysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
}  // namespace

// Picks in order the modal window, the active window, a shown window that stays on top, and any
// other shown window. The result is null when none is shown.
QWidget* BoxOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); active && IsShownWindow(active)) return active;
  QWidget* owner = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!IsShownWindow(w)) continue;
    // Preferred to the ordinary window found so far, since it lies above it.
    if (StaysOnTop(w)) return w;
    if (!owner) owner = w;
  }
  return owner;
}

// Without the flag a box could open behind a window such as the camera monitor, which stays on
// top, while blocking input to it. Call it before the box is shown, because Qt hides a visible
// widget when its flags change.
void KeepBoxInFront(QWidget* box) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != box && IsShownWindow(w) && StaysOnTop(w)) {
      box->setWindowFlag(Qt::WindowStaysOnTopHint);
      return;
    }
}

int AppMessageBox(const QString& text, const QString& caption, int flags) {
  if (g_messageBoxHandler) return g_messageBoxHandler({text, caption, flags});

  QWidget* owner = BoxOwner();
  QMessageBox box(owner);
  KeepBoxInFront(&box);
  // Centred on the window it belongs to, with the size it has as it is shown.
  // Qt would centre it on where the window system last reported that window,
  // which a window manager may not have told (the install menu seemed to
  // stand at the screen's top left under openbox).
  if (owner)
    MoveOnScreen(&box, [window = owner->window()](QSize frame) {
      const QRect on = window->frameGeometry();
      // Half of the spare room goes on each side: an 800 wide window and a 300 wide box leave 250
      // on the left. A box larger than the window gets a negative offset.
      return on.topLeft() + QPoint((on.width() - frame.width()) / 2, (on.height() - frame.height()) / 2);
    });
  box.setWindowTitle(caption);
  box.setText(text);
  // The flags hold the icon in the second hex digit and the set of buttons in the lowest, so the
  // two are decoded separately.
  switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Escape and the title bar's close button then count as No, so a question is never confirmed
      // by dismissing it.
      box.setEscapeButton(QMessageBox::No);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Ok: return IDOK;
    // Keeps to the answers the caller asked for: a Yes/No box gives IDNO here, never IDCANCEL.
    default: return (flags & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
  }
}

QString AppFileDialog(const FileDialogCall& call) {
  if (g_fileDialogHandler) return g_fileDialogHandler(call);
  QFileDialog dialog(BoxOwner(), call.title, call.folder, call.filter);
  KeepBoxInFront(&dialog);
  dialog.setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; opening may not.
  dialog.setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!call.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(call.defaultSuffix);
  if (!call.fileName.isEmpty()) dialog.selectFile(call.fileName);
  // An empty string tells the caller that the user cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

bool AppColorDialog(unsigned int& colour) {
  if (g_colorDialogHandler) return g_colorDialogHandler(colour);
  // The value holds red in the low byte, then green, then blue: 0x0000FF is pure red. Line for
  // line the same order is used to pack the choice again below.
  QColorDialog dialog(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), BoxOwner());
  KeepBoxInFront(&dialog);
  // On cancel the caller's colour stays untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  if (!chosen.isValid()) return false;
  colour = static_cast<unsigned>(chosen.red()) | (static_cast<unsigned>(chosen.green()) << 8) |
           (static_cast<unsigned>(chosen.blue()) << 16);
  return true;
}

