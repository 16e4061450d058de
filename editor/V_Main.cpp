/*
 * Builds the main frame and runs the life of its page windows, from the first activation to
 * closing. The constructor makes menus, top bar, side panel and work area, and FormCreate then
 * applies edition, settings, pictures and language. The pages come later: the first show event
 * queues FormActivate, which sets Tag to 1, opens the Main page and loads a file named at start.
 * ProgPages, PageOpen and CurPage are shared by the page methods, and Page() is the checked way to
 * a window. Closing asks about changed pages first, then FormClose writes the settings and takes
 * the pages down.
 */
#include "editor/V_Main.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "core/FileNames.h"
#include "editor/Edition.h"
#include "core/LanguageLists.h"
#include "core/LangList.h"
#include "editor/PaletteButton.h"
#include "core/Settings.h"
#include "editor/V_Prog.h"
#include "editor/V_Startup.h"
#include "link/V_Com.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Jpeg.h"
#include "platform/QtTranslation.h"
#include "platform/StatusBar.h"
#include "core/CommonText.h"
#include "core/Globals.h"
#include "core/SetupData.h"

TfrmMain* frmMain = nullptr;
// Indexed by page number: 0 is Main, the others are Sub-1, Sub-2 and so on. An entry counts only
// while PageOpen is set for it.
TfrmProg* ProgPages[kMaxPages] = {};
bool PageOpen[kMaxPages] = {};

namespace {
constexpr int kTopBarHeight = 41;
}  // namespace

// An empty path, a missing file and an unreadable picture all end in a null pixmap, so callers
// need only isNull().
QPixmap LoadPicture(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  return QPixmap::fromImage(LoadPictureFile(path));
}

