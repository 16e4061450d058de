#pragma once
// The install menu's one window: starts the USB driver installer, the
// application installer and the documents folder named in its INI file.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "setupmenu/MenuIni.h"

class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace setupmenu {

// The values read from the INI file, held for the life of the program.
extern TMenuIni MenuIni;

class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Reads the eleven keys of the INI file into MenuIni.
  void ReadMenuIni();
  // Logs the file, starts it, keeps the window minimised until it ends and
  // restores it. A target that is missing or cannot be started is reported in
  // a box ("Canceled the process" and the reason).
  void RunAndWait(const QString& file, const QStringList& parameters = {});

  void FormCreate();
  void FormShow();
  void btnUSBClick();
  void btnAppClick();
  void btnDocClick();
  void btnCloseClick();
  void lblTitleDblClick();

  // The INI file read when the window is first shown.
  QString IniPath;

  QFrame* pnlBase = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* imgLogo = nullptr;
  QGroupBox* gboxUSB = nullptr;
  QPlainTextEdit* memoUSB = nullptr;
  QToolButton* btnUSB = nullptr;
  QRadioButton* rbWin10 = nullptr;
  QRadioButton* rbWin11 = nullptr;
  QGroupBox* gboxApp = nullptr;
  QLabel* pnlHX = nullptr;
  QLabel* imgApp = nullptr;
  QFrame* pnlApp = nullptr;
  QPlainTextEdit* memoAppCmt = nullptr;
  QToolButton* btnApp = nullptr;
  QFrame* pnlDoc = nullptr;
  QPlainTextEdit* memoDocCmt = nullptr;
  QToolButton* btnDoc = nullptr;
  QPushButton* btnClose = nullptr;
  QPlainTextEdit* memoLog = nullptr;

  int TitleTag = 0;      // lblTitle's tag: 1 while the log is shown
  bool Waiting = false;  // a started target is running

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateUsbGroup();
  void CreateAppGroup();
  void CreateDocPanel();
  void LayoutBase();
  void SetClientHeight(int height);
  void SetTitle(const QString& text);
  void ShowPicture(QLabel* image, const QImage& picture, bool enlarge);
  void LoadComment(QPlainTextEdit* memo, const QString& path);
  void SetStartButtonsEnabled(bool enabled);
  QString MissingTargetText(const QString& file) const;

  bool shown_ = false;
};

extern TfrmMain* frmMain;

}  // namespace setupmenu
