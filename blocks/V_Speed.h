#pragma once
// The motor speed dialog: the speeds of the left and right motor, each a
// fixed value from -100 to 100 or one of the variables A..Z. The two speeds
// choose the block's kind (its picture).
#include "blocks/CommandDialog.h"
#include "core/QWeave.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The block kind (19..28) of two speeds, or 19 when a motor takes a variable.
int SpeedKind(int left, int right, bool fromVariable);

class TfrmSpeed : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmSpeed(QWidget* owner = nullptr);
  ~TfrmSpeed() override;

  QGroupBox* pnlSpeed = nullptr;
  // Vertical track bars whose value is the speed (+100 at the top).
  QSlider *tBarLSpeed = nullptr, *tBarRSpeed = nullptr;
  QPushButton *btnLup10 = nullptr, *btnLdown10 = nullptr, *btnLup1 = nullptr, *btnLdown1 = nullptr;
  QPushButton *btnRup10 = nullptr, *btnRdown10 = nullptr, *btnRup1 = nullptr, *btnRdown1 = nullptr;
  QComboBox *cmbLSpeed = nullptr, *cmbRSpeed = nullptr;
  QToolButton* btnIcon = nullptr;
  int btnIconTag = 0;  // the speed M the icon cycle remembers
  int Kind = kMotorStop;  // the kind the two speeds give, taken into EditBuf on OK
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  int LeftSpeed() const;
  int RightSpeed() const;

  void FormShow();
  void SpeedIcon();
  void btnIconClick();
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void tBarChange(QComboBox* combo);
  void StepSpeed(QSlider* bar, QComboBox* combo, int step);
  void cmbCloseUp();
};

extern TfrmSpeed* frmSpeed;
