#pragma once
// The connector set-up dialog: the mode and name of CN1..CN10, the optional
// devices and modules, the sub-I/O chain, the MCU and the set-up comment of
// the current program. It edits the set-up working set (core/SetupData.h)
// directly; the connector menu and the default button act at once, OK writes
// the rest and encodes SetupRec. Cancel (Esc, the close box) puts the set-up
// back as it was when the dialog opened, or as the default button made it.
#include <optional>

#include "blocks/CommandDialog.h"
#include "core/SetupData.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

class TfrmSetup : public TCommandDialog {
  Q_OBJECT
 public:
  explicit TfrmSetup(QWidget* owner = nullptr);
  ~TfrmSetup() override;

  // Connector i's group box, mode panel and name box; `grbCN[0]` is grbCN01.
  QGroupBox* pnlIO = nullptr;
  QGroupBox* grbCN[kConnCount] = {};
  QLabel* pnlCN[kConnCount] = {};
  QLineEdit* edtCN[kConnCount] = {};

  QCheckBox* ckAdv = nullptr;
  QFrame* pnlAdv = nullptr;
  QCheckBox *ckDir = nullptr, *ckHmc = nullptr, *ckBno = nullptr;
  QCheckBox *ckMcb = nullptr, *ckLcd = nullptr, *ckPixy = nullptr;
  QCheckBox *ckUss = nullptr, *ckCLF = nullptr, *ckCLS = nullptr;
  QCheckBox* ckQMRX = nullptr;
  QCheckBox* ckID = nullptr;
  QComboBox* cmbID = nullptr;
  QCheckBox *ckNB120 = nullptr, *ckNB130 = nullptr, *ckNB190 = nullptr;
  QCheckBox* ckVXK5830 = nullptr;
  QCheckBox* ckMCU2620 = nullptr;
  QPushButton* btnDef = nullptr;
  QLabel* lblCmt = nullptr;
  QLineEdit* edtCmt = nullptr;

  // The connector menu; its Tag is the connector whose menu is open.
  QMenu* ppCnMenu = nullptr;
  int ppCnMenuTag = 0;
  QAction *ppOutL = nullptr, *ppOutH = nullptr, *ppInput3W = nullptr, *ppTherm = nullptr;
  QAction *ppServo = nullptr, *ppPingInput = nullptr, *ppInput2W = nullptr, *ppCancel = nullptr;

  // Set-up values (core/SetupCodec.h); decoding also refreshes the controls.
  void EncodeSetupVal();
  void DecodeSetupVal(int cno, const int* val);

  void ShowSetup();
  void ShowConnector(int i);

  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void btnDefClick();
  void pnlCN10MouseUp(int i);  // left button released over connector i's panel
  void ppOutLClick();
  void ppOutHClick();
  void ppInput3WClick();
  void ppThermClick();
  void ppServoClick();
  void ppPingInputClick();
  void ppInput2WClick();
  void ckAdvClick();
  void ckIDClick();
  void cmbIDCloseUp();
  void ckDirClick();
  void ckHmcClick();
  void ckBnoClick();
  void pnlAdvDblClick();

  // Every end but OK puts the set-up back.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateConnectors(QWidget* parent);
  void CreateOptions(QWidget* parent);
  QCheckBox* AddBox(QWidget* parent, const char* name, const QString& caption, int x, int y);
  void ChooseMode(int mode);
  void RefreshAfterDecode();
  void SelectSlaveId(int id);
  void MakeMaster();  // a ticked option makes this board the master
  QList<QCheckBox*> OptionBoxes() const;
  // The set-up a Cancel returns to, from the dialog's showing on.
  std::optional<TBoardSetup> kept_;
};

extern TfrmSetup* frmSetup;
