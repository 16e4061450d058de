// The camera monitor.
#include "link/V_PixyMoni.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>

#include "link/MonitorForms.h"
#include "link/V_Com.h"
#include "link/V_Moni.h"
#include "platform/Chime.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

// Set by the constructor and cleared by the destructor, so it is null while no camera monitor
// exists.
TfrmPixyMoni* frmPixyMoni = nullptr;

namespace {

// The picture leaves room for the scales around the camera area: 640 x 400 pixels starting at (32,
// 32), with 36 pixels left over on the right and at the bottom.
constexpr int kPictureW = 708;
constexpr int kPictureH = 468;
constexpr int kStatusHeight = 22;

// Text drawn with its top-left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text) { p.drawText(x, y + p.fontMetrics().ascent(), text); }

}  // namespace

TfrmPixyMoni::TfrmPixyMoni(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmPixyMoni"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Pixy Monitor"));

  pnlBase = new QWidget(this);
  pnlBase->setGeometry(4, 4, kPictureW, kPictureH + 44);
  imgPixy = new QLabel(pnlBase);
  imgPixy->setGeometry(0, 0, kPictureW, kPictureH);
  Picture = QImage(kPictureW, kPictureH, QImage::Format_RGB32);

  const int row = kPictureH + 8;
  lblSigColor = new QLabel(QStringLiteral("sig color"), pnlBase);
  lblSigColor->setGeometry(4, row + 4, 64, 22);
  // A QLabel has no clicked signal, so this label and the colour panels report their mouse events
  // through eventFilter.
  lblSigColor->installEventFilter(this);
  for (int k = 0; k < kSigCount; ++k) {
    pnlSig[k] = ValuePanel(pnlBase, QRect(70 + k * 32, row, 28, 28));
    pnlSig[k]->setObjectName(QStringLiteral("pnlSig%1").arg(k + 1));
    pnlSig[k]->setText(QString::number(k + 1));
    pnlSig[k]->setFrameShadow(QFrame::Raised);
    pnlSig[k]->installEventFilter(this);
  }
  btnPixyStart = FormButton(pnlBase, QStringLiteral("Pixy Monitor"), QRect(kPictureW - 4 - 100 - 6 - 130, row, 130, 30));
  btnPixyStart->setObjectName(QStringLiteral("btnPixyStart"));
  btnClose = FormButton(pnlBase, QString(), QRect(kPictureW - 4 - 100, row, 100, 30));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnPixyStart, &QPushButton::clicked, this, &TfrmPixyMoni::btnPixyStartClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmPixyMoni::btnCloseClick);

  sBar = new TStatusPanels({100, 400}, this);
  // The size must be fixed before the status bar is placed, because the bar's geometry is worked
  // out from width() and height().
  setFixedSize(pnlBase->width() + 8, pnlBase->height() + kStatusHeight + 8);
  sBar->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);

  frmPixyMoni = this;
  LinkWindows.PixyMoni = this;
}

TfrmPixyMoni::~TfrmPixyMoni() {
  // Cleared only while they still point here, so destroying an older window does not unregister a
  // newer one.
  if (LinkWindows.PixyMoni == this) LinkWindows.PixyMoni = nullptr;
  if (frmPixyMoni == this) frmPixyMoni = nullptr;
}

void TfrmPixyMoni::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmPixyMoni::FormShow() {
  // A further show event while MonitorActive is set leaves the picture and its boxes alone. The
  // flag is shared with the ultrasonic monitor.
  if (MonitorActive != 0) return;
  MonitorActive = 1;
  DrawPixyGrid();
}

