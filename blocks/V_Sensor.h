#pragma once
// The sensor condition dialog: a connector CN1..CN10 compared ("<", ">",
// "==") with a threshold on a track bar, a variable or another connector;
// with a sub-I/O chain each side may name its I/O board. Also keeps the older
// command numbers 11, 12 (sensor against a value) and 13 (touch switches).
//
// EditBuf for command number 14:
//   val1 threshold 0..100 (also stored when the right side is not the threshold)
//   val2 rhs * 10000 + cn * 10 + op   (rhs 0 threshold, 1..26 A..Z, 27..36 CN1..CN10)
//   val3 id1 * 100000 + id2 * 10000   (I/O boards of both sides; 0 without sub-I/O)
#include "blocks/CommandDialog.h"
#include "blocks/DialogKit.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QSlider;
class QToolButton;

class TfrmSensor : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmSensor(QWidget* owner = nullptr);
  ~TfrmSensor() override;

  QGroupBox* pnlSensor = nullptr;
  QToolButton* btnSensor = nullptr;
  int btnSensorTag = 0;  // touch choice of command number 13: 0 left, 1 right, 2 centre
  QComboBox* cmbSens = nullptr;
  TNameLabel* lblSensSym = nullptr;
  QPushButton* btnIsUpper = nullptr;
  QComboBox* cmbVar = nullptr;
  TNameLabel* lblVarSym = nullptr;
  QFrame* pnlTrack = nullptr;
  QSlider* tBar = nullptr;
  QPushButton *btn10Down = nullptr, *btn1Down = nullptr, *btn1Up = nullptr, *btn10Up = nullptr;
  QToolButton *btnID1 = nullptr, *btnID2 = nullptr;
  int btnID1Tag = 0, btnID2Tag = 0;  // I/O board of each side
  QMenu* ppIdMenu = nullptr;
  int ppIdMenuTag = 0;  // 1 or 2: the id button that opened the menu
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  // Rebuilds both lists in the current language (also on a language switch).
  void UpdateVarList();

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void tBarChange();
  void StepClick(int step);  // the four step buttons
  void cmbSensCloseUp();
  void cmbVarCloseUp();
  void btnIsUpperClick();
  void btnSensorClick();
  void btnIDClick(int button);  // 1 btnID1, 2 btnID2
  void IO01Click(int id);       // the nine id items of the menu

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateLevelText();
  void UpdateValuePanel();
  void UpdateTouchGlyph();
  void ShowSensorName(int cn);
  bool IdsApply() const;
  int Op() const;
  void SetIdButton(QToolButton* button, int& tag, int id);
  void FitWidth();
};

extern TfrmSensor* frmSensor;
