#pragma once
// The repeat dialog: how many times a FOR block repeats (0..100).
#include "blocks/CommandDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmRepeat : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmRepeat(QWidget* owner = nullptr);
  ~TfrmRepeat() override;

  QGroupBox* pnlRepeat = nullptr;
  QToolButton* btnIcon = nullptr;
  QLineEdit* edtRepeat = nullptr;
  // The up-down beside the edit: its two arrows step the count by 1 within 0..100.
  QToolButton *udRepeatUp = nullptr, *udRepeatDown = nullptr;
  QLabel* lblRepeat = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  void FormShow();
  void udRepeatClick(int step);
  void btnOkClick();
  void btnCancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmRepeat* frmRepeat;