// The empty view: the camera area in black with its scales and the 3 x 3
// division. Camera point (x, y) is at (2x + 32, 2y + 32).
void TfrmPixyMoni::DrawPixyGrid() {
  Picture.fill(palette().color(QPalette::Button));
  QPainter p(&Picture);
  // QRect takes both corners as inside, so black runs from 30 to 673 across and 30 to 433 down.
  // That just encloses the camera area, 32 to 672 by 32 to 432.
  p.fillRect(QRect(QPoint(30, 30), QPoint(Picture.width() - 35, Picture.height() - 35)), Qt::black);
  p.setPen(QPen(Qt::black, 1));
  p.setFont(pnlBase->font());
  // Scale labels centred on their ticks, outside the camera area.
  const QFontMetrics metrics = p.fontMetrics();
  // i counts picture pixels, two to a camera unit: a tick every 10 units and a number every 20.
  // The last one, i = 640, stands at x = 672 and reads 320.
  for (int i = 0; i <= 640; i += 20) {
    const int x = i + 32;
    p.drawLine(x, 24, x, 28);
    p.drawLine(x, 436, x, 440);
    if (i % 40 == 0) {
      const QString label = QString::number(i / 2);
      const int left = x - metrics.horizontalAdvance(label) / 2;
      TextOut(p, left, 23 - metrics.height(), label);
      TextOut(p, left, 442, label);
    }
  }
  for (int i = 0; i <= 400; i += 20) {
    const int y = i + 32;
    p.drawLine(24, y, 28, y);
    p.drawLine(676, y, 680, y);
    if (i % 40 == 0) {
      const QString label = QString::number(i / 2);
      const int top = y - metrics.height() / 2;
      TextOut(p, 22 - metrics.horizontalAdvance(label), top, label);
      TextOut(p, 682, top, label);
    }
  }
  // In camera units the lines lie at x = 105 and 215 and at y = 65 and 135, for example (242 - 32)
  // / 2 = 105. The middle column and row are therefore slightly larger than the outer ones.
  p.setPen(QPen(ColorFromValue(clSkyBlue), 1, Qt::DotLine));
  p.drawLine(242, 34, 242, 432);
  p.drawLine(462, 34, 462, 432);
  p.drawLine(34, 162, 672, 162);
  p.drawLine(34, 302, 672, 302);
  p.end();

  for (int k = 0; k < kSigCount; ++k) SetSigColor(k, SigColor[k]);
  // The fill has wiped the old boxes. If they stayed counted, the next line's XOR pass would draw
  // them onto the fresh grid instead of erasing them.
  BoxCount = 0;
  for (unsigned& colour : BoxColour) colour = 0;
  btnClose->setText(Msg(kMsgClose));
  UpdatePicture();
}

// The label shows a pixmap made from Picture, so drawing on Picture stays invisible until this
// runs.
void TfrmPixyMoni::UpdatePicture() { imgPixy->setPixmap(QPixmap::fromImage(Picture)); }

// Outlines a stored box with XOR, so that drawing it twice removes it.
void TfrmPixyMoni::DrawBox(int slot) {
  QPainter p(&Picture);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // Uses the colour stored with the box, not the current SigColor. XOR erases only with the value
  // it drew with, and the user may have picked another colour since.
  p.setPen(QPen(ColorFromValue(BoxColour[slot]), 1));
  const QPoint corners[] = {{BoxLeft[slot], BoxTop[slot]},
                            {BoxRight[slot], BoxTop[slot]},
                            {BoxRight[slot], BoxBottom[slot]},
                            {BoxLeft[slot], BoxBottom[slot]}};
  // Each corner once: the four sides as an open path that does not cover its
  // start twice (XOR would remove that pixel again).
  for (int k = 0; k < 4; ++k) {
    const QPoint a = corners[k], b = corners[(k + 1) % 4];
    // One pixel towards b. A side from (10, 10) to (20, 10) has step (1, 0) and is drawn from 10
    // to 19, leaving pixel 20 to the next side.
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    if (a == b) continue;
    p.drawLine(a, b - step);
  }
}

