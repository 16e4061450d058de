#pragma once
// The sub-program dialog: the call of a sub-program (the flow-program file it
// calls, whether its page opens after OK, whether it runs as the timer
// interrupt) or the return from a sub-program (its comment).
#include "blocks/CommandDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmSubProg : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmSubProg(QWidget* owner = nullptr);
  ~TfrmSubProg() override;

  QGroupBox* gbProg = nullptr;
  QToolButton* btnProg = nullptr;
  QLabel* lblCmt = nullptr;
  QLabel* pnlFname = nullptr;  // the called file's name, without folder and extension
  QLineEdit* edtCmt = nullptr;  // a return's comment, over pnlFname
  QCheckBox* ckEdit = nullptr;  // open the sub-program's page after OK
  QCheckBox* ckIntr = nullptr;  // run the sub-program as the timer interrupt

  // The called file as the call keeps it: its name alone in the program
  // folder, its whole path elsewhere; "" for none.
  QString CallName;

  // True when a call block of the Main page names the file of CallName.
  bool IsMainSub() const;

  void FormShow();
  void btnProgClick();
  void btnOkClick();
  void btnCancelClick();
  void lblCmtDblClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsCall() const;
};

extern TfrmSubProg* frmSubProg;
