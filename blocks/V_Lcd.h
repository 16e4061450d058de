#pragma once
// The LCD dialog: what the board writes on one line of its display, either a
// text of at most 16 characters or one of five number layouts filled from
// variables or connector values.
#include "blocks/CommandDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmLcd : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmLcd(QWidget* owner = nullptr);
  ~TfrmLcd() override;

  QGroupBox* gbPause = nullptr;
  QToolButton* btnLcd = nullptr;
  QComboBox *cmbLineNo = nullptr, *cmbForm = nullptr;
  QComboBox* cmbDat[4] = {};  // cmbDat1..cmbDat4: "---", A..Z, CN1..CN10
  QLabel* lblDat[4] = {};
  QLabel *lblLineNo = nullptr, *lblForm = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;  // the text, at most 16 characters

  void FormShow();
  void cmbFormCloseUp();
  void cmbDatCloseUp(int k);  // k = 0..3
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FitWidth(int listsShown);
};

extern TfrmLcd* frmLcd;
