// The sensor monitor.
#include "link/V_Moni.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QToolButton>

#include "link/MonitorForms.h"
#include "core/MonitorLines.h"
#include "link/V_Cmps.h"
#include "link/V_Com.h"
#include "link/V_PixyMoni.h"
#include "link/V_UssMoni.h"
#include "shared/MainFrame.h"
#include "platform/AppPaths.h"
#include "platform/Chime.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "shared/Glyphs.h"

// Shows the state of the board's connectors as it reports them and sends it short text commands.
// Starting takes two steps: StartMonitor sends "Ver" or "Reset", and BoardBanner then sends the
// start command for whichever tag is set. ParseConnConfig sets up the connector panels by mode,
// and ParseSensorLine fills them with readings. A sub-monitor uses the same link, so
// OpenSubMonitor stops the main monitor, runs the other dialog modally and sends that dialog's
// stop command. FormClose puts the outputs back to their configured level, stops the readings and
// clears MonitorActive, so the next showing begins afresh.
TfrmMoni* frmMoni = nullptr;

namespace {

// Board layout: two columns of five connector groups, the robot between them.
constexpr int kTopHeight = 30;
constexpr int kGroupW = 282;
constexpr int kGroupH = 68;
constexpr int kGroupGap = 4;
constexpr int kColumnH = 5 * kGroupH + 4 * kGroupGap;  // 356, also the robot picture's height
constexpr int kMargin = 4;
constexpr int kColumnGap = 8;
constexpr int kBottomTop = kMargin + kColumnH + 6;
constexpr int kBottomH = 62;
constexpr int kBaseHeight = kBottomTop + kBottomH + kMargin;
constexpr int kCmdHeight = 32;
constexpr int kStatusHeight = 22;
// Two columns with one gap and the margins: 4 + 282 + 8 + 282 + 4 = 580. A picture needs a gap on
// both sides, which makes the 588 below plus the picture's own width.
constexpr int kWidthNoPicture = 580;
constexpr int kWidthWithPicture = 588;

constexpr QSize kLedGlyph{30, 22};
constexpr QSize kOutGlyph{24, 18};

// Where each connector's controls sit inside its group box.
constexpr QRect kNameEdit{8, 18, 112, 22};
constexpr QRect kRawPanel{152, 18, 48, 22};
constexpr QRect kValuePanel{204, 18, 70, 22};
constexpr QRect kBar{8, 45, 266, 14};
constexpr QRect kServoBar{8, 45, 120, 14};
// Shares the bar's line: the shortened bar ends at 128, the slider runs from 134 to 274, and 274
// is also where the full bar and the value panel end.
constexpr QRect kServoTrack{134, 41, 140, 22};
constexpr int kOutButtonW = 28;

// Indexed by ProductNo limited to 0 to 4 in ShowRobotPicture, so the list must keep five entries.
const char* const kRobotPictures[] = {"TopView_pKnit.bmp", "HX9P_TopView.bmp", "HX9P_TopView.bmp",
                                      "NB_TopView.bmp", "NB_TopView.bmp"};

void SetGlyph(QToolButton* button, GlyphId id, QSize size) {
  button->setIcon(QIcon(GlyphFor(id, size)));
  button->setIconSize(size);
  // The glyph's name is kept on the button, so SetOutputGlyph can tell what is shown and skip a
  // needless change.
  button->setProperty("glyph", GlyphButtonName(id));
}

QToolButton* GlyphButton(QWidget* parent, const QRect& place) {
  auto* button = new QToolButton(parent);
  button->setGeometry(place);
  // A click on a glyph button leaves the focus where it was, for example in a connector's name.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(false);
  return button;
}

// The robot picture with its flat background made transparent.
QPixmap RobotPicture(const QString& path) {
  QImage image(path);
  if (image.isNull()) return {};
  // ARGB32 gives one 32-bit word per pixel with room for alpha; the loop below depends on both. It
  // compares the lower 24 bits, so 0xFFF0F0F0 becomes 0, fully transparent, while 0xFFF0F0F1
  // stays.
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb background = qRgb(240, 240, 240);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0x00FFFFFF) == (background & 0x00FFFFFF)) line[x] = 0;
  }
  return QPixmap::fromImage(image);
}

// The controller receiver dialog, which registers itself as a link window.
QDialog* ReceiverForm() { return dynamic_cast<QDialog*>(LinkWindows.VXK5830); }

