/*
 * Runs the menu window in two stages. The constructor builds the controls with fixed geometry and
 * FormCreate gives them a first layout; the first show event then calls FormShow, which reads the
 * INI values into the global MenuIni, fills or hides sections and lays the window out again. The
 * start buttons all end in RunAndWait, which minimises the window while the target runs. The
 * Waiting flag blocks a second start, and TitleTag remembers whether the log below the panel is
 * open.
 */
#include "setupmenu/V_Main.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Jpeg.h"
#include "platform/QtTranslation.h"
#include "platform/Shell.h"
#include "setupmenu/MenuPictures.h"
#include "setupmenu/SkyStyle.h"

namespace setupmenu {

TMenuIni MenuIni;
// Set by the constructor and cleared by the destructor, so it is null while no window exists.
TfrmMain* frmMain = nullptr;

namespace {

// Design geometry of the base panel and its sections.
constexpr int kBaseWidth = 520;
constexpr int kMargin = 10;
constexpr int kGap = 8;
constexpr int kTitleBottom = 62;
// 520 less a margin of 10 on both sides gives 500. The button column ends at 356 + 132 = 488,
// leaving 12 inside a section.
constexpr int kSectionWidth = kBaseWidth - 2 * kMargin;
constexpr int kButtonLeft = 356;  // the start buttons line up in one column
constexpr int kButtonWidth = 132;
constexpr int kButtonHeight = 34;
constexpr int kLogHeight = 160;
constexpr int kLogoWidth = 121;
constexpr int kLogoHeight = 43;
constexpr int kTitlePixels = 32;
// Where the shrinking loop in SetTitle stops; from there on a long title is cut instead.
constexpr int kSmallestTitlePixels = 10;

const QString kCanceled = QStringLiteral("Canceled the process");

QFont TitleFont(int pixels) {
  QFont font;
  font.setFamilies({QStringLiteral("Impact"), QStringLiteral("Nimbus Sans Narrow"),
                    QStringLiteral("DejaVu Sans Condensed")});
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

QFont CaptionFont() {
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setBold(true);
  return font;
}

// A fixed-pitch font keeps the padded labels that FormShow writes, such as "AppImg :", in one
// column.
QFont LogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("monospace")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  return font;
}

// The application's font with its weight set, so that a control inside a group
// box with a bold caption stays plain.
QFont PlainFont() {
  QFont font = QApplication::font();
  font.setWeight(QFont::Normal);
  return font;
}

// The given text becomes both the object name and the first content; LoadComment replaces the
// content when a readable file is named. Without focus the memo stays out of the Tab order.
QPlainTextEdit* CommentMemo(QWidget* parent, const QString& designText) {
  auto* memo = new QPlainTextEdit(designText, parent);
  memo->setObjectName(designText);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setFont(PlainFont());
  return memo;
}

// The caller places the button and connects its signal. The plain font is set here because the
// button would otherwise inherit the bold caption font of its group box.
QToolButton* StartButton(QWidget* parent, const QString& caption, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFont(PlainFont());
  return button;
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), IniPath(MenuIniPath()) {
  // Set before any control is created, so the global is already valid while the rest of the
  // constructor runs.
  frmMain = this;
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QApplication::applicationName());
  // The menu has no language setting: Qt's own texts (the buttons of its
  // message boxes) follow the user's locale.
  UseQtLanguage(LanguageOfLocale(QLocale()));
  // The order matters: FormCreate lays out and fills the controls, so they must all exist by then.
  CreateControls();
  EnterPressesFocusedButton(this);
  FormCreate();
}

TfrmMain::~TfrmMain() {
  // Leaves the pointer alone when a later window has taken it over.
  if (frmMain == this) frmMain = nullptr;
}

// ---------------------------------------------------------------------------
// Controls

void TfrmMain::CreateControls() {
  // Controls are created with a Qt parent, which deletes them; the raw pointers in the class own
  // nothing.
  pnlBase = new QFrame(this);
  pnlBase->setObjectName(QStringLiteral("pnlBase"));
  pnlBase->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnlBase->setLineWidth(4);
  // The window paints itself in the frame colour, so without its own background the panel would
  // show that colour through.
  pnlBase->setAutoFillBackground(true);

  lblTitle = new QLabel(pnlBase);
  // The width comes to 520 - 121 - 14 - 20 - 4 = 361, so the title ends at 375, 12 pixels before
  // the logo at 387.
  lblTitle->setGeometry(14, 10, kBaseWidth - kLogoWidth - 14 - 2 * kMargin - 4, 46);
  lblTitle->setFont(TitleFont(kTitlePixels));
  QPalette titlePal = lblTitle->palette();
  titlePal.setColor(QPalette::WindowText, QColor(0, 40, 230));
  lblTitle->setPalette(titlePal);
  // QLabel has no double-click signal, so eventFilter watches the label for one.
  lblTitle->installEventFilter(this);

  imgLogo = new QLabel(pnlBase);
  imgLogo->setGeometry(kBaseWidth - kLogoWidth - kMargin - 2, 12, kLogoWidth, kLogoHeight);
  imgLogo->setAlignment(Qt::AlignCenter);

  CreateUsbGroup();
  CreateAppGroup();
  CreateDocPanel();

  btnClose = new QPushButton(QStringLiteral("閉じる"), pnlBase);
  btnClose->setAutoDefault(false);
  btnClose->resize(100, 30);
  connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);

