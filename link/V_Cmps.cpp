// The compass monitor.
#include "link/V_Cmps.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "link/MonitorForms.h"
#include "core/MonitorLines.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"
#include "core/SetupData.h"

TfrmCmps* frmCmps = nullptr;

namespace {

constexpr int kDial = 360;
constexpr int kBarCell = 24;
constexpr int kBarStep = 26;
constexpr int kStatusHeight = 22;

// The point at radius r and angle a (degrees, 0 up, clockwise) from the
// centre; each offset truncated toward zero, so that 90 degrees lies exactly
// on the centre's line.
QPoint OnDial(int cx, int cy, int r, int a) {
  // The constant falls just short of pi, so with truncation r = 148 at 90 degrees gives (cx + 147,
  // cy).
  const double rad = a / 180.0 * 3.14159;
  return {cx + static_cast<int>(r * std::sin(rad)), cy - static_cast<int>(r * std::cos(rad))};
}

QLabel* BarPanel(QWidget* parent, const QRect& place, const QString& name) {
  QLabel* panel = ValuePanel(parent, place);
  panel->setObjectName(name);
  SetPanelBackground(panel, clWhite);
  return panel;
}

}  // namespace

// Reads the flags afresh on each call, so CompassData follows a changed set-up from the next line
// on.
CompassKind CurrentCompassKind() {
  if (SetupFlags.useHmc) return CompassKind::Hmc6352;
  if (SetupFlags.useDir) return CompassKind::SixD;
  if (SetupFlags.useBno) return CompassKind::NineD;
  return CompassKind::None;
}

TfrmCmps::TfrmCmps(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmCmps"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Compass Monitor"));

  pnlBase = new QWidget(this);
  pnlBase->setGeometry(4, 4, 440, 428);
  imgScale = new QLabel(pnlBase);
  imgScale->setGeometry(4, 4, kDial, kDial);
  Scale = QImage(kDial, kDial, QImage::Format_RGB32);
  Scale.fill(Qt::white);

  lblPitch = new QLabel(QStringLiteral("Pitch"), pnlBase);
  lblPitch->setGeometry(376, 8, 56, 18);
  lblPitch->setAlignment(Qt::AlignCenter);
  pnlPitch = new QWidget(pnlBase);
  // The ninth bar ends at 4 + 8 * 26 + 24 = 236 of 240, leaving the same 4 pixels below as above.
  pnlPitch->setGeometry(384, 30, 40, 9 * kBarStep + 6);
  for (int k = 0; k < 9; ++k)
    pnlPitchN[k] = BarPanel(pnlPitch, QRect(4, 4 + k * kBarStep, 32, kBarCell), QStringLiteral("pnlPitch%1").arg(k + 1));

  lblRoll = new QLabel(QStringLiteral("Roll"), pnlBase);
  lblRoll->setGeometry(4, 370, 60, 18);
  pnlRoll = new QWidget(pnlBase);
  pnlRoll->setGeometry(4, 388, kDial, 36);
  // Nine cells 36 wide at a pitch of 38 span 340 of the 360 pixels, which leaves 10 on each side.
  const int rollLeft = (kDial - (8 * 38 + 36)) / 2;
  // Roll bars are numbered from the right: k = 0 lands at x = 314 and k = 8 at x = 10.
  for (int k = 0; k < 9; ++k)
    pnlRollN[k] = BarPanel(pnlRoll, QRect(rollLeft + (8 - k) * 38, 6, 36, kBarCell), QStringLiteral("pnlRoll%1").arg(k + 1));

  btnClose = FormButton(pnlBase, QString(), QRect(372, 388, 64, 32));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &TfrmCmps::btnCloseClick);

  sBar = new TStatusPanels({120, 200}, this);
  // The size must be fixed before the status bar is placed, since its position comes from the
  // dialog's own height and width.
  setFixedSize(pnlBase->width() + 8, pnlBase->height() + kStatusHeight + 8);
  sBar->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  imgScale->setPixmap(QPixmap::fromImage(Scale));

  frmCmps = this;
  LinkWindows.Cmps = this;
}

TfrmCmps::~TfrmCmps() {
  // A later window may have taken over the entry, so it is cleared only while it still points
  // here.
  if (LinkWindows.Cmps == this) LinkWindows.Cmps = nullptr;
  if (frmCmps == this) frmCmps = nullptr;
}

void TfrmCmps::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Prepares the window once per opening. Show events that arrive while the monitor is already live
// return at once, so the needle and bars keep their state; done() resets the flag for the next
// opening.
void TfrmCmps::FormShow() {
  if (MonitorActive != 0) return;
  MonitorActive = 1;
  // Indexed by CompassKind, so the order must match the enum; the empty last entry serves None.
  static const char* const kNames[] = {"VXK5820(HMC6352)", "VXK6140(6D-Compass)", "VXK7360(9D-Compass)", ""};
  setWindowTitle(QStringLiteral("Compass Monitor : ") + QLatin1String(kNames[static_cast<int>(CurrentCompassKind())]));
  DrawDial();
}

