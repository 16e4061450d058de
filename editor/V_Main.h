#pragma once
// The main window: an MDI frame holding the pages, the block palette in a side
// panel, the file, build and link commands in a top bar and the main menu.
#include <QDateTime>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include "core/CodePage.h"
#include "core/QWeave.h"
#include "shared/MainFrame.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class TPrintCanvas;
class QPushButton;
class QWidget;
class TfrmProg;
class TPaletteButton;
class TStatusPanels;
struct QWEAVE;

class TfrmMain : public QMainWindow, public TMainFrame {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget* owner = nullptr);
  ~TfrmMain() override;

  // TMainFrame (V_MainFrame.cpp).
  void ShowSetupButton(bool shown) override;
  void ShowLcdButton(bool shown) override;
  bool ShowFileMessage(const FileMessage& message) override;
  QWidget* Window() override;
  QString MainCaption() const override;
  bool FlowStyle() const override;
  QPoint CodeLibraryCorner() const override;
  const TPageDoc* PageDocument(int page) const override;
  CodeGen::PageRef PageSource(int page) const override;
  QPlainTextEdit* PageCodeMemo(int page) const override;
  QPlainTextEdit* PageCodeView(int page) const override;
  bool ReloadMainPage() override;
  void ShowBuildPath(const QString& buildDir) override;
  bool PowerOnRun() const override;
  void ShowLinkStatus(const QString& text, const QString& hint = QString()) override;
  void AddLinkLog(const QString& line) override;
  void ShowExpertItems() override;
  QString HexFilePath() const override;
  void SetHexFilePath(const QString& path) override;

  int Tag = 0;  // 1 once the first activation has run

  // Main menu.
  QMenu* mmFile = nullptr;
  QAction *mmNew = nullptr, *mmOpen = nullptr, *mmSave = nullptr, *mmPrint = nullptr, *mmQuit = nullptr;
  QMenu* mmProject = nullptr;
  QMenu* mmEditStyle = nullptr;
  QAction *mmQWeave = nullptr, *mmCode = nullptr;
  QAction *mmBuild = nullptr, *mmDownLoad = nullptr, *mmCom = nullptr;
  QMenu* mmBuildPath = nullptr;
  QAction* mmBuildPathName = nullptr;
  QMenu* mmBuildJob = nullptr;
  QAction *mmBuildOverWrite = nullptr, *mmBuildConfirm = nullptr, *mmBuildHistory = nullptr;
  QMenu* mmSaveFolder = nullptr;
  QAction *mmSetDefPath = nullptr, *mmInitDefPath = nullptr;
  QMenu* mmWind = nullptr;
  QAction *mmVertical = nullptr, *mmHorizontal = nullptr, *mmCascade = nullptr, *mmWindSeparator = nullptr;
  QMenu* mmOption = nullptr;
  QAction *mmMonitor = nullptr, *mmGrid = nullptr, *mmLineNo = nullptr, *mmDelQuery = nullptr;
  QAction *mmFuncPnlPos = nullptr, *mmCodeView = nullptr, *mmSetupButton = nullptr, *mmMotBalance = nullptr;
  QAction *mmJpn = nullptr, *mmEng = nullptr, *mmLangEdit = nullptr;
  QAction *mmProductImage = nullptr, *mmWallpaper = nullptr, *mmLogoImage = nullptr, *mmWsColor = nullptr;
  QMenu* mmHelp = nullptr;
  QAction* mmVersion = nullptr;
  QActionGroup* grpEditStyle = nullptr;
  QActionGroup* grpBuildJob = nullptr;
  QActionGroup* grpLanguage = nullptr;

  // Top bar.
  QWidget* pnlTop = nullptr;
  QPushButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnBuild = nullptr;
  QPushButton *btnDownLoad = nullptr, *btnMonitor = nullptr, *btnCLib = nullptr, *btnSetup = nullptr;
  QLabel* pnlUserPath = nullptr;

  // Side panel, palette and glyph holders.
  QFrame* pnlFunction = nullptr;
  QFrame* pnlButton = nullptr;
  TPaletteButton *btnMotor = nullptr, *btnWait = nullptr, *btnLed = nullptr, *btnOut = nullptr;
  TPaletteButton *btnIf = nullptr, *btnElseIf = nullptr, *btnElse = nullptr;
  TPaletteButton *btnLcd = nullptr, *btnTimer = nullptr, *btnVar = nullptr, *btnServo = nullptr;
  TPaletteButton *btnWhile = nullptr, *btnFor = nullptr, *btnBreak = nullptr;
  TPaletteButton *btnMcb = nullptr, *btnUss = nullptr, *btnCode = nullptr, *btnRS232C = nullptr;
  TPaletteButton *btnContinue = nullptr, *btnSubProg = nullptr, *btnReturn = nullptr;
  TPaletteButton *btnEndIf = nullptr, *btnEndWhile = nullptr, *btnEndFor = nullptr;
  TPaletteButton *btnStop = nullptr, *btnFwd = nullptr, *btnBwd = nullptr, *btnLSpin = nullptr, *btnRSpin = nullptr;
  TPaletteButton *btnFlTurn = nullptr, *btnFrTurn = nullptr, *btnBlTurn = nullptr, *btnBrTurn = nullptr;
  TPaletteButton *btnSensor = nullptr, *btnLTouch = nullptr, *btnRTouch = nullptr, *btnCTouch = nullptr;
  TPaletteButton *btnCLTouch = nullptr, *btnLoop = nullptr, *btnRLedOn = nullptr, *btnRLedOff = nullptr;
  TPaletteButton *btnGLedOn = nullptr, *btnGLedOff = nullptr;
  QLabel* lblProduct = nullptr;
  QLabel* imgProduct = nullptr;
  QPlainTextEdit* memoMsg = nullptr;
  QLabel* imgLogo = nullptr;

  // Work area and status bar.
  QMdiArea* mdiArea = nullptr;
  QPixmap imgWallpaper;  // the wallpaper behind the pages
  TStatusPanels* sBar = nullptr;

  // Client area of the frame (everything below the menu).
  int ClientWidth() const;
  int ClientHeight() const;

  // Life cycle.
  void FormCreate();
  void FormActivate();
  bool FormCloseQuery();
  // While a block is handed to its dialog (on `page`, or on any page), pages
  // are neither cleared nor closed: tells the user and returns true.
  bool HandOffRefuses(const TfrmProg* page = nullptr);
  void FormClose();
  void FormResize();
  void subStartup();

  // Pages.
  void OpenPage(int page);
  void ClosePage(int page) override;
  TfrmProg* Page(int page) const;
  // Brings an open page's window to the front as the active page, restored
  // when it is minimised, and makes it the current page.
  void ShowPage(TfrmProg* form);
  int NextNewFileNo();

  // File commands (V_MainFile.cpp).
  void mmNewClick();
  void mmOpenClick();
  void mmSaveClick();
  QString FileFilter() const override;
  QString ProgramFolder() const override;
  bool OpenFlowFile();
  bool SaveFlowFile();
  void UpdateSubCallNames(const QString& path);
  void ResetPages();
  QString HistoryName(const QString& path);
  // Page number for a call of the sub-program file `name`; 0 (after telling
  // the user) when every sub-program number is taken.
  int SubNumberForFile(const QString& name);
  // Tells the user that every sub-program number is taken.
  void NoSubNumberLeft();
  // Opens page `page` if needed and loads the sub-program file a call block
  // names (looked up in the program folder). Asks first when the page is open
  // and holds unsaved edits; false when declined or not loaded.
  bool LoadSubProgram(int page, const QString& callName);
  void mmSaveFolderClick();
  void mmSetDefPathClick();
  void mmInitDefPathClick();
  void pnlUserPathDblClick();
  // The file named on the command line ("" when none), loaded into the Main
  // page at the first activation; its kind decides the edit style.
  QString StartFile;
  // Loads the file named on the command line into the Main page: a C file in
  // the C-Code style, any other as a flow-program file.
  void LoadCommandLineFile(const QString& name);

  // The save question of a page being closed: Yes, No or Cancel.
  int AskSaveQuestion(const TfrmProg* form);
  // Asks whether to save a modified page that holds blocks before it closes
  // (Yes saves, No discards); false when it must stay open.
  bool QuerySavePage(int page);

  // Block clipboard (V_ProgEdit.cpp).
  void ClipClear();

  // Palette, edit styles and set-up (V_MainPalette.cpp).
  int StyleInForce = -1;  // the edit style the window shows: -1 none yet, 0 flow, 1 C-Code
  void SetPaletteTags();
  void btnIfClick(TPaletteButton* button);
  void ShowPaletteOptions();
  void LayoutTopBar();
  void mmQWeaveClick();
  void mmCodeClick();
  void btnCLibClick();
  void mmSetupButtonClick();
  void btnSetupClick();
  // After the set-up changed (OK, or the default set-up kept by Cancel).
  void SetupChanged();
  // Where the set-up dialog of the given size (and size of its base panel) opens.
  QPoint SetupDialogPos(QSize dialog, QSize base) const;
  static QPoint SetupDialogPlace(QRect mainFrame, int clientHeight, int topBarHeight, int setupLeft, QSize dialog,
                                 QSize base, QSize screen);

  // Window menu.
  void mmVerticalClick();
  void mmHorizontalClick();
  void mmCascadeClick();
  void mmProgClick(int page);

  // Options.
  void mmFuncPnlPosClick();
  void mmQuitClick();
  void mmJpnClick();
  void mmGridClick();
  void mmLineNoClick();
  void memoMsgDblClick();

  // Pictures, work-space colour and version box (V_MainPictures.cpp).
  void imgProductDblClick();
  void lblProductDblClick();
  void mmProductImageClick();
  void mmWallpaperClick();
  void mmLogoImageClick();
  void mmWsColorClick();
  void mmVersionClick();

  // C-Code pages (V_MainCodePage.cpp).
  QDateTime FileAgeStamp;  // date of the C file when last opened or saved; invalid for a template
  CodeFileForm CodeFile;   // how the page's C file is written back (a template's: CP932)
  void WriteCodeTemplate();
  bool OpenCodeFile();
  // Loads the C file at `path` into the Main page, the set-up from its
  // header; false (after telling the user) when it cannot be read.
  bool LoadCodeFile(const QString& path);
  bool SaveCodeFile();
  // Writes the Main page's C text to `path` as its file is kept. Only when
  // written is the page no longer modified; a failure, or a line the file's
  // encoding cannot hold, is told.
  bool WriteCodePage(const QString& path);
  bool HasInterruptSub() const;
  // True (after telling the user) when the file was changed on disk since it
  // was opened or saved here.
  bool CheckFileAge(const QString& path);
  // The C-Code style's save before a build: true when the build may go on.
  bool SaveCodeBeforeBuild();
  // After the set-up dialog: the header of the C text is written anew.
  void RewriteCodeHeader();
  void mmCodeViewClick();
  // The 21 header lines of a C-Code page for the current set-up.
  QStringList CodeHeaderLines(const TfrmProg* page) const;
  QString CodeBuildDir() const;

  // Printing (V_MainPrint.cpp).
  void mmPrintClick();
  // Each prints one job on the canvas (the printer, or images).
  void PrintFlowPage(int page, TPrintCanvas& canvas);
  void PrintCodePage(TPrintCanvas& canvas);

  // Settings, default set-up and message lists (V_MainLanguage.cpp).
  void DefaultSetup(bool reset) override;
  void mmLangEditClick();
  void ConnectSettingsStatus();
  void WriteSettingsAtClose();

  // Board link (V_MainLink.cpp).
  void mmComClick();
  // Download: chooses the HEX file, connects to the board and shows the
  // download dialog; while a port search runs it only stops the search.
  void mmDownLoadClick();
  // The HEX file to send, chosen or derived; false when the user cancelled.
  bool ChooseHexFile();
  // The last file chosen in the main open dialog (a program or a HEX file);
  // the download sends the file it names.
  QString dlgOpenFileName;

  // Monitors (V_MainMonitor.cpp).
  void mmMonitorClick();
  void mmMotBalanceClick();

  // Captions and glyphs of blocks.
  QString BlockCaption(int page, int index) const;
  QPixmap KindGlyph(int sno, int cno) const;

  // A page's flow changed: its C view follows.
  void FlowSourceChanged(TfrmProg* page);

  // Build commands (V_MainBuild.cpp).
  void mmBuildClick();
  bool SaveBeforeBuild();
  void SetBuildJob(int mode);
  void mmBuildPathNameClick();
  void mmBuildOverWriteClick();
  void mmBuildConfirmClick();
  void mmBuildHistoryClick();
  QString dlgSaveFileName;  // the program saved before the last build

  // Palette buttons in the order of their table.
  QList<TPaletteButton*> PaletteButtons() const;

  // The size of the work area where the pages stand, scroll bars included.
  QSize WorkArea() const;
  // Where the n-th page (from 0) of a cascade in the work area goes.
  QRect CascadePlace(int n, const QWidget* page) const;

  // Resize arithmetic of the current page for a work area of A x H.
  static QSize FittedPageSize(int areaWidth, int areaHeight, QSize page);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateMenus();
  void CreateTopBar();
  void CreateSidePanel();
  void LayoutSidePanel();
  void ApplyWallpaper();
  void AlignMemoToBottom();
  void LoadPictures();
  void TileSubWindows(bool vertical);
  void ConnectFileCommands();
  // Asks before the edits of pages first..last are discarded (see V_MainFile.cpp).
  bool ConfirmDiscard(int first, int last, int message, bool askEmptyCurrent = true);
  void ConnectBuildCommands();
  void ConnectLinkCommands();
  void ConnectMonitorCommands();
  QWidget* client_ = nullptr;
  bool closing_ = false;
};

extern TfrmMain* frmMain;

// The page windows the main window holds: Main (0) and Sub-1..Sub-30.
extern TfrmProg* ProgPages[kMaxPages];
extern bool PageOpen[kMaxPages];

// The palette button pressed last; a block of its Tag's kind is placed while
// it is down. Never null while the main window exists.
extern QPointer<TPaletteButton> ArmedButton;

// Loads a picture file (JPEG through libjpeg, others through Qt).
QPixmap LoadPicture(const QString& path);