  // A child of the window and not of the panel, because it opens below the panel when the window
  // grows.
  memoLog = new QPlainTextEdit(this);
  memoLog->setObjectName(QStringLiteral("memoLog"));
  memoLog->setReadOnly(true);
  memoLog->setFont(LogFont());
  memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoLog->hide();
}

void TfrmMain::CreateUsbGroup() {
  gboxUSB = new QGroupBox(QStringLiteral(" USB Driver "), pnlBase);
  gboxUSB->setFont(CaptionFont());
  gboxUSB->resize(kSectionWidth, 132);

  memoUSB = CommentMemo(gboxUSB, QStringLiteral("memoUSB"));
  memoUSB->setGeometry(12, 26, kButtonLeft - 24, 94);

  rbWin10 = new QRadioButton(QStringLiteral("~Win10"), gboxUSB);
  rbWin11 = new QRadioButton(QStringLiteral("Win11"), gboxUSB);
  for (QRadioButton* rb : {rbWin10, rbWin11}) rb->setFont(PlainFont());
  rbWin10->setGeometry(kButtonLeft + 4, 28, kButtonWidth - 4, 22);
  rbWin11->setGeometry(kButtonLeft + 4, 52, kButtonWidth - 4, 22);
  // Radio buttons with the same parent exclude each other, so one of the two stays checked and
  // btnUSBClick needs to test only rbWin10.
  rbWin11->setChecked(true);

  btnUSB = StartButton(gboxUSB, QStringLiteral("Driver Install"), QStyle::SP_DriveHDIcon);
  btnUSB->setGeometry(kButtonLeft, 84, kButtonWidth, kButtonHeight);
  connect(btnUSB, &QToolButton::clicked, this, &TfrmMain::btnUSBClick);
}

void TfrmMain::CreateAppGroup() {
  gboxApp = new QGroupBox(QStringLiteral(" Application "), pnlBase);
  gboxApp->setFont(CaptionFont());
  QPalette capPal = gboxApp->palette();
  capPal.setColor(QPalette::WindowText, QColor(0, 40, 230));
  gboxApp->setPalette(capPal);
  gboxApp->resize(kSectionWidth, 146);

  pnlHX = new QLabel(QStringLiteral("None Image"), gboxApp);
  pnlHX->setFont(PlainFont());
  pnlHX->setAlignment(Qt::AlignCenter);
  pnlHX->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlHX->setGeometry(12, 28, 138, 104);

  // Lies over the "None Image" text of its parent and covers it with its own background; hiding
  // this label is what brings the text back. The inset of 2 leaves 138 - 4 by 104 - 4, the 134 x
  // 100 of the placeholder.
  imgApp = new QLabel(pnlHX);
  imgApp->setGeometry(2, 2, 134, 100);
  imgApp->setAlignment(Qt::AlignCenter);
  imgApp->setAutoFillBackground(true);
  ShowPicture(imgApp, DrawPlaceholderPicture(), true);

  pnlApp = new QFrame(gboxApp);
  pnlApp->setGeometry(160, 24, kSectionWidth - 160 - 10, 112);
  memoAppCmt = CommentMemo(pnlApp, QStringLiteral("memoAppCmt"));
  memoAppCmt->setGeometry(0, 2, kButtonLeft - 160 - 12, 108);
  btnApp = StartButton(pnlApp, QStringLiteral("App. Install"), QStyle::SP_ComputerIcon);
  // Relative to pnlApp, which starts at 160: 160 + 196 = 356, the same column as the other start
  // buttons.
  btnApp->setGeometry(kButtonLeft - 160, 76, kButtonWidth, kButtonHeight);
  connect(btnApp, &QToolButton::clicked, this, &TfrmMain::btnAppClick);
}

