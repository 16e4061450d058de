#pragma once
// The direction sensor dialog: which compass angle is tested (direction,
// pitch or roll), the angle to compare with and the tolerance around it, each
// a fixed number of degrees or a variable.
//
// EditBuf for command number 15:
//   val1 judge * 1000 + range               (degrees)
//   val2 axis * 100000 + judgeVar * 1000 + rangeVar   (0 fixed, 1..26 A..Z)
#include "blocks/CommandDialog.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class QSlider;
class QToolButton;

class TfrmDir : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmDir(QWidget* owner = nullptr);
  ~TfrmDir() override;

  QGroupBox* pnlDir = nullptr;
  QToolButton* btnIcon = nullptr;
  QRadioButton *rbDir = nullptr, *rbPitch = nullptr, *rbRoll = nullptr;
  QLabel *lblJudge = nullptr, *lblRange = nullptr;
  QComboBox *cmbJudge = nullptr, *cmbRange = nullptr;
  QFrame *pnlJudgeTrack = nullptr, *pnlRangeTrack = nullptr;
  // Vertical, largest value at the top: value = maximum - position.
  QSlider *tBarJudge = nullptr, *tBarRange = nullptr;
  QPushButton *btnUp10Deg = nullptr, *btnUp01Deg = nullptr, *btnDown01Deg = nullptr, *btnDown10Deg = nullptr;
  QPushButton *btnUp10Range = nullptr, *btnUp01Range = nullptr, *btnDown01Range = nullptr, *btnDown10Range = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void UpdateVarList();

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void tBarJudgeChange();
  void tBarRangeChange();
  void rbDirClick();
  void rbPitchClick();
  void rbRollClick();
  void StepJudge(int degrees);  // btnUp10Deg .. btnDown10Deg
  void StepRange(int degrees);  // btnUp10Range .. btnDown10Range

  // Value shown by a track bar of this dialog.
  static int TrackValue(const QSlider* bar);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFrame* CreateTrack(QWidget* parent, int x, QSlider*& bar, QPushButton* (&steps)[4], void (TfrmDir::*step)(int));
  void SetAxisRanges(int axis);
  void AxisClick(int axis);
  int Axis() const;
};

extern TfrmDir* frmDir;
