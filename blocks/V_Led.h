#pragma once
// The LED dialog: switches one of the board's four LEDs (green, red 1..3) on
// or off, or tests its state as a condition.
#include "blocks/CommandDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TfrmLed : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmLed(QWidget* owner = nullptr);
  ~TfrmLed() override;

  QGroupBox* pnlLed = nullptr;
  QToolButton* btnIcon = nullptr;
  int btnIconTag = 0;  // the LED: 0 green, 1..3 red
  QLabel* pnlLedName = nullptr;
  QRadioButton *rbOn = nullptr, *rbOff = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void UpdateLedView();
  void FormShow();
  void btnIconClick();
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmLed* frmLed;