void TfrmMain::CreateDocPanel() {
  pnlDoc = new QFrame(pnlBase);
  pnlDoc->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  pnlDoc->resize(kSectionWidth, 84);
  memoDocCmt = CommentMemo(pnlDoc, QStringLiteral("memoDocCmt"));
  memoDocCmt->setGeometry(12, 8, kButtonLeft - 24, 68);
  btnDoc = StartButton(pnlDoc, QStringLiteral("Documents"), QStyle::SP_DirOpenIcon);
  btnDoc->setGeometry(kButtonLeft, 25, kButtonWidth, kButtonHeight);
  connect(btnDoc, &QToolButton::clicked, this, &TfrmMain::btnDocClick);
}

// Stacks the sections that are shown below the title, so that a hidden one
// leaves no hole, and sizes the base panel to them.
void TfrmMain::LayoutBase() {
  // With all sections shown, y runs 62, 202, 356, 448, so the close button sits at 448 and the
  // panel is 448 + 30 + 10 = 488 high. Without the driver group everything below it moves up by
  // 140.
  int y = kTitleBottom;
  for (QWidget* section : {static_cast<QWidget*>(gboxUSB), static_cast<QWidget*>(gboxApp),
                           static_cast<QWidget*>(pnlDoc)}) {
    // Asks for an explicit hide. Testing isVisible instead would skip every section during
    // construction, when the window itself is not yet on screen.
    if (section->isHidden()) continue;
    section->move(kMargin, y);
    y += section->height() + kGap;
  }
  btnClose->move(kBaseWidth - kMargin - btnClose->width(), y);
  pnlBase->setGeometry(2, 2, kBaseWidth, y + btnClose->height() + kMargin);
  // QRect's bottom is the last row inside, hence the + 1; the other 2 leave a strip of frame
  // colour between panel and log.
  memoLog->setGeometry(2, pnlBase->geometry().bottom() + 1 + 2, pnlBase->width(), kLogHeight);
}

// The 4 is the 2 pixel frame on the left and right. Fixing the size also keeps the user from
// resizing the window, so LayoutBase must have sized the panel first.
void TfrmMain::SetClientHeight(int height) { setFixedSize(pnlBase->width() + 4, height); }

// The title in its design size, made smaller when a long text would not fit;
// at the smallest size a text still too wide is cut with an ellipsis, the
// whole text staying in the tooltip. Measured in the label's own font, so it
// fits whatever font the machine gives for the title's families.
void TfrmMain::SetTitle(const QString& text) {
  lblTitle->setToolTip(text);
  const int width = lblTitle->contentsRect().width();
  int pixels = kTitlePixels;
  lblTitle->setFont(TitleFont(pixels));
  // Steps down one pixel at a time from 32 to 10 at the lowest. The font must be set in each
  // round, because fontMetrics measures the label's current font.
  while (pixels > kSmallestTitlePixels && lblTitle->fontMetrics().horizontalAdvance(text) > width)
    lblTitle->setFont(TitleFont(--pixels));
  lblTitle->setText(lblTitle->fontMetrics().elidedText(text, Qt::ElideRight, width));
}