TfrmMain::TfrmMain(QWidget* owner) : QMainWindow(owner) {
  const QStringList arguments = QCoreApplication::arguments();
  // Argument 0 is the program itself; of the others only the first is used.
  if (arguments.size() > 1) StartFile = arguments[1];
  // Both globals are set before the controls are made, and the destructor clears them only if they
  // still point here.
  frmMain = this;
  MainFrame = this;
  setObjectName(QStringLiteral("frmMain"));
  CreateMenus();
  client_ = new QWidget(this);
  auto* column = new QVBoxLayout(client_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  CreateTopBar();
  // The top bar must stay item 0 of this column and the row with the side panel item 1:
  // LayoutSidePanel and mmFuncPnlPosClick fetch the row as itemAt(1) and cast it without a check.
  column->addWidget(pnlTop);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  CreateSidePanel();
  mdiArea = new QMdiArea(client_);
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  row->addWidget(pnlFunction);
  row->addWidget(mdiArea, 1);
  column->addLayout(row, 1);
  setCentralWidget(client_);
  sBar = new TStatusPanels({70, 50, 50}, this);
  setStatusBar(sBar);
  // Needs all the controls above, since it sets their texts, check marks and visibility.
  FormCreate();
  ConnectFileCommands();
  ConnectBuildCommands();
  ConnectLinkCommands();
  ConnectMonitorCommands();
}

TfrmMain::~TfrmMain() {
  // The page windows go with the work area.
  for (int page = 0; page < kMaxPages; ++page) {
    // Qt deletes the child windows only after this body has run; with the entries cleared, Page()
    // gives null to anything that asks meanwhile.
    PageOpen[page] = false;
    ProgPages[page] = nullptr;
  }
  if (frmMain == this) frmMain = nullptr;
  if (MainFrame == this) MainFrame = nullptr;
}

// --- Construction of the controls ---------------------------------------------------------

void TfrmMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  // Makes an item without text; mmJpnClick fills most captions in the chosen language, and those
  // that are the same in both are set below.
  auto item = [this](QMenu* menu, const char* name, auto handler) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  auto disabled = [](QAction* action) {
    action->setEnabled(false);
    return action;
  };

  mmFile = bar->addMenu(QString());
  mmNew = disabled(item(mmFile, "mmNew", [] {}));
  mmOpen = disabled(item(mmFile, "mmOpen", [] {}));
  mmSave = disabled(item(mmFile, "mmSave", [] {}));
  mmFile->addSeparator();
  mmPrint = item(mmFile, "mmPrint", &TfrmMain::mmPrintClick);
  mmFile->addSeparator();
  mmQuit = item(mmFile, "mmQuit", &TfrmMain::mmQuitClick);

  mmProject = bar->addMenu(QString());
  mmEditStyle = mmProject->addMenu(QString());
  // The group is exclusive, so checking one style unchecks the other.
  grpEditStyle = new QActionGroup(this);
  mmQWeave = mmEditStyle->addAction(QStringLiteral("Q-Weave"));
  mmCode = mmEditStyle->addAction(QStringLiteral("C-Code"));
  for (QAction* a : {mmQWeave, mmCode}) {
    a->setCheckable(true);
    grpEditStyle->addAction(a);
  }
  mmQWeave->setChecked(true);
  mmCode->setEnabled(false);
  mmBuild = disabled(item(mmProject, "mmBuild", [] {}));
  mmDownLoad = disabled(item(mmProject, "mmDownLoad", [] {}));
  mmProject->addSeparator();
  mmCom = item(mmProject, "mmCom", &TfrmMain::mmComClick);
  mmBuildPath = mmProject->addMenu(QString());
  mmBuildPathName = mmBuildPath->addAction(QString());
  mmBuildPathName->setEnabled(false);
  mmProject->addSeparator();
  mmBuildJob = mmProject->addMenu(QString());
  grpBuildJob = new QActionGroup(this);
  mmBuildOverWrite = mmBuildJob->addAction(QString());
  mmBuildConfirm = mmBuildJob->addAction(QString());
  mmBuildHistory = mmBuildJob->addAction(QString());
  for (QAction* a : {mmBuildOverWrite, mmBuildConfirm, mmBuildHistory}) {
    a->setCheckable(true);
    a->setEnabled(false);
    grpBuildJob->addAction(a);
  }
  mmBuildConfirm->setChecked(true);
  mmSaveFolder = mmProject->addMenu(QString());
  mmSetDefPath = disabled(mmSaveFolder->addAction(QString()));
  mmInitDefPath = disabled(mmSaveFolder->addAction(QString()));

  mmWind = bar->addMenu(QString());
  mmVertical = item(mmWind, "mmVertical", &TfrmMain::mmVerticalClick);
  mmHorizontal = item(mmWind, "mmHorizontal", &TfrmMain::mmHorizontalClick);
  mmCascade = item(mmWind, "mmCascade", &TfrmMain::mmCascadeClick);
  // The page entries are added behind this separator, so it stays hidden until OpenPage adds the
  // first.
  mmWindSeparator = mmWind->addSeparator();
  mmWindSeparator->setVisible(false);

  mmOption = bar->addMenu(QString());
  mmMonitor = disabled(item(mmOption, "mmMonitor", [] {}));
  mmOption->addSeparator();
  mmGrid = item(mmOption, "mmGrid", &TfrmMain::mmGridClick);
  mmLineNo = item(mmOption, "mmLineNo", &TfrmMain::mmLineNoClick);
  // The delete question is a check mark the page reads; the item toggles itself.
  mmDelQuery = mmOption->addAction(QString());
  mmDelQuery->setObjectName(QStringLiteral("mmDelQuery"));
  for (QAction* a : {mmGrid, mmLineNo, mmDelQuery}) a->setCheckable(true);
  mmLineNo->setText(QStringLiteral("Line No."));
  mmOption->addSeparator();
  mmFuncPnlPos = item(mmOption, "mmFuncPnlPos", &TfrmMain::mmFuncPnlPosClick);
  mmFuncPnlPos->setCheckable(true);
  mmCodeView = disabled(item(mmOption, "mmCodeView", &TfrmMain::mmCodeViewClick));
  mmSetupButton = disabled(item(mmOption, "mmSetupButton", [] {}));
  mmSetupButton->setCheckable(true);
  mmOption->addSeparator();
  mmMotBalance = disabled(item(mmOption, "mmMotBalance", [] {}));
  mmOption->addSeparator();
  grpLanguage = new QActionGroup(this);
  // Both language items share one handler: the exclusive group has already moved the check mark
  // when it runs, and the handler reads it.
  mmJpn = item(mmOption, "mmJpn", &TfrmMain::mmJpnClick);
  mmEng = item(mmOption, "mmEng", &TfrmMain::mmJpnClick);
  mmEng->setText(QStringLiteral("English (&E)"));
  for (QAction* a : {mmJpn, mmEng}) {
    a->setCheckable(true);
    grpLanguage->addAction(a);
  }
  mmJpn->setChecked(true);
  mmLangEdit = item(mmOption, "mmLangEdit", &TfrmMain::mmLangEditClick);
  mmOption->addSeparator();
  mmProductImage = item(mmOption, "mmProductImage", &TfrmMain::mmProductImageClick);
  mmProductImage->setText(QStringLiteral("ProductImage"));
  mmWallpaper = item(mmOption, "mmWallpaper", &TfrmMain::mmWallpaperClick);
  mmWallpaper->setText(QStringLiteral("Wallpaper"));
  mmLogoImage = item(mmOption, "mmLogoImage", &TfrmMain::mmLogoImageClick);
  mmLogoImage->setText(QStringLiteral("Logo Image"));
  mmWsColor = item(mmOption, "mmWsColor", &TfrmMain::mmWsColorClick);
  mmWsColor->setText(QStringLiteral("WorkspaceColor"));

  mmHelp = bar->addMenu(QStringLiteral("&Help"));
  mmVersion = item(mmHelp, "mmVersion", &TfrmMain::mmVersionClick);
  mmVersion->setText(QStringLiteral("&Version Info"));
}

