#pragma once
// Small helpers every form uses: modal runs, colour values, memo line counts.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QDialog;
class QPlainTextEdit;
class QWidget;

// Modal results as the forms use them.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Shows a form modally and returns its modal result (1 OK, 2 Cancel; a form
// closed with Esc or its close box returns what its Cancel does). Under a test's
// modal handler the form is shown without a nested loop and the handler answers.
// A form whose modal run is still under way (closed while a wait of the run
// goes on) is not run again: it is brought forward and 2 is returned.
int ShowModal(QDialog* form);

// Where a window whose frame is `frame` goes so that it lies inside `area`
// (a screen's available area): moved in from the right and bottom edges,
// then from the left and top ones, so that a window larger than the area
// keeps its title bar and its left edge on the screen.
QPoint InsideArea(const QRect& frame, const QRect& area);
// The n-th window (from 0) of a cascade of child windows in a work area of
// size `area`: each window stands `step` (a title bar) below and right of the
// one before it, and the cascade starts again at the top left once a third of
// the area's smaller side is used up. Every window of the cascade gets the
// same size, the area less that third, so that each lies inside the area.
QRect CascadeFrame(int n, QSize area, int step);
// A window's place: the top left corner of its frame for a frame of the
// given size.
using WindowPlace = std::function<QPoint(QSize frame)>;
// Moves a window to `place`, kept inside the available area of the screen
// the window lands on. Every place that positions a window goes through here.
// A window placed while hidden is placed again as it is shown, with the size
// its show handler has given it, before it appears. A window manager frames a
// window only once it appears: the window is placed again with its frame,
// title bar included, once that is known.
void MoveOnScreen(QWidget* window, const WindowPlace& place);
// The same for a place that does not depend on the window's size.
void MoveOnScreen(QWidget* window, QPoint topLeft);
// The height a window can take, `height` at most, so that it still fits whole,
// frame included, on the available area of its screen.
int HeightThatFits(const QWidget* window, int height);

// Shows a window that runs beside the others (not modally) in front of them,
// with the keyboard focus, also when it was shown already.
void ShowInFront(QWidget* window);

// A command's run of its window, which may outlast the window's showing: the
// window can be closed while a wait of the run (a port search, an acknowledge)
// is still under way. Its modal loop is never entered twice.
class TFormRun {
 public:
  explicit TFormRun(QWidget* form);
  ~TFormRun();
  TFormRun(const TFormRun&) = delete;
  TFormRun& operator=(const TFormRun&) = delete;
  // True when `form` is shown or a run of it is under way: the command then
  // only brings the shown window forward.
  static bool BringForward(QWidget* form);

 private:
  QWidget* form_;
};

// Enter (Return or the keypad's Enter) on the window's focused button presses
// it, whatever the button's default settings, as on the board's home platform.
// Call once for each window.
void EnterPressesFocusedButton(QWidget* window);

// The named colours of the windows. Colours are stored as 0x00BBGGRR (red in
// the low byte).
constexpr unsigned clBlack = 0x000000;
constexpr unsigned clWhite = 0xFFFFFF;
constexpr unsigned clRed = 0x0000FF;
constexpr unsigned clLime = 0x00FF00;
constexpr unsigned clBlue = 0xFF0000;
constexpr unsigned clYellow = 0x00FFFF;
constexpr unsigned clSkyBlue = 0xF0CAA6;
constexpr unsigned clMoneyGreen = 0xC0DCC0;
inline QColor ColorFromValue(unsigned int value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
inline unsigned int ValueFromColor(const QColor& c) {
  return static_cast<unsigned>(c.red()) | (static_cast<unsigned>(c.green()) << 8) |
         (static_cast<unsigned>(c.blue()) << 16);
}

// Line count of a memo as the program counts it: an empty memo has 0 lines and
// a trailing line break adds none.
int MemoLineCount(const QPlainTextEdit* memo);
int TextLineCount(const QString& text);