void TfrmCmps::DrawDial() {
  Scale.fill(Qt::white);
  QPainter p(&Scale);
  p.setFont(pnlBase->font());
  const QFontMetrics metrics(p.font());
  const int cx = Scale.width() / 2, cy = Scale.height() / 2;
  CentreX = TipX = cx;
  CentreY = cy;
  // No needle exists yet. The first DrawNeedle erases this upward line, which is harmless because
  // it lies on the disc of the same colour.
  TipY = cy - 150;

  p.setPen(QPen(Qt::black, 1));
  for (int a = 0; a < 360; ++a) {
    if (a % 10 == 0) {
      // Scale lines start at the centre; the disc of radius 150 drawn afterwards covers them,
      // leaving marks of about 8 pixels every 10 degrees and 3 pixels at the fives between.
      p.drawLine(QPoint(cx, cy), OnDial(cx, cy, 158, a));
      const QString label = QString::number(a);
      const QPoint at = OnDial(cx, cy, 170, a);
      p.drawText(at.x() - metrics.horizontalAdvance(label) / 2, at.y() - 4 + metrics.ascent(), label);
    } else if (a % 5 == 0) {
      p.drawLine(QPoint(cx, cy), OnDial(cx, cy, 153, a));
    }
  }
  p.setBrush(ColorFromValue(clSkyBlue));
  p.drawEllipse(QPoint(cx, cy), 150, 150);
  // Painting has to end before the image is converted for the label.
  p.end();
  imgScale->setPixmap(QPixmap::fromImage(Scale));

  const CompassKind kind = CurrentCompassKind();
  const bool tilt = kind == CompassKind::SixD || kind == CompassKind::NineD;
  for (QWidget* w : {pnlPitch, static_cast<QWidget*>(lblPitch), pnlRoll, static_cast<QWidget*>(lblRoll)})
    w->setVisible(tilt);
  for (int k = 0; k < 9; ++k) {
    SetPanelBackground(pnlPitchN[k], clWhite);
    SetPanelBackground(pnlRollN[k], clWhite);
  }
  btnClose->setText(Msg(kMsgClose));
}

// Moves the needle without redrawing the dial: the old line is painted over in the disc's colour,
// then the new one is drawn and its tip remembered for the next call.
void TfrmCmps::DrawNeedle(int direction) {
  QPainter p(&Scale);
  p.setPen(QPen(ColorFromValue(clSkyBlue), 2));
  p.drawLine(CentreX, CentreY, TipX, TipY);
  // Radius 148 keeps the needle inside the disc, so erasing it does not damage the rim or the
  // scale.
  const QPoint tip = OnDial(CentreX, CentreY, 148, direction);
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(QPoint(CentreX, CentreY), tip);
  p.end();
  TipX = tip.x();
  TipY = tip.y();
  imgScale->setPixmap(QPixmap::fromImage(Scale));
}

void TfrmCmps::CompassData(const QString& line) {
  const CompassKind kind = CurrentCompassKind();
  const TCompassReading r = ParseCompassLine(line, kind == CompassKind::NineD ? 360 : 90);
  sBar->SetText(1, line);
  // A direction outside 0 to 359 leaves the needle where it was, though the status bar still shows
  // the line.
  if (r.direction >= 0 && r.direction < 360) DrawNeedle(r.direction);
  if (kind != CompassKind::SixD && kind != CompassKind::NineD) return;
  // A pitch of 80 gives index 4 for SixD but 2 for NineD; roll is divided by 20 for both.
  ShowBars(pnlPitchN, r.pitch / (kind == CompassKind::SixD ? 20 : 40));
  ShowBars(pnlRollN, r.roll / 20);
}

void TfrmCmps::ShowBars(QLabel* const panels[9], int index) {
  // The bar lit last is not remembered, so all nine are whitened first.
  for (int k = 0; k < 9; ++k) SetPanelBackground(panels[k], clWhite);
  const TBarLight light = BarLight(index);
  // The panel number counts from 1 and must stay within 1 to 9; panel 1 is the top pitch bar or
  // the rightmost roll bar.
  SetPanelBackground(panels[light.panel - 1], light.level ? clBlue : clLime);
}

void TfrmCmps::btnCloseClick() { close(); }

// The Close button and the title bar's close both end here through QDialog, so the monitor stops
// counting as live however it is closed.
void TfrmCmps::done(int result) {
  MonitorActive = 0;
  QDialog::done(result);
}
