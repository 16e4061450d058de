#pragma once
// The camera monitor: the blocks the Pixy camera reports, drawn as boxes in
// the colour of their signature on a picture of the camera's 320 x 200 view
// with its 3 x 3 division. The window starts and stops the camera report
// itself; the board's "#Pixy:" lines reach it while it is shown.
#include <QDialog>
#include <QImage>

#include "link/LinkWindows.h"
#include "core/MonitorLines.h"
#include "core/MonitorSettings.h"

class QLabel;
class QPushButton;
class TStatusPanels;

class TfrmPixyMoni : public QDialog, public TMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmPixyMoni(QWidget* owner = nullptr);
  ~TfrmPixyMoni() override;

  QWidget* pnlBase = nullptr;
  QLabel* imgPixy = nullptr;  // shows Picture
  QPushButton* btnPixyStart = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* pnlSig[kSigCount] = {};  // pnlSig1..pnlSig7
  QLabel* lblSigColor = nullptr;
  TStatusPanels* sBar = nullptr;

  int PixyStartTag = 0;  // btnPixyStart's Tag: 1 while the camera report runs
  QImage Picture;        // 708 x 468

  // The boxes drawn by the last line, so that the next line can erase them:
  // left x, right x, top y, bottom y and the colour each was drawn in.
  int BoxLeft[kPixyBlocks] = {}, BoxRight[kPixyBlocks] = {}, BoxTop[kPixyBlocks] = {}, BoxBottom[kPixyBlocks] = {};
  unsigned BoxColour[kPixyBlocks] = {};
  int BoxCount = 0;

  void FormShow();
  void FormClose();
  void btnCloseClick();
  void btnPixyStartClick();
  void pnlSig1Click(int index);  // every colour panel, with its index 0..6
  void lblSigColorDblClick();
  void ParsePixyLine(const QString& line);
  void MonitorLine(const QString& line) override { ParsePixyLine(line); }
  void DrawPixyGrid();
  void SetSigColor(int index, unsigned colour);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawBox(int slot);
  void UpdatePicture();
};

extern TfrmPixyMoni* frmPixyMoni;