// The windows this monitor opens, those that exist.
QList<QDialog*> SubMonitors() {
  QList<QDialog*> forms;
  for (QDialog* form : std::initializer_list<QDialog*>{frmCmps, frmUssMoni, frmPixyMoni, ReceiverForm()})
    if (form) forms << form;
  return forms;
}

}  // namespace

TfrmMoni::TfrmMoni(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmMoni"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Sensor Monitor"));

  pnlTop = new QLabel(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->setFrameShape(QFrame::Panel);
  pnlTop->setFrameShadow(QFrame::Raised);
  pnlTop->setAlignment(Qt::AlignCenter);
  QFont titleFont = pnlTop->font();
  titleFont.setBold(true);
  titleFont.setPointSize(titleFont.pointSize() + 2);
  pnlTop->setFont(titleFont);
  pnlTop->installEventFilter(this);
  cmbID = new QComboBox(pnlTop);
  cmbID->addItem(QStringLiteral("Master"));
  for (int n = 1; n <= 8; ++n) cmbID->addItem(QStringLiteral("Sub I/O[%1]").arg(n));
  // A child takes over its parent's font, so the list needs one of its own to escape the title's
  // bold, larger type.
  QFont listFont = titleFont;
  listFont.setBold(false);
  listFont.setPointSize(font().pointSize());
  cmbID->setFont(listFont);
  cmbID->hide();

  pnlBase = new QWidget(this);
  pnlBase->setObjectName(QStringLiteral("pnlBase"));
  // Comes before the connections below, since this loop also creates the two servo sliders they
  // refer to.
  for (int i = 0; i < kConnCount; ++i) CreateConnector(i);
  imgRobot = new QLabel(pnlBase);
  imgRobot->setScaledContents(true);
  CreateBottomRow();
  CreateLogArea();

  sBar = new TStatusPanels({260, 260}, this);

  connect(btnMoniStart, &QPushButton::clicked, this, &TfrmMoni::btnMoniStartClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmMoni::btnCloseClick);
  connect(btnGrn, &QToolButton::clicked, this, &TfrmMoni::btnGrnClick);
  connect(btnRed1, &QToolButton::clicked, this, &TfrmMoni::btnRed1Click);
  connect(btnRed2, &QToolButton::clicked, this, &TfrmMoni::btnRed2Click);
  connect(tBarCN7, &QSlider::valueChanged, this, &TfrmMoni::tBarCN7Change);
  connect(tBarCN8, &QSlider::valueChanged, this, &TfrmMoni::tBarCN8Change);
  // `activated` reports a choice made by the user. The setCurrentIndex calls in this class do not
  // raise it, so showing the board's setting sends no "ID" command back.
  connect(cmbID, &QComboBox::activated, this, &TfrmMoni::cmbIDCloseUp);
  connect(btnSend, &QPushButton::clicked, this, &TfrmMoni::btnSendClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmMoni::btnClearClick);
  connect(btnCmps, &QPushButton::clicked, this, &TfrmMoni::btnCmpsClick);
  connect(btnUss, &QPushButton::clicked, this, &TfrmMoni::btnUssClick);
  connect(btnVXK5830, &QPushButton::clicked, this, &TfrmMoni::btnVXK5830Click);
  connect(btnPixy, &QPushButton::clicked, this, &TfrmMoni::btnPixyClick);

  // Needs the widgets created above, as it places them and sizes the window.
  LayoutBoard(0);
  frmMoni = this;
  LinkWindows.Moni = this;
}

TfrmMoni::~TfrmMoni() {
  // Cleared just when this window is still the registered one, so a newer monitor keeps its entry.
  if (LinkWindows.Moni == this) LinkWindows.Moni = nullptr;
  if (frmMoni == this) frmMoni = nullptr;
}

// --- Construction ------------------------------------------------------------------------------

