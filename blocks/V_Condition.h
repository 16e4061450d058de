#pragma once
// The condition chooser: a column of buttons, one for each kind of condition
// the I/O set-up allows. A click leaves the kind's command number in
// EditBuf.cno and closes the chooser with 1; the block's opener then shows the
// dialog of that condition.
#include "blocks/CommandDialog.h"

class QGroupBox;
class QPushButton;

class TfrmCondition : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmCondition(QWidget* owner = nullptr);
  ~TfrmCondition() override;

  QGroupBox* pnlCondition = nullptr;
  QPushButton *btnLoop = nullptr, *btnLed = nullptr, *btnSensor = nullptr, *btnTimer = nullptr, *btnVar = nullptr;
  QPushButton *btnDir = nullptr, *btnUss = nullptr, *btnPixy = nullptr, *btnVXK5830 = nullptr, *btnOut = nullptr;
  QPushButton* btnCode = nullptr;

  // The condition buttons in the order they are stacked.
  QList<QPushButton*> ConditionButtons() const;
  // The button that takes the focus for a block of command number `cno`;
  // null for a number without one.
  QPushButton* ButtonFor(int cno) const;

  void FormShow();
  void btnLoopClick(QPushButton* button);
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Offered(const QPushButton* button) const;
};

extern TfrmCondition* frmCondition;
