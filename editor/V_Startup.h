#pragma once
// The first-start window: asks once for the language of the screen texts.
#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TfrmStartup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStartup(QWidget* owner = nullptr);
  ~TfrmStartup() override;

  QFrame* pnlBase = nullptr;
  QLabel* imgProduct = nullptr;
  QLabel* lblProduct = nullptr;
  QGroupBox* grpLanguage = nullptr;
  QRadioButton* rbJpn = nullptr;
  QRadioButton* rbEng = nullptr;
  QPushButton* btnOk = nullptr;

  void FormCreate();
  void FormShow();
  void btnOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc does not close it: only OK with a language chosen does.
  void reject() override {}
};

extern TfrmStartup* frmStartup;