void TfrmMoni::CreateConnector(int i) {
  // Indexes run from 0 and names from 1: i = 0 builds pnlCN01, edtCN01 and so on.
  const QString nn = QString::asprintf("%02d", i + 1);
  auto* group = new QGroupBox(pnlBase);
  group->setObjectName(QStringLiteral("pnlCN") + nn);
  pnlCN[i] = group;

  edtCN[i] = new QLineEdit(group);
  edtCN[i]->setObjectName(QStringLiteral("edtCN") + nn);
  edtCN[i]->setGeometry(kNameEdit);
  pnlCNbin[i] = ValuePanel(group, kRawPanel);
  pnlCNbin[i]->setObjectName(QStringLiteral("pnlCN") + nn + QStringLiteral("bin"));
  pnlCNPercent[i] = ValuePanel(group, kValuePanel, Qt::AlignRight | Qt::AlignVCenter);
  pnlCNPercent[i]->setObjectName(QStringLiteral("pnlCN") + nn + QStringLiteral("Percent"));
  prgBarCN[i] = ValueBar(group, kBar);
  prgBarCN[i]->setObjectName(QStringLiteral("prgBarCN") + nn);
  // The button fits between the name and the raw value: 152 - 1 - 28 = 123, and the name field
  // ends at 120.
  btnCN[i] = GlyphButton(group, QRect(kRawPanel.left() - 1 - kOutButtonW, kRawPanel.top(), kOutButtonW,
                                      kRawPanel.height()));
  btnCN[i]->setObjectName(QStringLiteral("btnCN") + nn);
  SetGlyph(btnCN[i], GlyphId::Out, kOutGlyph);
  connect(btnCN[i], &QToolButton::clicked, this, [this, i] { btnCN01Click(i); });

  // Indexes 6 and 7 are CN7 and CN8, the connectors that have a servo slider. It stays hidden
  // until ShowConnPanel finds the servo mode.
  if (i == 6 || i == 7) {
    auto* track = new QSlider(Qt::Horizontal, group);
    track->setObjectName(i == 6 ? QStringLiteral("tBarCN7") : QStringLiteral("tBarCN8"));
    track->setGeometry(kServoTrack);
    track->setRange(0, 100);
    track->setPageStep(10);
    track->hide();
    (i == 6 ? tBarCN7 : tBarCN8) = track;
  }
}