// Erases the previous line's boxes, then stores and draws those of this line. The erasing has to
// come first, as it needs the old coordinates and colours that the loop below overwrites.
void TfrmPixyMoni::ParsePixyLine(const QString& line) {
  for (int slot = 0; slot < BoxCount; ++slot) DrawBox(slot);
  BoxCount = 0;

  QString text;
  for (const TPixyBlock& block : ParsePixyBlocks(line)) {
    // Relies on ParsePixyBlocks giving no more than kPixyBlocks blocks, with signatures from 1 to
    // kSigCount, since both values index arrays.
    const int slot = BoxCount++;
    // block.x and block.y are the centre of the block. With x = 160 and w = 40 the left side is
    // 320 - 40 + 32 = 312 and the right side 392, centred on 352 = 2 * 160 + 32.
    BoxLeft[slot] = 2 * block.x - block.w + 32;
    BoxRight[slot] = BoxLeft[slot] + 2 * block.w;
    BoxTop[slot] = 2 * block.y - block.h + 32;
    BoxBottom[slot] = BoxTop[slot] + 2 * block.h;
    BoxColour[slot] = SigColor[block.signature - 1];
    DrawBox(slot);
    text += PixyBlockText(block);
  }
  for (int slot = BoxCount; slot < kPixyBlocks; ++slot) BoxColour[slot] = 0;
  sBar->SetText(1, text);
  UpdatePicture();
}

// Toggles the camera report. PixyStartTag becomes 1 only once the port is open, so a failed search
// leaves the window stopped.
void TfrmPixyMoni::btnPixyStartClick() {
  if (frmMoni && frmMoni->MoniStartTag == 1) frmMoni->btnMoniStartClick();
  if (PixyStartTag == 1) {
    PixyStartTag = 0;
    SendLine(QStringLiteral("S4:0"));
    return;
  }
  if (!ComSet.Opened) {
    if (!AutoConnect()) {
      ShowNoBoardBox(QStringLiteral("Comport Search"));
      return;
    }
    OpenPort(true);
  }
  PixyStartTag = 1;
  PlayChime();
  // Removes the boxes of the previous run before new lines come in.
  DrawPixyGrid();
  // Blocks the UI thread, so the fresh grid is not painted until this pause is over.
  QThread::msleep(500);
  SendLine(QStringLiteral("S4:1"));
}

void TfrmPixyMoni::pnlSig1Click(int k) {
  if (k < 0 || k >= kSigCount) return;
  // The dialog works on a copy, so cancelling leaves SigColor as it was. A new colour applies to
  // boxes from the next line on.
  unsigned colour = SigColor[k];
  if (!AppColorDialog(colour)) return;
  SigColor[k] = colour;
  SetSigColor(k, colour);
}

void TfrmPixyMoni::lblSigColorDblClick() {
  if (AppMessageBox(Msg(kMsgResetSignatureColours), Msg(kMsgConfirmation), MB_YESNO | MB_ICONWARNING) != IDYES) return;
  for (int k = 0; k < kSigCount; ++k) {
    SigColor[k] = kDefaultSigColor[k];
    SetSigColor(k, SigColor[k]);
  }
}

void TfrmPixyMoni::SetSigColor(int k, unsigned colour) {
  if (k < 0 || k >= kSigCount) return;
  // Red is in the low byte and green in the next, so green decides nearly alone and blue is
  // ignored. Pure green, 0xFF00, gets black text; pure red, 0x00FF, gets white.
  const unsigned text = (colour & 0xFFFF) >= 0x8888 ? clBlack : clWhite;
  SetPanelColours(pnlSig[k], text, colour);
}

bool TfrmPixyMoni::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblSigColor && event->type() == QEvent::MouseButtonDblClick) {
    lblSigColorDblClick();
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int k = 0; k < kSigCount; ++k)
      if (watched == pnlSig[k]) {
        pnlSig1Click(k);
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPixyMoni::btnCloseClick() { close(); }

// The Close button, the title bar and Escape all lead here through QDialog, which makes this the
// one place for the closing work.
void TfrmPixyMoni::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrmPixyMoni::FormClose() {
  // Lets the next FormShow start again with an empty grid.
  MonitorActive = 0;
  if (PixyStartTag == 1) {
    PixyStartTag = 0;
    SendLine(QStringLiteral("S4:0"));
  }
}