void TfrmMain::CreateTopBar() {
  pnlTop = new QWidget(client_);
  pnlTop->setFixedHeight(kTopBarHeight);
  // All buttons are 41 - 8 = 33 pixels high, start disabled and never take the focus from a page.
  auto button = [this](const char* name, int x, int width) {
    auto* b = new QPushButton(pnlTop);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 4, width, kTopBarHeight - 8);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
  };
  btnNew = button("btnNew", 4, 57);
  btnOpen = button("btnOpen", 64, 57);
  btnSave = button("btnSave", 124, 57);
  btnBuild = button("btnBuild", 184, 57);
  btnDownLoad = button("btnDownLoad", 244, 93);
  btnMonitor = button("btnMonitor", 340, 93);
  btnCLib = button("btnCLib", 0, 64);
  btnSetup = button("btnSetup", 0, 64);
  btnCLib->setText(QStringLiteral("CLib"));
  btnSetup->setText(QStringLiteral("Setup"));
  btnSetup->setToolTip(QStringLiteral("I/O Setup"));
  QFont bold = btnCLib->font();
  bold.setBold(true);
  btnCLib->setFont(bold);
  btnSetup->setFont(bold);
  btnCLib->setStyleSheet(QStringLiteral("color: blue"));
  btnSetup->setStyleSheet(QStringLiteral("color: fuchsia"));
  btnCLib->hide();
  btnSetup->hide();
  btnSave->setEnabled(false);

  pnlUserPath = new QLabel(pnlTop);
  pnlUserPath->setGeometry(440, 4, 300, kTopBarHeight - 8);
  pnlUserPath->setFrameShape(QFrame::Panel);
  pnlUserPath->setFrameShadow(QFrame::Sunken);
  QFont pathFont = pnlUserPath->font();
  pathFont.setBold(true);
  pnlUserPath->setFont(pathFont);
  pnlUserPath->setStyleSheet(QStringLiteral("color: blue"));
  pnlUserPath->setContentsMargins(4, 0, 4, 0);
}

void TfrmMain::CreateSidePanel() {
  pnlFunction = new QFrame(client_);
  pnlFunction->setFrameShape(QFrame::NoFrame);
  pnlFunction->setAutoFillBackground(true);
  // The filter sees this panel's resizes, which keep the log memo and the logo at the bottom.
  pnlFunction->installEventFilter(this);
  pnlButton = new QFrame(pnlFunction);
  pnlButton->setFrameShape(QFrame::Panel);
  pnlButton->setFrameShadow(QFrame::Raised);
  pnlButton->setAutoFillBackground(true);
  QPalette sky = pnlButton->palette();
  sky.setColor(QPalette::Window, ColorFromValue(clSkyBlue));
  pnlButton->setPalette(sky);
  pnlButton->move(8, 8);

  // The buttons stand 36 pixels apart, their own height. From y 116 to y 160 the step is 44, which
  // leaves a gap of 8 pixels above the flow commands.
  auto palette = [this](const char* name, int x, int y, int tag) {
    auto* b = new TPaletteButton(pnlButton, QLatin1String(name), x, y, tag);
    return b;
  };
  btnMotor = palette("btnMotor", 8, 8, kMotorFwd);
  btnWait = palette("btnWait", 8, 44, kWait);
  btnLed = palette("btnLed", 8, 80, kLedGreenOff);
  btnOut = palette("btnOut", 8, 116, kOut);
  btnIf = palette("btnIf", 8, 160, kIf);
  btnElseIf = palette("btnElseIf", 8, 196, kElseIf);
  btnElse = palette("btnElse", 8, 232, kElse);
  btnLcd = palette("btnLcd", 72, 8, kLcd);
  btnTimer = palette("btnTimer", 72, 44, kTimer);
  btnVar = palette("btnVar", 72, 80, kVar);
  btnServo = palette("btnServo", 72, 116, kServo);
  btnWhile = palette("btnWhile", 72, 160, kWhile);
  btnFor = palette("btnFor", 72, 196, kFor);
  btnBreak = palette("btnBreak", 72, 232, kBreak);
  btnMcb = palette("btnMcb", 136, 8, kPwm);
  btnUss = palette("btnUss", 136, 44, kUss);
  btnCode = palette("btnCode", 136, 80, kCode);
  btnRS232C = palette("btnRS232C", 136, 116, 0);
  btnRS232C->setToolTip(QString::fromUtf8("RS232C通信制御"));
  btnContinue = palette("btnContinue", 136, 160, kContinue);
  btnSubProg = palette("btnSubProg", 136, 196, kSubCall);
  btnReturn = palette("btnReturn", 136, 232, kReturn);

  // Glyph holders: never seen; they carry the pictures of kinds without a
  // palette button and the pictures the dialogs and monitors copy.
  auto holder = [this](const char* name, int x, int y, int tag) {
    auto* b = new TPaletteButton(pnlFunction, QLatin1String(name), x, y, tag);
    b->hide();
    return b;
  };
  btnEndIf = holder("btnEndIf", 224, 8, kEnd);
  btnEndWhile = holder("btnEndWhile", 224, 44, kEnd);
  btnEndFor = holder("btnEndFor", 224, 80, kEnd);
  btnStop = holder("btnStop", 224, 116, kMotorStop);
  btnFwd = holder("btnFwd", 224, 152, kMotorFwd);
  btnBwd = holder("btnBwd", 224, 188, kMotorBwd);
  btnLSpin = holder("btnLSpin", 224, 224, kSpinLeft);
  btnRSpin = holder("btnRSpin", 224, 260, kSpinRight);
  btnFlTurn = holder("btnFlTurn", 224, 296, kTurnFwdLeft);
  btnFrTurn = holder("btnFrTurn", 224, 332, kTurnFwdRight);
  btnBlTurn = holder("btnBlTurn", 224, 368, kTurnBwdLeft);
  btnBrTurn = holder("btnBrTurn", 224, 404, kTurnBwdRight);
  btnSensor = holder("btnSensor", 284, 8, 0);
  btnLTouch = holder("btnLTouch", 284, 44, 0);
  btnRTouch = holder("btnRTouch", 284, 80, 0);
  btnCTouch = holder("btnCTouch", 284, 116, 0);
  btnCLTouch = holder("btnCLTouch", 284, 152, 0);
  btnLoop = holder("btnLoop", 284, 188, 0);
  btnRLedOn = holder("btnRLedOn", 284, 224, 0);
  btnRLedOff = holder("btnRLedOff", 284, 260, 0);
  btnGLedOn = holder("btnGLedOn", 284, 296, 0);
  btnGLedOff = holder("btnGLedOff", 284, 332, 0);

  // The palette starts disabled; the hidden holders are not in this list and are left alone.
  for (TPaletteButton* b : PaletteButtons()) b->setEnabled(false);

  lblProduct = new QLabel(pnlFunction);
  lblProduct->setAlignment(Qt::AlignCenter);
  QFont productFont = lblProduct->font();
  productFont.setBold(true);
  lblProduct->setFont(productFont);
  imgProduct = new QLabel(pnlFunction);
  imgProduct->setScaledContents(true);
  // A QLabel has no double-click signal, so eventFilter catches the event for the pictures and the
  // product name.
  imgProduct->installEventFilter(this);
  lblProduct->installEventFilter(this);
  memoMsg = new QPlainTextEdit(pnlFunction);
  memoMsg->setReadOnly(true);
  memoMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The mouse events of a text box arrive at its viewport, so the filter goes there and not on the
  // box.
  memoMsg->viewport()->installEventFilter(this);
  imgLogo = new QLabel(pnlFunction);
  imgLogo->setScaledContents(true);
  imgLogo->installEventFilter(this);
}