void TfrmMoni::CreateBottomRow() {
  pnlGrn = new QGroupBox(QStringLiteral("Output"), pnlBase);
  pnlGrn->setObjectName(QStringLiteral("pnlGrn"));
  btnGrn = GlyphButton(pnlGrn, QRect(8, 20, 38, 30));
  btnGrn->setObjectName(QStringLiteral("btnGrn"));
  lblGrn = new QLabel(QStringLiteral("GRN"), pnlGrn);
  lblGrn->setGeometry(50, 26, 30, 18);
  btnRed1 = GlyphButton(pnlGrn, QRect(82, 20, 38, 30));
  btnRed1->setObjectName(QStringLiteral("btnRed1"));
  lblRed1 = new QLabel(QStringLiteral("RED1"), pnlGrn);
  lblRed1->setGeometry(124, 26, 34, 18);

  pnlRed2 = new QGroupBox(QStringLiteral("Output"), pnlBase);
  pnlRed2->setObjectName(QStringLiteral("pnlRed2"));
  btnRed2 = GlyphButton(pnlRed2, QRect(8, 20, 38, 30));
  btnRed2->setObjectName(QStringLiteral("btnRed2"));
  SetGlyph(btnRed2, GlyphId::RLedOff, kLedGlyph);
  lblRed2 = new QLabel(QStringLiteral("RED2"), pnlRed2);
  lblRed2->setGeometry(50, 26, 34, 18);
  // Lies where the sub-monitor buttons begin, both 168 right of the margin, so it must be hidden
  // while they are in use.
  pnlRed2->hide();

  // The empty rectangles are filled in by LayoutBoard, because these places depend on the window's
  // width.
  btnCmps = FormButton(pnlBase, QStringLiteral("Comp.Monitor"), {});
  btnUss = FormButton(pnlBase, QStringLiteral("4chUSS Monitor"), {});
  btnVXK5830 = FormButton(pnlBase, QStringLiteral("VXK5830"), {});
  btnPixy = FormButton(pnlBase, QStringLiteral("Pixy Monitor"), {});
  btnMoniStart = FormButton(pnlBase, QString(), {});
  btnClose = FormButton(pnlBase, QString(), {});
  btnMoniStart->setObjectName(QStringLiteral("btnMoniStart"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  QFont bold = btnMoniStart->font();
  bold.setBold(true);
  btnMoniStart->setFont(bold);
}

void TfrmMoni::CreateLogArea() {
  pnlQM = new QWidget(this);
  btnSend = FormButton(pnlQM, QStringLiteral("Send"), QRect(4, 3, 64, 26));
  edtCmd = new QLineEdit(pnlQM);
  edtCmd->installEventFilter(this);
  btnClear = FormButton(pnlQM, QStringLiteral("Log Clear"), QRect(0, 3, 80, 26));
  memoMonitor = new QPlainTextEdit(this);
  memoMonitor->setReadOnly(true);
  memoMonitor->setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Places the board for a robot picture `pictureWidth` wide (0: no picture)
// and sizes the window for the present view.
void TfrmMoni::LayoutBoard(int pictureWidth) {
  const int width = pictureWidth > 0 ? kWidthWithPicture + pictureWidth : kWidthNoPicture;
  const int rightColumn = width - kMargin - kGroupW;
  for (int i = 0; i < kConnCount; ++i) {
    const int x = i < 5 ? kMargin : rightColumn;
    // Five to a column, 72 apart: i = 7 goes into the right column at row 2, y = 4 + 2 * 72 = 148.
    pnlCN[i]->setGeometry(x, kMargin + (i % 5) * (kGroupH + kGroupGap), kGroupW, kGroupH);
  }
  imgRobot->setGeometry(kMargin + kGroupW + kColumnGap, kMargin, pictureWidth, kColumnH);

  pnlGrn->setGeometry(kMargin, kBottomTop, 164, kBottomH);
  pnlRed2->setGeometry(kMargin + 168, kBottomTop, 90, kBottomH);
  const int subLeft = kMargin + 168;
  btnCmps->setGeometry(subLeft, kBottomTop + 6, 120, 26);
  btnUss->setGeometry(subLeft + 124, kBottomTop + 6, 120, 26);
  btnVXK5830->setGeometry(subLeft, kBottomTop + 36, 120, 26);
  btnPixy->setGeometry(subLeft + 124, kBottomTop + 36, 120, 26);
  btnMoniStart->setGeometry(width - kMargin - 116, kBottomTop + 6, 116, 26);
  btnClose->setGeometry(width - kMargin - 116, kBottomTop + 36, 116, 26);

  pnlTop->setGeometry(0, 0, width, kTopHeight);
  cmbID->setGeometry(width - 4 - 120, 3, 120, kTopHeight - 6);
  pnlBase->setGeometry(0, kTopHeight, width, kBaseHeight);
  // The size is set before the log area is laid out, as LayoutLogArea reads the window's width and
  // height.
  setFixedSize(width, ViewHeight());
  LayoutLogArea();
}

void TfrmMoni::LayoutLogArea() {
  const int top = kTopHeight + kBaseHeight;
  const int w = width();
  pnlQM->setGeometry(0, top, w, kCmdHeight);
  edtCmd->setGeometry(72, 4, w - 72 - 90, 24);
  btnClear->move(w - 86, 3);
  // What is left below the normal view of 484: with 200 more, 200 - 32 - 2 = 166. On a low screen
  // the result could fall below 0, hence the limit.
  memoMonitor->setGeometry(2, top + kCmdHeight, w - 4, std::max(0, height() - NormalHeight() - kCmdHeight - 2));
  pnlQM->setVisible(LogOpen == 1);
  memoMonitor->setVisible(LogOpen == 1);
  sBar->setGeometry(0, height() - kStatusHeight, w, kStatusHeight);
}

int TfrmMoni::NormalHeight() const { return kTopHeight + kBaseHeight + kStatusHeight; }

// With the log area open, 200 pixels more, or on a small screen what the
// screen leaves below the monitor.
int TfrmMoni::ViewHeight() const {
  if (LogOpen != 1) return NormalHeight();
  // Never lower than the normal view, even if the screen has no room for the log.
  return std::max(NormalHeight(), HeightThatFits(this, NormalHeight() + kLogHeight));
}

// --- Showing -----------------------------------------------------------------------------------

void TfrmMoni::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Unlike FormActivate's first part, this may run several times in one session, for example after
  // minimising; MonitorActive stops the repeat.
  FormActivate();
}

void TfrmMoni::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A late activation of a window closed meanwhile changes nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) FormActivate();
}

