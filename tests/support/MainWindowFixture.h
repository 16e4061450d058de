#pragma once
// A fixture with the main window and the windows of the program entry
// (CreateForms) created, the main window shown offscreen and activated, the
// installation copied into a program folder of its own, every message box
// answered and recorded, and every command dialog that the test does not
// answer itself accepted as it stands (AcceptDialog).
#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <memory>
#include <vector>

#include "platform/Dialogs.h"
#include "tests/support/TestEnv.h"

class TfrmMain;
class TfrmProg;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The answer the next message boxes get (first in, first out); IDOK, or
  // IDNO for a Yes/No box, when none is queued.
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<MessageBoxCall>& Boxes() const { return boxes_; }
  void ClearBoxes() { boxes_.clear(); }

  TfrmProg* MainPage() const;
  // Lets pending events run.
  static void Pump();
  // As a window manager does it: the form a modal handler answers takes the
  // activation from the main window while it is shown, and the main window
  // gets it back only later (HandBackActivation), once the form has gone.
  static ModalHandler TakingActivation(ModalHandler handler);
  void HandBackActivation();

  std::unique_ptr<TestProgramDir> dir_;
  TfrmMain* main_ = nullptr;

 private:
  std::deque<int> answers_;
  std::vector<MessageBoxCall> boxes_;
};

// Resets the program-wide state between tests.
void ResetGlobals();