// Every button made on pnlButton, including the two that FormCreate hides. A new palette button
// must be added here to be disabled with the rest.
QList<TPaletteButton*> TfrmMain::PaletteButtons() const {
  return {btnMotor, btnWait, btnLed,    btnOut,   btnIf,  btnElseIf,   btnElse,    btnLcd,   btnTimer, btnVar,   btnServo,
          btnWhile, btnFor,  btnBreak,  btnMcb,   btnUss, btnCode,     btnRS232C,  btnContinue, btnSubProg, btnReturn};
}

int TfrmMain::ClientWidth() const { return client_->width(); }
// The central widget ends above the status bar, so the bar's height is added to get the whole
// client area.
int TfrmMain::ClientHeight() const { return client_->height() + (statusBar() ? statusBar()->height() : 0); }

// --- Creation -----------------------------------------------------------------------------

void TfrmMain::FormCreate() {
  resize(800, 600);

  const TEdition& edition = EditionForTitle(AppTitle);
  // Set before the settings are read and used further down to decide whether the set-up button is
  // shown.
  ProductNo = edition.productNo;
  lblProduct->setText(edition.productLabel);
  setWindowTitle(AppTitle + QStringLiteral("  [ ") + AppVersion + QStringLiteral(" ]"));

  // Settings, with the edition's defaults in place first.
  DefaultSetup(true);
  ConnectSettingsStatus();
  ReadIni();

  // Any value but 0 or 1 means that no language has been chosen yet, so the language window comes
  // up before any caption is set.
  if (LangNo != 0 && LangNo != 1) subStartup();

  LayoutSidePanel();

  // Wallpaper and product picture; a picture that cannot be read (damaged,
  // or larger than any screen) counts as missing.
  imgWallpaper = LoadPicture(WallpaperImage);
  // The setting itself is changed to the edition's file, so the unusable path is not kept. If that
  // file fails as well, the pixmap stays null and ApplyWallpaper paints a plain background.
  if (imgWallpaper.isNull()) {
    WallpaperImage = edition.wallpaperFile;
    imgWallpaper = LoadPicture(WallpaperImage);
  }
  const QPixmap product = LoadPicture(ProductImage);
  if (!product.isNull()) imgProduct->setPixmap(product);

  ClipCount = 0;
  EditBuf = TEditBuf{};
  ::HistoryName.clear();

  mmProductImage->setVisible(false);
  mmWallpaper->setVisible(false);
  mmWsColor->setVisible(false);
  mmLogoImage->setVisible(false);

  // Loaded before mmJpnClick at the end, which puts the captions on the controls.
  LoadLangList(0);
  LoadLangList(1);

  mmBuildPathName->setText(NativePath(ExtractFilePath(BatFile_)));
  mmSetDefPath->setText(DefPath_);

  mmGrid->setChecked(false);
  mmLineNo->setChecked(true);
  mmLineNo->setVisible(false);
  mmDelQuery->setChecked(true);
  mmLangEdit->setVisible(false);
  btnServo->hide();
  btnRS232C->hide();

  // Product 0 always has the set-up button; the others lose it only when SetupDef is 1. Product 1
  // with SetupDef 0, for example, shows it.
  const bool setupShown = ProductNo == 0 || SetupDef != 1;
  mmSetupButton->setChecked(setupShown);
  mmEditStyle->menuAction()->setVisible(setupShown);
  btnSetup->setVisible(setupShown);
  SetupFlags.useLcd = edition.useLcd;
  btnLcd->setVisible(SetupFlags.useLcd);
  SetPaletteTags();

  (LangNo != 0 ? mmEng : mmJpn)->setChecked(true);
  // Called directly because setChecked() does not emit triggered. Tag is not 1 yet, so it returns
  // before the part that deals with pages.
  mmJpnClick();
}