void TfrmMoni::FormActivate() {
  // The full reset runs once per session. FormClose sets MonitorActive back to 0, so coming back
  // from another window does not wipe the readings or fold up the log.
  if (MonitorActive == 0) {
    MonitorActive = 1;
    LogOpen = 0;
    setWindowTitle(QStringLiteral("Sensor Monitor"));
    Monitoring = false;
    PixyTag = 0;
    ShowRobotPicture();
    CentreOnMainWindow();  // with the width the robot picture gives it
    pnlTop->setText(Msg(kMsgSensorMonitor));
    btnMoniStart->setText(Msg(kMsgStartMonitor));
    btnClose->setText(Msg(kMsgClose));
    memoMonitor->clear();
    // subIoId is limited to the list's entries, 0 for the master and 1 to 8 for the sub units.
    cmbID->setCurrentIndex(std::clamp(subIoId, 0, cmbID->count() - 1));
    for (int i = 0; i < kConnCount; ++i) ShowConnPanel(i);
    ShowOptionButtons();
    // Glyph and tag are reset as a pair. SetLed draws only on a difference from the tag, so if
    // they disagreed, the wrong lamp would stay until the board's state changed.
    SetGlyph(btnGrn, GlyphId::GLedOff, kLedGlyph);
    GrnTag = 0;
    SetGlyph(btnRed1, GlyphId::RLedOff, kLedGlyph);
    Red1Tag = 0;
    pnlRed2->hide();
    btnClose->setFocus();
    sBar->SetText(0, QString());
    sBar->SetText(1, QString());
    edtCmd->clear();
  }
  MoniStartTag = 0;
}

// The robot of the edition beside the connectors; without its picture the
// window is narrower.
void TfrmMoni::ShowRobotPicture() {
  const int edition = std::clamp(ProductNo, 0, 4);
  const QString path = ProgramDir() + QLatin1String(kRobotPictures[edition]);
  const QPixmap picture = QFileInfo::exists(path) ? RobotPicture(path) : QPixmap();
  // A missing picture and one that cannot be read both end here, and the height test guards the
  // division below.
  if (picture.isNull() || picture.height() <= 0) {
    imgRobot->clear();
    imgRobot->hide();
    LayoutBoard(0);
    return;
  }
  // Scales to the column height and keeps the proportions: a picture 200 wide and 400 high becomes
  // 356 * 200 / 400 = 178 wide.
  const int width = kColumnH * picture.width() / picture.height();
  imgRobot->setPixmap(picture);
  imgRobot->show();
  LayoutBoard(width);
}

// Sets up one connector for its configured mode and clears its old reading. Outputs get a button
// in place of the bar, servos a short bar beside the slider, and the others the full bar.
void TfrmMoni::ShowConnPanel(int i) {
  if (i < 0 || i >= kConnCount) return;
  const int mode = KnownMode(ConnMode[i]);
  const TConnCaption caption = ConnCaption(mode, i + 1);
  pnlCN[i]->setTitle(caption.text);
  SetTextColour(pnlCN[i], caption.windowText ? palette().color(QPalette::WindowText) : ColorFromValue(caption.colour));

  const bool output = IsOutputMode(mode);
  pnlCNbin[i]->clear();
  btnCN[i]->setVisible(output);
  GlyphId glyph = GlyphId::Out;
  // The same condition as in SetOutputGlyph: CN9 and CN10 show a lamp if no outputs are in use and
  // ProductNo is not 0. The two have to agree, or the first reading would leave a wrong picture.
  if (!SetupFlags.anyOut && i >= 8 && ProductNo != 0) glyph = GlyphId::RLedOff;
  SetGlyph(btnCN[i], glyph, kOutGlyph);
  pnlCNPercent[i]->clear();
  prgBarCN[i]->setValue(0);
  prgBarCN[i]->setVisible(!output);

  edtCN[i]->setText(ConnName[i]);
  QPalette names = edtCN[i]->palette();
  // Green marks what the board drives, outputs and servos; blue marks the other modes.
  names.setColor(QPalette::Base, ColorFromValue(output || mode == kModeServo ? clMoneyGreen : clSkyBlue));
  edtCN[i]->setPalette(names);

  QSlider* track = i == 6 ? tBarCN7 : i == 7 ? tBarCN8 : nullptr;
  if (track) {
    track->setVisible(mode == kModeServo);
    prgBarCN[i]->setGeometry(mode == kModeServo ? kServoBar : kBar);
  }
}

