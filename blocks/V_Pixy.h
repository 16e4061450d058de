#pragma once
// The camera dialog: whether an object of colour signature 1..7 lies in
// chosen cells of a 3 x 3 division of the picture and/or is smaller or larger
// than a width x height, or just "Get Pixy" (command number 45).
//
// EditBuf: val1 sig * 100000 + grid * 100 + sizeOp, val2 w * 1000 + h, val3 0.
//   grid: one decimal digit per row (units = top row), one bit per column;
//   sizeOp: 0 no size test, 1 smaller, 2 larger. "Get Pixy" stores 0, 0, 0.
#include "blocks/CommandDialog.h"
#include "core/BlockCodecs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QToolButton;

class TfrmPixy : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmPixy(QWidget* owner = nullptr);
  ~TfrmPixy() override;

  QGroupBox* pnlPixy = nullptr;
  QToolButton* btnIcon = nullptr;
  QLabel* lblSigNo = nullptr;
  QComboBox* cmbSigNo = nullptr;
  QCheckBox* ckPosition = nullptr;
  QCheckBox* ckSize = nullptr;
  QFrame* pnlPosBase = nullptr;  // the camera picture, 240 x 150 for 320 x 200
  QLabel* pnlPos[9] = {};        // cells 1..9, row by row
  QLabel* pnlSize = nullptr;     // the size preview
  QLabel* pnlXsize = nullptr;
  QLabel* pnlYsize = nullptr;
  int pnlXsizeTag = 50, pnlYsizeTag = 50;  // the width and height limits
  QPushButton *btnXdn = nullptr, *btnXup = nullptr, *btnYdn = nullptr, *btnYup = nullptr;
  QLabel* pnlLimit = nullptr;
  QPushButton* btnLimit = nullptr;
  int btnLimitTag = 0;  // 0 smaller, 1 larger
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  // The cells that the position test looks at; kept from one use to the next
  // when a block has no position test.
  bool PixyPos[kCameraCells] = {};

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void btnIconClick();
  void cmbSigNoCloseUp();
  void ckPositionClick();
  void ckSizeClick();
  void pnlPos1Click(int cell);  // cells 0..8
  void btnXdnClick();
  void btnXupClick();
  void btnYdnClick();
  void btnYupClick();
  void btnLimitClick();

  // The lit cells, bit i for cell i + 1.
  int Cells() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetLimits(int width, int height);
  void ShowSizePreview();
  void PaintCells();
  void ShowLimitDirection();
  void LayOut();
  void SetBaseSize(int width, int height);
};

extern TfrmPixy* frmPixy;