void TfrmMain::LayoutSidePanel() {
  // Qt's right() is x + width - 1, hence the + 1; the 8 is the margin. btnTimer at x 72 and 56
  // wide gives 127 + 1 + 8 = 136.
  const int buttonWidth = btnTimer->geometry().right() + 1 + 8;
  // btnBreak is the lowest button: y 232 and 36 high gives 267 + 1 + 8 = 276.
  const int buttonHeight = btnBreak->geometry().bottom() + 1 + 8;
  pnlButton->resize(buttonWidth, buttonHeight);
  pnlFunction->setFixedWidth(buttonWidth + 16);
  auto* row = static_cast<QHBoxLayout*>(client_->layout()->itemAt(1)->layout());
  row->removeWidget(pnlFunction);
  // Position 0 is left of the work area and 1 is right of it; only the value 4 puts the panel on
  // the right.
  row->insertWidget(FuncPnl == 4 ? 1 : 0, pnlFunction);
  mmFuncPnlPos->setChecked(FuncPnl != 3);

  QPalette face = lblProduct->palette();
  face.setColor(QPalette::WindowText, palette().color(QPalette::Button));
  lblProduct->setPalette(face);
  lblProduct->setGeometry(pnlButton->x(), pnlButton->geometry().bottom() + 1 + 2, buttonWidth, 20);
  // Keeps the picture at 4:3: 136 pixels wide gives 136 x 3 / 4 = 102 high.
  imgProduct->setGeometry(pnlButton->x(), lblProduct->geometry().bottom() + 1 + 2, buttonWidth, buttonWidth * 3 / 4);
  imgLogo->setGeometry(pnlButton->x(), imgLogo->y(), buttonWidth, imgLogo->height());
}

// The language window of the first start. Closed without a choice (it offers
// none, but a window manager may close it), the program starts in Japanese.
void TfrmMain::subStartup() {
  auto* startup = new TfrmStartup(this);
  ShowModal(startup);
  delete startup;
  if (LangNo != 0 && LangNo != 1) LangNo = 0;
}

// --- First activation -------------------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Queued, so that the activation runs from the event loop once this show event is finished, and
  // not in the middle of it.
  if (Tag == 0) QMetaObject::invokeMethod(this, &TfrmMain::FormActivate, Qt::QueuedConnection);
}

void TfrmMain::FormActivate() {
  // Runs once: if the window is shown twice before the queue is served, the second call ends here.
  if (Tag != 0) return;
  // From now on FormResize scales the wallpaper and a change of language also reaches the open
  // pages.
  Tag = 1;
  for (bool& open : PageOpen) open = false;
  setWindowState(windowState() | Qt::WindowMaximized);
  // The Main page must exist before a style is applied or a file is loaded below.
  OpenPage(0);
  // A file named at start opens in the style of its kind, whatever style the
  // program was left in: a flow file with its blocks and its set-up.
  if (!StartFile.isEmpty()) EdtStyle = IsCodeFileName(StartFile);
  // True stands for C-Code. The style menu is then shown in any case, so the user can get back to
  // the blocks; otherwise SetupFlags.adv decides.
  if (EdtStyle) {
    mmEditStyle->menuAction()->setVisible(true);
    mmCodeClick();
  } else {
    mmEditStyle->menuAction()->setVisible(SetupFlags.adv);
    mmQWeaveClick();
  }

  ApplyWallpaper();
  memoMsg->hide();
  memoMsg->clear();
  memoMsg->resize(pnlFunction->width(), pnlFunction->height() - pnlButton->height() - 20);
  AlignMemoToBottom();

  // Last, when the page is open and its style is set.
  if (!StartFile.isEmpty()) LoadCommandLineFile(StartFile);
}

// The log memo keeps to the bottom of the side panel.
void TfrmMain::AlignMemoToBottom() {
  memoMsg->setGeometry(0, pnlFunction->height() - memoMsg->height(), pnlFunction->width(), memoMsg->height());
}

// --- Pages --------------------------------------------------------------------------------------

TfrmProg* TfrmMain::Page(int page) const {
  // Gives null for a number out of range or a closed page, so callers may loop over all numbers or
  // pass CurPage without checking first.
  return (page >= 0 && page < kMaxPages && PageOpen[page]) ? ProgPages[page] : nullptr;
}

// The number is not checked for being open already: the caller must pass a free one, or the old
// window's pointer is overwritten and a second menu entry appears.
void TfrmMain::OpenPage(int page) {
  if (page < 0 || page >= kMaxPages) return;
  CurPage = page;
  PageOpen[page] = true;
  auto* form = new TfrmProg(mdiArea);
  ProgPages[page] = form;
  mdiArea->addSubWindow(form);
  // The new page is already marked open, hence the - 1: the first page gets place 0 and the third
  // place 2.
  form->PlaceNewPage(static_cast<int>(std::count(std::begin(PageOpen), std::end(PageOpen), true)) - 1);
  ShowPage(form);
  QAction* entry = mmWind->addAction(page == 0 ? QStringLiteral("Main") : QStringLiteral("Sub-%1").arg(page));
  // ClosePage finds the menu entry again by this number.
  entry->setData(page);
  connect(entry, &QAction::triggered, this, [this, page] { mmProgClick(page); });
  mmWindSeparator->setVisible(true);
}

