#pragma once
// The servo dialog: the position 0..100 of the servo on CN7 or CN8 (kind 39).
//
// EditBuf.val1 = connector number (7 or 8) * 10000 + position.
#include "blocks/CommandDialog.h"

class QGroupBox;
class QSlider;

class TfrmServo : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmServo(QWidget* owner = nullptr);
  ~TfrmServo() override;

  QGroupBox* grpServo = nullptr;
  QPushButton* btnCN = nullptr;
  int btnCNTag = 6;  // connector index: 6 CN7, 7 CN8
  QSlider* tBar = nullptr;
  QLabel* pnlServo = nullptr;
  QPushButton *btnDown101 = nullptr, *btnDown11 = nullptr, *btnUp11 = nullptr, *btnUp101 = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void btnCNClick();
  void tBarChange();
  void StepClick(int step);  // the four step buttons

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowConnector(int index);
};

extern TfrmServo* frmServo;
