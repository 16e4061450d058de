#pragma once
// The download dialog: brings a HEX file onto the board through its boot
// loader, line by line with an acknowledge for each, and doubles as a serial
// terminal (the terminal view).
//
// The main window's download command connects, sets DownloadState (1 when a
// board answered, else 0) and the file name panel, and shows the dialog
// modally; the full path of the file is the main window's dlgOpenFileName.
// The line dispatcher reaches the dialog through TDownloadLink.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "link/LinkWindows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class TStatusPanels;

class TfrmDownLoad : public QDialog, public TDownloadLink {
  Q_OBJECT
 public:
  explicit TfrmDownLoad(QWidget* owner = nullptr);
  ~TfrmDownLoad() override;

  // btnOk's Tag: 1 while a reset or a connection attempt waits for the
  // loader's "Please send [.hex] file.".
  int StartTag = 0;

  // Compact view (top panel and status bar).
  QWidget* pnlTop = nullptr;
  QPushButton* btnOk = nullptr;  // Start
  QCheckBox* ckAutoStart = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lblPname = nullptr;
  QLabel* pnlPname = nullptr;  // name of the file to send
  QPushButton* btnOpen = nullptr;
  QProgressBar* prgBar = nullptr;
  QLabel *lblMsg1 = nullptr, *lblMsg2 = nullptr;
  // Terminal view.
  QWidget* pnlSend = nullptr;
  QPushButton* btnSend = nullptr;
  QLabel* lblSendText = nullptr;  // display mode of received lines
  QComboBox* cmbSend = nullptr;
  QWidget* pnlRecv = nullptr;
  QPushButton* btnClear = nullptr;
  QLabel* pnlPort = nullptr;
  QLabel* pnlFont = nullptr;
  QCheckBox* ckDispHex = nullptr;
  QLabel *lblSendTout = nullptr, *lblAckTout = nullptr;
  QLineEdit *edtSendTout = nullptr, *edtAckTout = nullptr;
  QPlainTextEdit* memoRecv = nullptr;
  // Panel 0: highest load offset sent; panel 1: the loader banner or a file error.
  TStatusPanels* sBar = nullptr;
  QTimer* tmAutoStart = nullptr;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  void btnOkClick();
  void btnCancelClick();
  void tmAutoStartTimer();
  void btnOpenClick();
  void btnSendClick();
  void btnClearClick();
  void pnlPortDblClick();
  void pnlFontDblClick();
  void sBarDblClick();
  void lblSendTextDblClick();
  void cmbSendKeyPress(int key);

  // The transfer of the file whose full path the main window holds; runs
  // inside, keeping the window responsive. One transfer at a time.
  void StartDownload();
  void SendHexFile(const QString& path);
  void AddSendHistory(const QString& text);

  // Views: compact below 400 pixels of height (fixed size), terminal at 400
  // and above (sizeable).
  bool Compact() const;
  void SetCompactView();
  void SetTerminalView();
  bool TransferRunning() const { return transferRunning_; }

  // Line dispatcher and lost-link step.
  QWidget* Form() override { return this; }
  bool StartEnabled() const override;
  // The log, with the HEX lines echoed so far written into it.
  QPlainTextEdit* RecvLog() override;
  void ShowLoaderBanner(const QString& line) override;
  void LoaderReady() override;
  void WrongLoaderClose(const QString& line) override;
  void CloseForLostLink() override;

  // Esc and the close box do what Cancel does.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Puts the two time-outs at the receive row's end `right`, each label as
  // wide as its text; returns where the first label begins.
  int LayOutTimeouts(int right);
  void LayoutViews();
  void ShowPortPanel();
  void SetMessage2(const QString& text, bool blue);
  void TakeTimeouts();
  void FlushEcho();
  // HEX lines sent but not yet written into the log: while the transfer runs
  // they are written a frame at a time.
  QStringList echo_;
  bool connecting_ = false;
  bool transferRunning_ = false;
  bool closed_ = true;  // FormClose has run since the last show
};

extern TfrmDownLoad* frmDownLoad;

// A time-out typed into the dialog in milliseconds: 100 when the text is not
// a whole number of 0 or more.
int TimeoutFromText(const QString& text);