void TfrmMain::ShowPage(TfrmProg* form) {
  if (!form) return;
  // Only a minimised page is restored here; a maximised one stays so.
  if (form->isMinimized()) form->showNormal();
  form->show();
  mdiArea->setActiveSubWindow(form);
  form->raise();
  // The page keeps the keyboard focus, so that the frame's next activation
  // (a window manager hands it back once a dialog has closed) returns to this
  // page and not to the one that was active before.
  form->setFocus();
  // While the frame is inactive the area may hold the activation back; the
  // page is current all the same.
  if (CurPage != form->Tag) form->FormActivate();
}

// Closes sub pages only. Page 0 is refused, because Main stays until FormClose deletes it.
void TfrmMain::ClosePage(int page) {
  if (page < 1 || page >= kMaxPages || !PageOpen[page]) return;
  // The entries are cleared before the window goes, so that Page() no longer hands it out while it
  // is being removed.
  PageOpen[page] = false;
  TfrmProg* form = ProgPages[page];
  ProgPages[page] = nullptr;
  mdiArea->removeSubWindow(form);
  TBlockHandOff::DeletePage(form);
  // actions() returns a copy of the list, so an entry can be removed and deleted inside the loop.
  for (QAction* entry : mmWind->actions())
    if (entry->data().isValid() && entry->data().toInt() == page) {
      mmWind->removeAction(entry);
      delete entry;
    }
}

// --- Window menu -------------------------------------------------------------------------------

void TfrmMain::TileSubWindows(bool vertical) {
  // Main is brought back first, so it takes part even when it was minimised.
  if (TfrmProg* main = Page(0)) {
    main->showNormal();
    main->show();
  }
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  if (windows.isEmpty()) return;
  const QSize area = mdiArea->viewport()->size();
  const int n = static_cast<int>(windows.size());
  // Each edge is computed as i x size / n and each size as the difference of two edges, so
  // rounding leaves no gap: 1000 pixels for three windows gives 333, 333 and 334.
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    // A maximised window must be normal before it is given a place of its own.
    if (w->isMaximized()) w->showNormal();
    if (vertical)
      w->setGeometry(i * area.width() / n, 0, (i + 1) * area.width() / n - i * area.width() / n, area.height());
    else
      w->setGeometry(0, i * area.height() / n, area.width(), (i + 1) * area.height() / n - i * area.height() / n);
  }
}

void TfrmMain::mmVerticalClick() { TileSubWindows(true); }
void TfrmMain::mmHorizontalClick() { TileSubWindows(false); }

// The pages keep their order front to back: the one in front stands last,
// one title bar below and right of the page behind it, so that every title bar
// stays in sight. Minimised pages other than Main stay minimised.
void TfrmMain::mmCascadeClick() {
  if (TfrmProg* main = Page(0)) {
    main->showNormal();
    main->show();
  }
  QList<QMdiSubWindow*> windows;
  // The stacking order runs from the back to the front, so the front window gets the highest place
  // number.
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::StackingOrder))
    if (w->isVisible() && !w->isMinimized()) windows.append(w);
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    QMdiSubWindow* w = windows[i];
    if (w->isMaximized()) w->showNormal();
    w->setGeometry(CascadePlace(i, w));
  }
}

QRect TfrmMain::CascadePlace(int n, const QWidget* page) const {
  return CascadeFrame(n, WorkArea(), page->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, page));
}

void TfrmMain::mmProgClick(int page) {
  TfrmProg* form = Page(page);
  if (!form) return;
  // Unlike ShowPage, the menu entry also takes a page out of the maximised state.
  if (form->isMinimized() || form->isMaximized()) form->showNormal();
  ShowPage(form);
}

// --- Options -----------------------------------------------------------------------------------

void TfrmMain::mmFuncPnlPosClick() {
  // 3 is left and 4 is right; any other stored value becomes 3 on the first call.
  FuncPnl = FuncPnl != 3 ? 3 : 4;
  auto* row = static_cast<QHBoxLayout*>(client_->layout()->itemAt(1)->layout());
  // Taking the panel out of the layout does not delete it or change its parent; it only frees its
  // place in the row.
  row->removeWidget(pnlFunction);
  row->insertWidget(FuncPnl == 4 ? 1 : 0, pnlFunction);
  // Set by hand, because a double click on the logo also comes here and does not toggle the menu
  // item.
  mmFuncPnlPos->setChecked(FuncPnl == 4);
}

void TfrmMain::mmQuitClick() { close(); }

