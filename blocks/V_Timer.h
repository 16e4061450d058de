#pragma once
// The timer dialog, in three uses chosen by the block's kind: the wait block
// (a time or a variable), the timer start (which timer) and the timer
// condition of an IF, ELSE-IF or WHILE (a timer compared with a time).
#include "blocks/CommandDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

class TfrmTimer : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmTimer(QWidget* owner = nullptr);
  ~TfrmTimer() override;

  QGroupBox* pnlTimer = nullptr;
  QToolButton* btnIcon = nullptr;
  QComboBox* cmbTimer = nullptr;
  QPushButton* btnIsUpper = nullptr;
  QComboBox* cmbVar = nullptr;
  QWidget* pnlTrack = nullptr;
  QSlider* tBar = nullptr;  // tenths of a second, 0..600
  QPushButton *btn1000mDown = nullptr, *btn100mDown = nullptr, *btn100mUp = nullptr, *btn1000mUp = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  // Rebuilds the variable list in the current language.
  void UpdateVarList();

  void FormShow();
  void btnIconClick();
  void btnIsUpperClick();
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateTimeText();
  void UpdateTrackPanel();
  void FitWidth();
  void StepTime(int step);
};

extern TfrmTimer* frmTimer;