void TfrmMoni::ShowOptionButtons() {
  cmbID->setVisible(subIoOn);
  // One window serves three compass settings, so any of them is enough to enable it.
  btnCmps->setEnabled(SetupFlags.useDir || SetupFlags.useHmc || SetupFlags.useBno);
  btnVXK5830->setVisible(SetupFlags.useVXK5830);
  btnUss->setEnabled(SetupFlags.useUss);
  btnPixy->setEnabled(SetupFlags.usePixy);
}

// --- Start, stop, banner -------------------------------------------------------------------------

void TfrmMoni::btnMoniStartClick() {
  // The button toggles. On a stop Monitoring is left as it is, so FormClose still sends its
  // closing commands afterwards.
  if (MoniStartTag != 0) {
    SendLine(QStringLiteral("S0:0"));
    btnMoniStart->setText(Msg(kMsgStartMonitor));
    MoniStartTag = 0;
    return;
  }
  // The tag is set before the request goes out, because BoardBanner chooses the start command by
  // it.
  MoniStartTag = 1;
  StartMonitor();
}

// True means that a request was sent, not that the board has answered; the answer is dealt with in
// BoardBanner.
bool TfrmMoni::StartMonitor() {
  if (!ComSet.Opened) {
    // For ProductNo 0 the configured port is opened and the board reset without a search. If the
    // port does not open, the search follows as for the others.
    if (ProductNo == 0 && OpenPort(true)) {
      SendLine(QStringLiteral("Reset"));
      return true;
    }
    if (!AutoConnect()) {
      ShowNoBoardBox(QStringLiteral("Comport Search"));
      return false;
    }
    if (!OpenPort(true)) return false;
  }
  SendLine(QStringLiteral("Ver"));
  return true;
}

void TfrmMoni::BoardBanner() {
  // The main monitor comes first: with MoniStartTag set, a sub-monitor's tag is not looked at.
  // OpenSubMonitor therefore stops the main monitor before it asks for the banner.
  if (MoniStartTag == 1) {
    for (QDialog* sub : SubMonitors())
      if (sub && sub->isVisible()) sub->close();
    // Cleared after the sub-monitors are closed, so that a later banner does not start one of
    // their readings.
    CmpsTag = UssTag = PixyTag = VXK5830Tag = 0;
    PlayChime();
    btnMoniStart->setText(Msg(kMsgStopMonitor));
    Monitoring = true;
    SendLine(QStringLiteral("S0:1"));
  } else if (CmpsTag == 1) {
    PlayChime();
    SendLine(QStringLiteral("S1:1"));
  } else if (UssTag == 1) {
    PlayChime();
    SendLine(QStringLiteral("S3:1"));
  }
  QApplication::processEvents();
}

// --- Board lines ---------------------------------------------------------------------------------

void TfrmMoni::ParseConnConfig(const QString& line) {
  const std::optional<TConnConfig> config = ParseConnConfigLine(line);
  if (!config) return;
  // Applied before the panels are drawn, since ShowConnPanel and ShowOptionButtons read the mode,
  // name and flags from the shared settings.
  ApplyConnConfig(*config);
  cmbID->setCurrentIndex(std::clamp(subIoId, 0, cmbID->count() - 1));
  for (int i = 0; i < kConnCount; ++i) ShowConnPanel(i);
  cmbID->setVisible(subIoOn);
  ShowOptionButtons();
  SendLine(QStringLiteral("L0:1"));
}

void TfrmMoni::ParseSensorLine(const QString& line) {
  // A line that does not parse leaves the last readings on the screen.
  const std::optional<TSensorReading> reading = ParseSensorReading(line);
  if (!reading) return;
  for (int i = 0; i < kConnCount; ++i) {
    pnlCNbin[i]->setText(reading->rawText[i]);
    const TConnValue value = ConnValue(ConnMode[i], reading->raw[i]);
    // The text is set on a change only, which spares repainting while similar lines stream in.
    // btnCN01Click reads this panel to learn an output's level.
    if (pnlCNPercent[i]->text() != value.text) pnlCNPercent[i]->setText(value.text);
    if (value.bar) SetBarPosition(prgBarCN[i], *value.bar);
    // Comes after the raw text was set above, so modes without a useful raw value end up with an
    // empty panel.
    if (value.clearRaw) pnlCNbin[i]->clear();
    if (value.high) SetOutputGlyph(i, *value.high);
  }
  SetLed(btnGrn, GrnTag, reading->green, false);
  SetLed(btnRed1, Red1Tag, reading->red1, true);
  // red2 is optional; a line without it leaves that lamp as it was.
  if (reading->red2) SetLed(btnRed2, Red2Tag, *reading->red2, true);
}

