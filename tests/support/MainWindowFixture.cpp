/*
 * Builds a fresh main window in a temporary program folder for a test and takes it down again.
 * SetUp switches the folder and resets the globals first, then installs the dialog seams, and
 * creates the windows last, so that nothing they show at start waits for a user. TearDown deletes
 * the windows while those seams are still in place.
 */
#include "tests/support/MainWindowFixture.h"

#include <QApplication>

#include "editor/AppForms.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "core/Globals.h"
#include "core/SetupData.h"
#include "tests/support/DialogSupport.h"

void ResetGlobals() {
  LangNo = 0;
  CurPage = 0;
  ClipCount = 0;
  ClipCutPending = false;
  EditBuf = TEditBuf{};
  DefPath_.clear();
  DatPath_.clear();
  BatFile_.clear();
  EdtStyle = false;
  TAB_Spc_ = 2;
  SetupDef = 1;
  BuildJob = 1;
  FuncPnl = 3;
  ProductImage.clear();
  WallpaperImage.clear();
  LogoImage.clear();
  WsColor = 0xC0DCC0;
  NewFileNo = 0;
  SetupFlags = TSetupFlags{};
  for (int i = 0; i < kMaxPages; ++i) {
    PageOpen[i] = false;
    // The page pointers are dropped without deleting anything, so the windows must be owned and
    // freed elsewhere.
    ProgPages[i] = nullptr;
  }
}

void MainWindowTest::SetUp() {
  dir_ = std::make_unique<TestProgramDir>();
  ResetGlobals();
  // A program whose language has been chosen: Japanese.
  WriteFileBytes(ProgramIniPath(), "[LANGUAGE]\r\nLANG_NO_=0\r\n");
  SetMessageBoxHandler([this](const MessageBoxCall& call) -> int {
    boxes_.push_back(call);
    if (!answers_.empty()) {
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return static_cast<int>((call.flags & 0x0F) == MB_YESNO ? IDNO : IDOK);
  });
  // A command dialog that a test does not answer itself is accepted as it
  // stands, so a new block takes its dialog's defaults.
  SetModalHandler(AcceptDialog);
  main_ = new TfrmMain;
  CreateForms(*main_);
  main_->show();
  Pump();
  main_->FormActivate();
  Pump();
}

void MainWindowTest::TearDown() {
  // The forms were created from the main window, so they go before it.
  DeleteForms();
  delete main_;
  main_ = nullptr;
  SetMessageBoxHandler(nullptr);
  SetFileDialogHandler(nullptr);
  SetModalHandler(nullptr);
  dir_.reset();
}

TfrmProg* MainWindowTest::MainPage() const { return ProgPages[0]; }

void MainWindowTest::Pump() {
  // A handled event can cause further ones, hence several rounds; the count is fixed and waits for
  // no condition.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

ModalHandler MainWindowTest::TakingActivation(ModalHandler handler) {
  return [handler = std::move(handler)](QWidget* form) {
    form->activateWindow();
    // Lets the change of activation be handled before the test's handler acts on the form.
    Pump();
    return handler(form);
  };
}

void MainWindowTest::HandBackActivation() {
  main_->activateWindow();
  Pump();
}
