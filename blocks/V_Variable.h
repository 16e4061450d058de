#pragma once
// The variable dialog: a statement that assigns to one of the variables A..Z,
// or the variable comparison of an IF, ELSE-IF or WHILE block. The right-hand
// side is an optional operand, an optional arithmetic operator and a value
// (a typed number or one more operand). On a sub-I/O master each of the two
// operands may come from another board of the chain.
#include <QStringList>

#include "blocks/CommandDialog.h"
#include "core/BlockCodecs.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The operand list under the current I/O set-up, index by index: 0 `none`,
// 1..26 A..Z, 27..30 Timer1..4, 31..40 CN1..CN10, then the direction and
// ultrasonic entries the options allow (ultrasonic always at 44..47).
QStringList VarOperandItems(const QString& none);

class TfrmVar : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmVar(QWidget* owner = nullptr);
  ~TfrmVar() override;

  QGroupBox* pnlVar = nullptr;
  QToolButton* btnVar = nullptr;
  QLabel *lblVar1 = nullptr, *lblOpe1 = nullptr, *lblVar2 = nullptr, *lblOpe2 = nullptr, *lblValue = nullptr;
  QComboBox *cmbVar1 = nullptr, *cmbOpe1 = nullptr, *cmbVar2 = nullptr, *cmbOpe2 = nullptr;
  QComboBox* cmbValue = nullptr;  // also takes a typed number
  QLabel* pnlExpression = nullptr;
  // The sub-I/O board of the target (btnID1) and of the operand (btnID2).
  QPushButton *btnID1 = nullptr, *btnID2 = nullptr;
  int btnID1Tag = 0, btnID2Tag = 0;
  QMenu* ppIdMenu = nullptr;
  int ppIdMenuTag = 0;  // 1 or 2: the button the menu was opened for
  QAction* IO[9] = {};  // "I/O [0]" .. "I/O [8]"
  QAction* ppIdCancel = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void UpdateVarList();
  void UpdateExpression();

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void btnID1Click();
  void btnID2Click();
  void IO01Click(int board);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetBoard(int which, int board);
  void PopupIdMenu(QPushButton* button, int which);
  // The block as the controls give it: its command number and fields.
  struct Choice {
    int cno = 0;
    TVarFields fields;
    friend bool operator==(const Choice&, const Choice&) = default;
  };
  Choice Chosen() const;
  bool updating_ = false;
  // What the dialog showed, and whether the block's operand or named value
  // is one the lists do not hold (the set-up no longer offers it).
  Choice shown_;
  bool sourceNotListed_ = false;
};

extern TfrmVar* frmVar;
