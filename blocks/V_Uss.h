#pragma once
// The ultrasonic dialog, in two modes chosen from EditBuf.sno at each show:
//
// statement block (sno 44): START or STOP the four-channel sensor;
//   val1 0, val2 0 STOP / 1 START.
// condition (cno 44 of an IF, ELSE-IF or WHILE): a channel's distance
//   compared with a fixed distance or a variable;
//   val1 distance (cm) * 10, val2 channel * 10000 + var * 100 + op.
#include "blocks/CommandDialog.h"

class QComboBox;
class QGroupBox;
class QSlider;
class QToolButton;

class TfrmUss : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmUss(QWidget* owner = nullptr);
  ~TfrmUss() override;

  QGroupBox* pnlUss = nullptr;
  QToolButton* btnIcon = nullptr;
  QLabel* lblUss = nullptr;
  int lblUssTag = 0;  // channel 0..3
  QPushButton* btnJudge = nullptr;
  int btnJudgeTag = 0;  // operator (condition) or STOP/START (statement)
  QComboBox* cmbVar = nullptr;
  QFrame* pnlTrack = nullptr;
  QSlider* tBar = nullptr;  // distance 0..300 cm
  QPushButton *btn10cmDown = nullptr, *btn1cmDown = nullptr, *btn1cmUp = nullptr, *btn10cmUp = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void btnIconClick();
  void btnJudgeClick();
  void tBarChange();
  void cmbVarCloseUp();
  void StepClick(int cm);  // the four step buttons
  // The distance item and the 26 variable items in the current language.
  void UpdateVarList();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool ConditionMode() const;
  bool StatementMode() const;
  void ShowChannel(int channel);
  void ShowJudge(int index);
  void LayOutByList();
  void SetBaseWidth(int width);
};

extern TfrmUss* frmUss;