// CN9 and CN10 drive the board's red LEDs unless outputs are in use.
void TfrmMoni::SetOutputGlyph(int i, bool high) {
  if (i < 8 || SetupFlags.anyOut || ProductNo == 0) return;
  const GlyphId glyph = high ? GlyphId::RLedOn : GlyphId::RLedOff;
  // Compared by name, so a level that stays the same does not build the icon again for each sensor
  // line.
  if (btnCN[i]->property("glyph").toString() != GlyphButtonName(glyph)) SetGlyph(btnCN[i], glyph, kOutGlyph);
}

void TfrmMoni::SetLed(QToolButton* button, int& tag, bool on, bool red) {
  // The tag holds the lamp last drawn: with tag 1 and `on` true nothing happens, with `on` false
  // it becomes 0 and the dark lamp is drawn.
  if (on == (tag == 1)) return;
  tag = on ? 1 : 0;
  const GlyphId glyph = red ? (on ? GlyphId::RLedOn : GlyphId::RLedOff) : (on ? GlyphId::GLedOn : GlyphId::GLedOff);
  SetGlyph(button, glyph, kLedGlyph);
}

// --- Commands to the board -----------------------------------------------------------------------

void TfrmMoni::SendIfMonitoring(const QString& command) {
  // Before monitoring has started the command is dropped without a message.
  if (Monitoring) SendLine(command);
}

void TfrmMoni::btnCN01Click(int i) {
  if (!Monitoring || i < 0 || i >= kConnCount) return;
  // The present level is taken from the displayed text, so the word here must match the one
  // ConnValue gives for a high output; otherwise each click would send a 1.
  const bool high = pnlCNPercent[i]->text() == QLatin1String("HIGH");
  // The output number counts from 0: a click on CN1 at low sends "O0:1". The servo commands below
  // count from 1.
  SendLine(QString::asprintf("O%d:%d", i, high ? 0 : 1));
}

// Asks for the opposite of the last reported state. The click leaves the tag alone; the lamp
// changes when a sensor line confirms it in SetLed.
void TfrmMoni::btnGrnClick() { SendIfMonitoring(GrnTag == 1 ? QStringLiteral("L0:0") : QStringLiteral("L0:1")); }
void TfrmMoni::btnRed1Click() { SendIfMonitoring(Red1Tag == 1 ? QStringLiteral("L1:0") : QStringLiteral("L1:1")); }
void TfrmMoni::btnRed2Click() { SendIfMonitoring(Red2Tag == 1 ? QStringLiteral("L2:0") : QStringLiteral("L2:1")); }

// Maps the slider's 0 to 100 onto 500 to 2500 in steps of 20, with four digits: 0 sends "s7:0500",
// 50 sends "s7:1500".
void TfrmMoni::tBarCN7Change() { SendIfMonitoring(QString::asprintf("s7:%04d", tBarCN7->value() * 20 + 500)); }
void TfrmMoni::tBarCN8Change() { SendIfMonitoring(QString::asprintf("s8:%04d", tBarCN8->value() * 20 + 500)); }

void TfrmMoni::cmbIDCloseUp() {
  PlayChime();
  // Blocks the window for half a second before the command goes out. The index is the unit's
  // number, so "Sub I/O[3]" sends "ID:3" and "Master" sends "ID:0".
  QThread::msleep(500);
  SendLine(QStringLiteral("ID:%1").arg(cmbID->currentIndex()));
}

void TfrmMoni::btnSendClick() {
  // Unlike the buttons above, a typed command is sent without monitoring too; an empty field sends
  // nothing.
  if (!edtCmd->text().isEmpty()) SendLine(edtCmd->text());
}

void TfrmMoni::btnClearClick() {
  memoMonitor->clear();
  sBar->SetText(0, QString());
  sBar->SetText(1, QString());
}

// --- Log area ----------------------------------------------------------------------------------

