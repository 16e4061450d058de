#pragma once
// The settings message box: a Yes/No question that also lets the user change,
// on the spot, the setting behind it: how programs are saved before a build
// (BuildJob, mode 0) or what New does with the connector set-up (SetupDef,
// mode 1).
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmMsgBox : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMsgBox(QWidget* owner = nullptr);
  ~TfrmMsgBox() override;

  enum : int { kBuildJobMode = 0, kSetupDefMode = 1 };
  int MsgBoxMode = kBuildJobMode;  // set by the caller before it shows the box

  QLabel* lblMsg = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QGroupBox* pnlMsg = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QToolButton* btnUpdate = nullptr;

  void FormShow();
  void RadioButton1Click();
  void btnUpdateClick();
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // The window frame's close answers No.
  void reject() override;
};

extern TfrmMsgBox* frmMsgBox;

// Shows frmMsgBox in `mode` (created when missing) and returns its answer:
// mrOk (1) for Yes, mrCancel (2) for No.
int AskSettingsBox(int mode);