// Puts the whole frame into the language whose item is checked. FormCreate calls it once at start,
// and both language items call it later. A new control with a translated text needs a line in one
// of the tables below, or it keeps its old text when the language changes.
void TfrmMain::mmJpnClick() {
  LangNo = mmJpn->isChecked() ? 0 : 1;
  UseQtLanguage(LangNo == 0 ? QStringLiteral("ja") : QStringLiteral("en"));
  const std::pair<QAction*, MessageNo> captions[] = {
      {mmNew, kMsgNew},
      {mmOpen, kMsgOpen},
      {mmSave, kMsgSave},
      {mmPrint, kMsgPrint},
      {mmQuit, kMsgExit},
      {mmBuild, kMsgBuild},
      {mmDownLoad, kMsgDownloadMenu},
      {mmCom, kMsgComSettings},
      {mmBuildOverWrite, kMsgBuildModeOverwrite},
      {mmBuildConfirm, kMsgBuildModeAsk},
      {mmBuildHistory, kMsgBuildModeHistory},
      {mmVertical, kMsgTileVertically},
      {mmHorizontal, kMsgTileHorizontally},
      {mmCascade, kMsgCascade},
      {mmMonitor, kMsgSensorMonitorMenu},
      {mmGrid, kMsgShowGrid},
      {mmDelQuery, kMsgConfirmDelete},
      {mmFuncPnlPos, kMsgFuncPanelRight},
      {mmCodeView, kMsgShowCCode},
      {mmSetupButton, kMsgShowSetupButton},
      {mmMotBalance, kMsgMotorBalance},
      {mmJpn, kMsgJapanese},
      {mmLangEdit, kMsgEditMessages}};
  for (const auto& [action, n] : captions) action->setText(CaptionText(n));
  const std::pair<QMenu*, MessageNo> menus[] = {
      {mmFile, kMsgFile},           {mmProject, kMsgProject},          {mmEditStyle, kMsgEditStyle},
      {mmBuildPath, kMsgBuildPath}, {mmSaveFolder, kMsgSaveFolder},    {mmBuildJob, kMsgSaveBeforeBuild},
      {mmWind, kMsgWindow},         {mmOption, kMsgOption}};
  for (const auto& [menu, n] : menus) menu->setTitle(CaptionText(n));
  // This caption also carries the folder, so it is put together here and is not in the table.
  mmSetDefPath->setText(CaptionText(kMsgBackToDefaultFolder) + QStringLiteral(" >> ") + DefPath_);
  const std::pair<QPushButton*, MessageNo> buttons[] = {
      {btnNew, kMsgNewButton},     {btnOpen, kMsgOpenButton},         {btnSave, kMsgSaveButton},
      {btnBuild, kMsgBuildButton}, {btnDownLoad, kMsgDownload}, {btnMonitor, kMsgMonitorButton}};
  for (const auto& [button, n] : buttons) button->setText(CaptionText(n));
  const std::pair<TPaletteButton*, MessageNo> hints[] = {
      {btnMotor, kMsgMotorControl}, {btnWait, kMsgWait},         {btnLed, kMsgLedControl},
      {btnLcd, kMsgLcdDisplay},     {btnTimer, kMsgTimerStart},  {btnVar, kMsgVariable},
      {btnIf, kMsgIf},              {btnElseIf, kMsgElseIf},     {btnElse, kMsgElse},
      {btnWhile, kMsgWhile},        {btnFor, kMsgRepeat},        {btnBreak, kMsgBreak},
      {btnMcb, kMsgPwmOutput},      {btnOut, kMsgOutput},        {btnCode, kMsgCCode},
      {btnContinue, kMsgContinue},  {btnSubProg, kMsgCallSubProgram}, {btnReturn, kMsgReturn},
      {btnServo, kMsgServo},        {btnUss, kMsgUltrasonicSensor}};
  for (const auto& [button, n] : hints) button->setToolTip(Msg(n));
  SetBuildJob(BuildJob);
  // Before the first activation no page is open, so the captions are all there is to do.
  if (Tag != 1) return;
  UpdateLanguageLists();
  for (int page = 0; page < kMaxPages; ++page)
    if (TfrmProg* form = Page(page)) form->SetModified(form->Modified);
}

void TfrmMain::mmGridClick() {
  for (int page = 0; page < kMaxPages; ++page)
    if (TfrmProg* form = Page(page)) form->DrawGrid();
}

void TfrmMain::mmLineNoClick() {
  for (int page = 0; page < kMaxPages; ++page)
    if (TfrmProg* form = Page(page)) form->ShowLineNumbers();
}

void TfrmMain::memoMsgDblClick() { memoMsg->clear(); }

// --- Pictures ----------------------------------------------------------------------------------