void TfrmMoni::pnlTopDblClick() {
  // Switched first, because ViewHeight and LayoutLogArea both read LogOpen.
  LogOpen = LogOpen == 1 ? 0 : 1;
  setFixedSize(width(), ViewHeight());
  LayoutLogArea();
  CentreOnMainWindow();
}

void TfrmMoni::CentreOnMainWindow() {
  QWidget* main = MainFrame ? MainFrame->Window() : parentWidget();
  if (!main || !main->isVisible()) return;
  const QRect outer = main->frameGeometry();
  // Puts the two centres together: with the main window's centre at 500, 400 and a frame of 600 by
  // 500, the corner goes to 200, 150. MoveOnScreen has the last word on the place.
  MoveOnScreen(this, outer.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

bool TfrmMoni::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlTop && event->type() == QEvent::MouseButtonDblClick) {
    pnlTopDblClick();
    return true;
  }
  if (watched == edtCmd && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter moves the focus to Send and is used up here; the command itself is not sent yet.
      btnSend->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- Sub-monitors --------------------------------------------------------------------------------

void TfrmMoni::OpenSubMonitor(int& tag, QDialog* form, const char* stopCommand) {
  if (TFormRun::BringForward(form)) return;
  TFormRun run(form);
  if (MoniStartTag == 1) btnMoniStartClick();
  if (!StartMonitor()) return;
  // Set before ShowModal, whose event loop runs until the dialog closes; a banner handled in that
  // time must find the tag.
  tag = 1;
  if (form) ShowModal(form);
  SendLine(QLatin1String(stopCommand));
  tag = 0;
}

void TfrmMoni::btnCmpsClick() { OpenSubMonitor(CmpsTag, frmCmps, "S1:0"); }
void TfrmMoni::btnUssClick() { OpenSubMonitor(UssTag, frmUssMoni, "S3:0"); }
void TfrmMoni::btnVXK5830Click() { OpenSubMonitor(VXK5830Tag, ReceiverForm(), "S2:0"); }
void TfrmMoni::btnPixyClick() { OpenSubMonitor(PixyTag, frmPixyMoni, "S4:0"); }

// --- Closing -----------------------------------------------------------------------------------

void TfrmMoni::btnCloseClick() { close(); }

void TfrmMoni::done(int result) {
  // FormClose sends commands with pauses between them. If another close arrives meanwhile, the
  // flag keeps it from sending the whole series a second time.
  if (!closing_) {
    closing_ = true;
    FormClose();
    closing_ = false;
  }
  QDialog::done(result);
}

void TfrmMoni::FormClose() {
  // Stored first and without any condition, so names typed in are kept even if monitoring was
  // never started.
  for (int i = 0; i < kConnCount; ++i) ConnName[i] = edtCN[i]->text();
  if (Monitoring) {
    for (int i = 0; i < kConnCount; ++i) {
      // Tested before each command, as the port may be closed during the pauses. An output
      // configured as low gets 0 and one configured as high gets 1; the other modes are passed
      // over without a pause.
      if (!ComSet.Opened) break;
      if (ConnMode[i] == kModeOutL) SendLine(QString::asprintf("O%d:0", i));
      else if (ConnMode[i] == kModeOutH) SendLine(QString::asprintf("O%d:1", i));
      else continue;
      DelayMs(100);
    }
    // Red lamp off, green lamp off, then the readings stopped. Together with ten outputs at 100 ms
    // each, closing can take about 1.4 seconds.
    const std::pair<const char*, unsigned> farewell[] = {{"L1:0", 100}, {"L0:0", 100}, {"S0:0", 200}};
    for (const auto& [command, pause] : farewell) {
      if (!ComSet.Opened) break;
      SendLine(QLatin1String(command));
      DelayMs(pause);
    }
  }
  Monitoring = false;
  if (ComSet.Opened && VXK5830Tag == 1) {
    VXK5830Tag = 0;
    SendLine(QStringLiteral("S2:0"));
  }
  LogOpen = 0;
  // Makes the next FormActivate do its full reset, with the log closed because LogOpen is 0.
  MonitorActive = 0;
}

// The link is gone: the sub-monitor shown over this window closes with it.
void TfrmMoni::CloseForLostLink() {
  // These dialogs run modally above the monitor, so they are closed before it. Where the port is
  // already marked closed, FormClose then sends nothing.
  for (QDialog* sub : SubMonitors())
    if (sub && sub->isVisible()) sub->close();
  close();
}
