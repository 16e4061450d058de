#pragma once
// The PWM dialog: the six PWM outputs of the board in one block (kind 38).
//
// EditBuf: val1 = c1 * 1000 + c2, val2 = c3 * 1000 + c4, val3 = c5 * 1000 + c6,
// with the code of output N:
//   0..100   forward, duty value          200..300  "Rev/Brk", duty value + 200
//   400..425 variable A..Z                500..525  variable A..Z, "Rev/Brk"
//   999      output not modified (on reading every code from 600 up)
#include "blocks/CommandDialog.h"
#include "core/BlockCodecs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;

class TfrmPwm : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmPwm(QWidget* owner = nullptr);
  ~TfrmPwm() override;

  // Column N (1..6) of the dialog is index N - 1 of each array.
  QGroupBox* GroupBox[kPwmOutputs] = {};
  QCheckBox* ckModify[kPwmOutputs] = {};
  QFrame* pnlCont[kPwmOutputs] = {};
  QSlider* tBar[kPwmOutputs] = {};  // vertical, its value the duty value (100 at the top)
  QComboBox* cmbSpeed[kPwmOutputs] = {};
  QCheckBox* ckRev[kPwmOutputs] = {};
  QPushButton* btnUp10[kPwmOutputs] = {};
  QPushButton* btnUp1[kPwmOutputs] = {};
  QPushButton* btnDown1[kPwmOutputs] = {};
  QPushButton* btnDown10[kPwmOutputs] = {};
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void ckModify1Click(int n);           // all six "Modify" boxes
  void tBar1Change(int n);              // all six track bars
  void StepClick(int n, int step);      // btnUp10N, btnUp1N, btnDown1N, btnDown10N
  void cmbSpeed1CloseUp();

  // The code of output n (1..6) as the block stores it.
  int Code(int n) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateColumn(int n);
  void ShowValue(int n, int value);
  void ShowCode(int n, int code);
};

extern TfrmPwm* frmPwm;