void TfrmMain::ApplyWallpaper() {
  // Without a picture the work area gets the palette's plain dark colour.
  if (imgWallpaper.isNull()) {
    mdiArea->setBackground(palette().color(QPalette::Dark));
    return;
  }
  // Stretched to the work area without keeping its proportions, so it must be made anew after each
  // resize. imgWallpaper keeps its own size, so repeated scaling does not blur it further.
  mdiArea->setBackground(QBrush(imgWallpaper.scaled(mdiArea->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The panel's filter is installed before the memo is made, hence the check for memoMsg. The
  // event is not swallowed; it goes on to the panel.
  if (watched == pnlFunction && event->type() == QEvent::Resize && memoMsg) {
    // The log memo is aligned to the panel's bottom and the logo keeps its
    // distance from it.
    const auto* resize = static_cast<QResizeEvent*>(event);
    // The logo moves by the change in height: from 500 to 560 it goes down by 60. The first resize
    // has no valid old size and would shift it wrongly.
    if (resize->oldSize().isValid()) imgLogo->move(imgLogo->x(), imgLogo->y() + resize->size().height() - resize->oldSize().height());
    AlignMemoToBottom();
  }
  // Returning true ends the event here, so the widget itself does not act on the double click.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == imgLogo) {
      mmFuncPnlPosClick();
      return true;
    }
    if (watched == memoMsg->viewport()) {
      memoMsgDblClick();
      return true;
    }
    if (watched == imgProduct) {
      imgProductDblClick();
      return true;
    }
    if (watched == lblProduct) {
      lblProductDblClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- Resizing ------------------------------------------------------------------------------------------

QSize TfrmMain::FittedPageSize(int a, int h, QSize page) {
  // a and h are the width and height available. A page that fits and takes up about two thirds or
  // more keeps its size; a smaller one grows and one too large shrinks. Width and height are
  // decided separately.
  int w = page.width();
  int ht = page.height();
  // With a = 900, a width of 500 is below 2 x 300 and becomes 75 x 11 = 825, 650 stays, and 1000
  // becomes 100 x 8 = 800.
  if (a >= w) {
    if (2 * (a / 3) > w) w = (a / 12) * 11;
  } else {
    w = (a / 9) * 8;
  }
  // With h = 700, a height of 400 is below 2 x 233 = 466 and becomes 100 x 6 = 600, 500 stays, and
  // 800 becomes 140 x 4 = 560.
  if (h >= ht) {
    if (2 * (h / 3) > ht) ht = (h / 7) * 6;
  } else {
    ht = (h / 5) * 4;
  }
  return {w, ht};
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Only the current page is fitted to the new size; the other pages stay as they are.
void TfrmMain::FormResize() {
  if (Tag == 1) ApplyWallpaper();
  TfrmProg* page = Page(CurPage);
  // A minimised or maximised page has its size from that state, and setting a geometry would
  // disturb it.
  if (!page || !isVisible() || page->isMinimized() || page->isMaximized()) return;
  // The rule weighs the page against the whole client area, top bar and
  // status bar included, so a page it keeps may still reach below the work
  // area (the Main page, made before a window manager maximised the frame):
  // the page is kept inside the work area.
  const QRect area(QPoint(0, 0), WorkArea());
  QRect frame(page->pos(), FittedPageSize(ClientWidth() - pnlFunction->width(), ClientHeight(), page->size()).boundedTo(area.size()));
  // The size has been cut to the area already, so moving the corner is enough to bring the whole
  // page inside.
  frame.moveTopLeft(InsideArea(frame, area));
  page->setGeometry(frame);
}

QSize TfrmMain::WorkArea() const { return mdiArea->contentsRect().size(); }

// --- Closing -----------------------------------------------------------------------------------------

bool TfrmMain::FormCloseQuery() {
  // The sub pages come first and the Main page last: saving a sub page under
  // a new name renames its calls and so changes the Main page, which is then
  // asked about with that change, and the files on disk agree.
  for (int k = 1; k <= kMaxPages; ++k) {
    // The remainder puts page 0 at the end: if kMaxPages were 8, k would give 1 to 7 and then 0.
    const int page = k % kMaxPages;
    TfrmProg* form = Page(page);
    // A page without blocks is not asked about, even when it is marked as modified.
    if (!form || form->BlockCount() <= 0 || !form->Modified) continue;
    const int answer = AskSaveQuestion(form);
    if (answer == IDNO) continue;
    // mmSaveClick takes no page number, so the page asked about is made current first.
    CurPage = page;
    if (answer == IDYES) {
      mmSaveClick();
      // A save that was cancelled or failed leaves Modified set; the loop then falls through and
      // the program stays open.
      if (!Page(page) || !Page(page)->Modified) continue;
    }
    ShowPage(Page(page));  // the page that keeps the program open comes to the front
    return false;
  }
  return true;
}

// True means refused, and the user has been told, so the caller just stops.
bool TfrmMain::HandOffRefuses(const TfrmProg* page) {
  if (!TBlockHandOff::Running(page)) return false;
  const QString text = LangNo == 0 ? QStringLiteral("ブロックの設定を受け取っている最中です。\r\n終わってからもう一度操作して下さい。")
                                   : QStringLiteral("A block is still taking its settings.\r\nPlease try again when it is done.");
  AppMessageBox(text, Msg(kMsgAttention), MB_OK | MB_ICONWARNING);
  return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // The order matters: the first two tests are silent, and the save questions come last, so nobody
  // is asked about saving when the close is refused anyway.
  if (TfrmProg::Busy() || closing_ || HandOffRefuses() || !FormCloseQuery()) {
    event->ignore();
    return;
  }
  // Set before FormClose, so that another close event arriving while the pages are taken down is
  // ignored.
  closing_ = true;
  FormClose();
  event->accept();
}

void TfrmMain::FormClose() {
  hide();
  ClosePort();
  // Written while the pages are still open; the steps after it clear the clipboard and the pages.
  WriteSettingsAtClose();
  ClipClear();
  for (int page = 1; page < kMaxPages; ++page)
    if (TfrmProg* form = Page(page)) {
      // Each sub page is emptied before its window is removed, and all of them go before Main.
      form->ClearPage();
      ClosePage(page);
    }
  // ClosePage refuses page 0, so Main is taken down by the same steps here and deleted directly.
  if (TfrmProg* main = Page(0)) {
    main->ClearPage();
    PageOpen[0] = false;
    ProgPages[0] = nullptr;
    mdiArea->removeSubWindow(main);
    delete main;
  }
}
