#pragma once
// The build dialog: generates V_Type.h and User.c in the build folder, runs the
// folder's build script hidden, shows the listing and the build output, and
// copies the HEX file beside the program. Also the generator's entry points for
// the page windows' C views and new C-Code pages.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;
class TStatusPanels;

class TfrmBuild : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBuild(QWidget* owner = nullptr);
  ~TfrmBuild() override;

  // Tag: 1 when the last build produced User.Hex.
  int HexReady = 0;

  QWidget* pnlTop = nullptr;
  QPlainTextEdit* memoBuild = nullptr;
  TStatusPanels* sBar = nullptr;
  int sBarTag = 0;  // file shown in the error pane: 0 err.txt, 1 V_Type.h
  QPushButton* btnOk = nullptr;
  QLabel* pnlQwfFname = nullptr;
  QToolButton* btnCancel = nullptr;
  QProgressBar* prgBar = nullptr;
  QCheckBox* ckDownLoad = nullptr;
  QPlainTextEdit* memoErr = nullptr;
  QSplitter* spltErr = nullptr;
  QCheckBox* ckPwrOnRun = nullptr;

  QString BuildDir;  // folder of BatFile_, with a trailing separator
  QString ProgFile;  // the program file being built
  QString BatName;   // "cl2620.Bat" or "cl2520.Bat"

  // Handlers.
  void FormCreate();
  void FormShow();
  void btnOkClick();
  void btnCancelClick();
  void sBarDblClick();
  void memoErrClick();

  // The build run: true when User.Hex exists afterwards and was copied.
  bool RunBuild();
  // Runs `file` of the build folder through /bin/sh hidden, output to
  // `outputFile`, and waits with the progress bar. False when it could not
  // be started.
  bool RunHiddenAndWait(const QString& file, const QString& outputFile);
  void ChooseBuildPath();
  void ShowErrorLine();
  // C-Code style: V_Type.h, the page's C file copied as User.c and listed.
  // False (after telling the user) when a file could not be written or copied.
  bool CopyCodeSource(QPlainTextEdit* memo);

  // Generator entry points. `memo` is memoBuild (a whole build, saved as
  // User.c), a page's memoCodeView (its C view) or a page's memoCode (only
  // the source header is written there).
  void GenerateFlowSource(QPlainTextEdit* memo);
  // The whole build into memoBuild; false (after telling the user) when a
  // file could not be written or a called sub-program could not be read, or
  // when the user stopped the build at the question about blocks that do not
  // fit the set-up (the error pane then lists them all).
  bool GenerateBuildSource();
  void WriteSourceHeader(QPlainTextEdit* memo);
  void AddCodeLine(int level, const QString& text, QPlainTextEdit* memo);
  // Writes V_Type.h into the build folder; false when it could not.
  bool WriteDefineHeader();
  // The C view of a page, regenerated when it is shown.

  // Esc and the close box do nothing while a build runs.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FlowStyle() const;
  void SetBuilding(bool building);
  void LayoutTopPanel();
  void ShowResultView();
  void ShowFailure(const QString& text);
  void LoadErrorPane(const QString& path, bool toolOutput);
  QString DefaultBuildDir() const;
  // Asks whether blocks that do not fit the set-up are built as they stand.
  bool GoOnWithMisfits(int count, const QStringList& lines);
  bool building_ = false;
  int misfits_ = 0;  // blocks of the running build that do not fit the set-up
  QString runPathPrefix_;  // PATH entry of BuildPath.Bat for the running build
};

extern TfrmBuild* frmBuild;
