#pragma once
// The controller receiver dialog: one button of the game-pad controller, or a
// stick tilted in one of eight directions or pressed, as the condition of an
// IF, ELSE-IF or WHILE block (command number 43). Its Monitor button switches
// the board's receiver report on and shows each "P:" line it sends.
//
// EditBuf: val1 the button's bit (0x0001 R1 .. 0x4000 LJ), plus 0x2000 for a
//          pressed right stick or 0x8000 for a pressed left stick;
//          val2 the stick direction 1..8 (0 pressed or no stick); val3 0.
#include "blocks/CommandDialog.h"
#include "link/LinkWindows.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QToolButton;

constexpr int kReceiverButtons = 14;

class TfrmVXK5830 : public TCommandDialog, public TMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmVXK5830(QWidget* owner = nullptr);
  ~TfrmVXK5830() override;

  QGroupBox* GroupBox1 = nullptr;
  QLabel* Image1 = nullptr;
  QToolButton *btnR1 = nullptr, *btnR2 = nullptr, *btnL1 = nullptr, *btnL2 = nullptr;
  QToolButton *btnLU = nullptr, *btnLR = nullptr, *btnLD = nullptr, *btnLL = nullptr;
  QToolButton *btnRU = nullptr, *btnRR = nullptr, *btnRD = nullptr, *btnRL = nullptr;
  QToolButton *btnRJ = nullptr, *btnLJ = nullptr;
  QFrame* pnlJoy = nullptr;
  QRadioButton* rbJoy[9] = {};  // 0 centre (pressed), 1..8 clockwise from up
  QPushButton* btnMonitor = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  // The fourteen buttons in the order OK tests them, with their bits.
  QToolButton* Button(int k) const { return buttons_[k]; }
  static int ButtonBit(int k);

  void FormShow();
  void FormClose();
  void btnOkClick();
  void btnCancelClick();
  void btnLJClick();
  void btnRJClick();
  void btnL1Click();  // every other button
  void btnMonitorClick();
  // A received line with "P:" while the monitor is on.
  void ReceiverData(const QString& line);
  void MonitorLine(const QString& line) override { ReceiverData(line); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QToolButton* AddButton(const char* name, const QString& caption, QRect place);
  void ButtonClicked(QToolButton* button);
  void SetDown(QToolButton* button, bool down);
  void ShowJoyUnder(QToolButton* stick);
  QToolButton* DownButton() const;
  void MonitorOff();
  QToolButton* buttons_[kReceiverButtons] = {};
};

extern TfrmVXK5830* frmVXK5830;
