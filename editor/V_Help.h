#pragma once
// The version box: the application title and version, the banners of the last
// board that answered, and a button that opens the maker's download page.
#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TfrmHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHelp(QWidget* owner = nullptr);
  ~TfrmHelp() override;

  QFrame* pnlBase = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblAppVer = nullptr;
  QLabel* lblBuildVer = nullptr;
  QLabel* lblLoaderVer = nullptr;
  QLabel* imgHX9PIcon = nullptr;
  QLabel* imgNBIcon = nullptr;
  QLabel* imgPKniIcon = nullptr;
  QLabel* imgRMIcon = nullptr;
  QToolButton* btnVelmor = nullptr;
  QPushButton* btnOk = nullptr;

  void FormCreate();
  void FormShow();
  void btnOkClick();
  void btnVelmorClick();
  // Starts commandLine[0] (a program, a file or a web address) with the other
  // entries as its arguments and waits for it; a warning box when it could not
  // be started or its opener reported a failure.
  void RunCommandAndWait(const QStringList& commandLine);

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TfrmHelp* frmHelp;
