#pragma once
// The output dialog: sets an output connector High or Low (the output
// statement) or tests its level (the output condition).
#include "blocks/CommandDialog.h"
#include "blocks/DialogKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TfrmOutCn : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmOutCn(QWidget* owner = nullptr);
  ~TfrmOutCn() override;

  QGroupBox* pnlOutput = nullptr;
  QToolButton* btnIcon = nullptr;
  QComboBox* cmbOutCn = nullptr;  // "CN<n>" of every output connector
  TNameLabel* lblOutSym = nullptr;    // the chosen connector's name
  QRadioButton *rbOn = nullptr, *rbOff = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void FormShow();
  void cmbOutCnCloseUp();
  void btnIconClick();
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Connector index 0..9 of the selected item, -1 when none is selected.
  int SelectedConnector() const;
};

extern TfrmOutCn* frmOutCn;
