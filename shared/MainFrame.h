#pragma once
// What the dialogs, the build and the link need of the main window, named for
// what it means. The main window implements it and sets `MainFrame` while it
// exists; without a main window (tests of a single dialog) it is null, and a
// caller does what it did without one.
#include <QPoint>
#include <QString>

#include "core/BuildSource.h"
#include "core/PageLoad.h"

class QPlainTextEdit;
class QWidget;

class TMainFrame : public TPageLoadFront {
 public:
  ~TMainFrame() override = default;

  // The window itself: parent and anchor of the windows placed over it.
  virtual QWidget* Window() = 0;
  // Its caption, which generated files and flow files carry.
  virtual QString MainCaption() const = 0;
  // The edit style: flow when true, C-Code otherwise.
  virtual bool FlowStyle() const = 0;
  // The filter of the program file dialogs for the edit style.
  virtual QString FileFilter() const = 0;
  // The program folder, where the bare name of a sub-program call is taken:
  // the folder of the Main page's file, or DatPath_ while it has none.
  virtual QString ProgramFolder() const = 0;
  // Where the C-code library window opens: below the top bar, at the left
  // edge of its C-Lib button, in screen coordinates.
  virtual QPoint CodeLibraryCorner() const = 0;

  // Pages: Main (0) and Sub-1..Sub-30. An open page's document; null when
  // it is not open.
  virtual const TPageDoc* PageDocument(int page) const = 0;
  // An open page as the generator reads it: the blocks that count (none on a
  // C-Code page), caption and file; empty when it is not open.
  virtual CodeGen::PageRef PageSource(int page) const = 0;
  // A page's C-Code memo and the memo of its C view; null when not open.
  virtual QPlainTextEdit* PageCodeMemo(int page) const = 0;
  virtual QPlainTextEdit* PageCodeView(int page) const = 0;
  // Closes a sub-program page (the Main page stays).
  virtual void ClosePage(int page) = 0;
  // Makes the Main page current and reads its blocks again from its file,
  // leaving the set-up in force as it is; false when there is no Main page or
  // the file was not read.
  virtual bool ReloadMainPage() = 0;

  // Build and set-up.
  virtual void ShowBuildPath(const QString& buildDir) = 0;
  // The build dialog's power-on run box.
  virtual bool PowerOnRun() const = 0;
  // The edition's default set-up, with the board reset when `reset`.
  virtual void DefaultSetup(bool reset) = 0;

  // Link. Status panel 0 (with a tool tip when `hint` is not empty), the log
  // memo, and the items the serial dialog's expert mode reveals.
  virtual void ShowLinkStatus(const QString& text, const QString& hint = QString()) = 0;
  virtual void AddLinkLog(const QString& line) = 0;
  virtual void ShowExpertItems() = 0;
  // The HEX file to send, held by the main window's open dialog, and its
  // folder in the top bar.
  virtual QString HexFilePath() const = 0;
  virtual void SetHexFilePath(const QString& path) = 0;
};

extern TMainFrame* MainFrame;