// Fits a picture into its image control, centred and keeping its proportions;
// a smaller picture is enlarged only where the control stretches.
void TfrmMain::ShowPicture(QLabel* image, const QImage& picture, bool enlarge) {
  const QSize box = image->contentsRect().size();
  QImage shown = picture;
  // A 268 x 200 picture in a 134 x 100 box is halved; a 200 x 100 one becomes 134 x 67. With
  // enlarge false, a picture that already fits keeps its size.
  if (enlarge || picture.width() > box.width() || picture.height() > box.height())
    shown = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  image->setPixmap(QPixmap::fromImage(shown));
}

void TfrmMain::LoadComment(QPlainTextEdit* memo, const QString& path) {
  // An empty path, a folder or an unreadable file leaves the memo's present text in place.
  if (path.isEmpty() || !QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) return;
  memo->setPlainText(LoadTextLines(path).join(QLatin1Char('\n')));
}

void TfrmMain::SetStartButtonsEnabled(bool enabled) {
  for (QToolButton* button : {btnUSB, btnApp, btnDoc}) button->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Form events

void TfrmMain::FormCreate() {
  // The layout comes first because the window height is taken from the panel it sizes.
  LayoutBase();
  SetClientHeight(pnlBase->height() + 4);
  memoLog->clear();
  SetTitle(QApplication::applicationName());

  for (QPlainTextEdit* memo : {memoUSB, memoAppCmt, memoDocCmt}) {
    QPalette pal = memo->palette();
    // Gives the memos the button colour as background, so they read as text on the panel and not
    // as input fields.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    memo->setPalette(pal);
  }
}

void TfrmMain::FormShow() {
  // Must stay first, since everything below works from MenuIni. An empty value keeps what the
  // controls already show, or hides its section where the value decides about one.
  ReadMenuIni();

  if (!MenuIni.ApTitle.isEmpty()) SetTitle(MenuIni.ApTitle);
  if (!MenuIni.QvzLogo.isEmpty() && QFileInfo::exists(MenuIni.QvzLogo)) {
    const QImage logo = LoadPictureFile(MenuIni.QvzLogo);
    // A file that exists but cannot be decoded gives a null image, and the logo area then stays
    // empty.
    if (!logo.isNull()) ShowPicture(imgLogo, logo, false);
  }
  if (!MenuIni.AppName.isEmpty()) gboxApp->setTitle(MenuIni.AppName);

  // A picture that is not named, missing or unreadable leaves "None Image".
  const QImage appImage =
      MenuIni.AppImg.isEmpty() || !QFileInfo::exists(MenuIni.AppImg) ? QImage() : LoadPictureFile(MenuIni.AppImg);
  if (appImage.isNull())
    imgApp->hide();
  else
    ShowPicture(imgApp, appImage, true);

  LoadComment(memoAppCmt, MenuIni.AppCmt);
  if (MenuIni.DocPath.isEmpty())
    pnlDoc->hide();
  else
    LoadComment(memoDocCmt, MenuIni.DocCmt);
  if (MenuIni.UsbCmt.isEmpty())
    gboxUSB->hide();
  else
    LoadComment(memoUSB, MenuIni.UsbCmt);

  // Repeated now that it is settled which sections are hidden; the window height must follow it
  // again.
  LayoutBase();
  TitleTag = 0;
  memoLog->hide();
  SetClientHeight(pnlBase->height() + 4);

  // Written while the log is hidden, so the values are there when a double-click on the title
  // opens it.
  memoLog->appendPlainText(QStringLiteral("AppFile:") + MenuIni.AppFile);
  memoLog->appendPlainText(QStringLiteral("AppImg :") + MenuIni.AppImg);
  memoLog->appendPlainText(QStringLiteral("AppCmt :") + MenuIni.AppCmt);
  memoLog->appendPlainText(QStringLiteral("USBDw10:") + MenuIni.UsbDw10);
  memoLog->appendPlainText(QStringLiteral("USBDw11:") + MenuIni.UsbDw11);
  memoLog->appendPlainText(QStringLiteral("USBCmt :") + MenuIni.UsbCmt);
  memoLog->appendPlainText(QStringLiteral("DocPath:") + MenuIni.DocPath);

  // Subtracting the window's own centre turns the screen's centre into a top left corner: on a
  // 1920 x 1040 area a 524 x 492 window goes to (698, 274).
  if (QScreen* screen = this->screen()) MoveOnScreen(this, screen->availableGeometry().center() - rect().center());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown more than once. Without this flag, each time would read the settings,
  // log them and centre the window again.
  if (shown_) return;  // read once, when first shown
  shown_ = true;
  FormShow();
}

void TfrmMain::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), SkyFrameColor());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblTitle && event->type() == QEvent::MouseButtonDblClick) {
    lblTitleDblClick();
    // Returning true ends the event here; all others go on to their normal handling.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Operations

void TfrmMain::ReadMenuIni() { MenuIni = ReadMenuIniFile(IniPath); }

QString TfrmMain::MissingTargetText(const QString& file) const {
  if (file.isEmpty()) return QStringLiteral("No file is named for it in %1.").arg(ExtractFileName(IniPath));
  return QStringLiteral("Not found: %1").arg(file);
}

void TfrmMain::RunAndWait(const QString& file, const QStringList& parameters) {
  // Covers callers that do not check for themselves, such as btnDocClick.
  if (Waiting) return;
  memoLog->appendPlainText(file);
  // Lets the new log line be painted before the window is minimised.
  QCoreApplication::processEvents();

  const QString caption = QApplication::applicationName();
  // Shell addresses are not files and skip the check. A folder passes it too, which the documents
  // button relies on.
  if (!IsShellAddress(file) && (file.isEmpty() || !QFileInfo::exists(file))) {
    AppMessageBox(kCanceled + QLatin1Char('\n') + MissingTargetText(file), caption, MB_OK);
    return;
  }

  // Set before the wait starts and taken back right after it, whatever the result, so no path
  // leaves the buttons locked.
  Waiting = true;
  SetStartButtonsEnabled(false);
  showMinimized();
  const ShellResult result = ShellExecuteAndWait(file, parameters);
  Waiting = false;
  SetStartButtonsEnabled(true);
  if (result.status == ShellStatus::LeftRunning) return;  // the menu is closing

  // The window comes back before any message, so that an error box does not appear over a
  // minimised menu.
  showNormal();
  raise();
  activateWindow();
  // Still possible after the check above, for example when the file disappears before it is
  // started.
  if (result.status == ShellStatus::NotFound)
    AppMessageBox(kCanceled + QLatin1Char('\n') + MissingTargetText(file), caption, MB_OK);
  else if (result.status == ShellStatus::StartFailed)
    AppMessageBox(kCanceled + QLatin1Char('\n') + result.error, caption, MB_OK);
}

// ---------------------------------------------------------------------------
// Buttons

void TfrmMain::btnUSBClick() {
  if (Waiting) return;
  btnUSB->setEnabled(false);
  RunAndWait(rbWin10->isChecked() ? MenuIni.UsbDw10 : MenuIni.UsbDw11);
  // Needed when RunAndWait returns early for a missing file, because it then never reaches its own
  // re-enabling of the buttons.
  btnUSB->setEnabled(true);
}

void TfrmMain::btnAppClick() {
  if (Waiting) return;
  btnApp->setEnabled(false);
  RunAndWait(MenuIni.AppFile);
  btnApp->setEnabled(true);
}

void TfrmMain::btnDocClick() { RunAndWait(MenuIni.DocPath); }

void TfrmMain::btnCloseClick() { close(); }

void TfrmMain::lblTitleDblClick() {
  if (TitleTag == 0) {
    // The log takes its design height, or on a small screen what the screen
    // leaves below the menu.
    const int logHeight = std::max(0, HeightThatFits(this, pnlBase->height() + kLogHeight + 6) - pnlBase->height() - 6);
    // With a panel of 488 the height asked for is 488 + 160 + 6 = 654. An answer of 600 leaves a
    // log of 106, and anything below 494 gives 0. The 6 is three strips of 2: above the panel,
    // between panel and log, and below the log.
    memoLog->resize(memoLog->width(), logHeight);
    memoLog->show();
    SetClientHeight(pnlBase->height() + logHeight + 6);
    MoveOnScreen(this, pos());  // grown downwards: up as far as the screen needs
    TitleTag = 1;
  } else {
    memoLog->hide();
    SetClientHeight(pnlBase->height() + 4);
    TitleTag = 0;
  }
}

}  // namespace setupmenu
