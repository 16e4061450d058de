#pragma once
// The ultrasonic monitor: the four distances the four-channel ultrasonic
// sensor reports, live, with a name for each channel. The board's "U:" lines
// reach it while it is shown.
#include <QDialog>

#include "link/LinkWindows.h"
#include "core/MonitorLines.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TStatusPanels;

class TfrmUssMoni : public QDialog, public TMonitorLink {
  Q_OBJECT
 public:
  explicit TfrmUssMoni(QWidget* owner = nullptr);
  ~TfrmUssMoni() override;

  QGroupBox* pnlBase = nullptr;
  QGroupBox* pnlUss[kUssChannels] = {};
  QLineEdit* edtUss[kUssChannels] = {};
  QLabel* pnlUsscm[kUssChannels] = {};
  QLabel* pnlUssmm[kUssChannels] = {};
  QProgressBar* prgBarUss[kUssChannels] = {};
  QPushButton* btnClose = nullptr;
  TStatusPanels* sBar = nullptr;

  void FormShow();
  void FormClose();
  void btnCloseClick();
  void ParseUssLine(const QString& line);
  void MonitorLine(const QString& line) override { ParseUssLine(line); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmUssMoni* frmUssMoni;
