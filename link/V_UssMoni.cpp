// The ultrasonic monitor.
#include "link/V_UssMoni.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "link/MonitorForms.h"
#include "core/MonitorSettings.h"
#include "link/V_Com.h"
#include "platform/Forms.h"
#include "platform/StatusBar.h"
#include "core/Globals.h"

// Points to the window from its construction to its destruction, otherwise null.
TfrmUssMoni* frmUssMoni = nullptr;

namespace {

constexpr int kGroupW = 150;
constexpr int kGroupH = 152;
constexpr int kStatusHeight = 22;

}  // namespace

TfrmUssMoni::TfrmUssMoni(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmUssMoni"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("4ch USS Monitor"));

  pnlBase = new QGroupBox(this);
  pnlBase->setTitle(QString());
  // Four groups and five gaps of 6 give a width of 630.
  pnlBase->setGeometry(4, 4, 4 * kGroupW + 5 * 6, kGroupH + 52);
  QFont big = font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  for (int n = 0; n < kUssChannels; ++n) {
    auto* group = new QGroupBox(QStringLiteral("USS %1").arg(n + 1), pnlBase);
    group->setGeometry(6 + n * (kGroupW + 6), 6, kGroupW, kGroupH);
    pnlUss[n] = group;
    edtUss[n] = new QLineEdit(group);
    edtUss[n]->setObjectName(QStringLiteral("edtUss%1").arg(n + 1));
    edtUss[n]->setGeometry(8, 22, kGroupW - 16, 24);
    pnlUsscm[n] = ValuePanel(group, QRect(8, 52, kGroupW - 16, 40), Qt::AlignRight | Qt::AlignVCenter);
    pnlUsscm[n]->setObjectName(QStringLiteral("pnlUss%1cm").arg(n + 1));
    pnlUsscm[n]->setFont(big);
    SetPanelColours(pnlUsscm[n], clYellow, clBlack);
    pnlUssmm[n] = ValuePanel(group, QRect(8, 96, kGroupW - 16, 24), Qt::AlignRight | Qt::AlignVCenter);
    pnlUssmm[n]->setObjectName(QStringLiteral("pnlUss%1mm").arg(n + 1));
    prgBarUss[n] = ValueBar(group, QRect(8, 126, kGroupW - 16, 16));
    prgBarUss[n]->setObjectName(QStringLiteral("prgBarUss%1").arg(n + 1));
  }
  btnClose = FormButton(pnlBase, QString(), QRect(pnlBase->width() - 6 - 100, kGroupH + 14, 100, 30));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &TfrmUssMoni::btnCloseClick);

  sBar = new TStatusPanels({120, 300}, this);
  setFixedSize(pnlBase->width() + 8, pnlBase->height() + kStatusHeight + 8);
  // Reads the window's size, so it has to follow setFixedSize.
  sBar->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);

  frmUssMoni = this;
  LinkWindows.UssMoni = this;
}

TfrmUssMoni::~TfrmUssMoni() {
  // A newer window may have registered itself meanwhile; its pointers are left alone.
  if (LinkWindows.UssMoni == this) LinkWindows.UssMoni = nullptr;
  if (frmUssMoni == this) frmUssMoni = nullptr;
}

void TfrmUssMoni::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmUssMoni::FormShow() {
  // Shared with the camera monitor. done() looks at it to tell whether there is anything to close.
  MonitorActive = 1;
  // The names live in UssName between showings: loaded here and written back by FormClose.
  for (int n = 0; n < kUssChannels; ++n) edtUss[n]->setText(UssName[n]);
  btnClose->setText(Msg(kMsgClose));
  // Keeps the focus off the name boxes, so stray typing does not change a name.
  btnClose->setFocus();
}

// Reached through MonitorLine. Shows one distance per channel and puts the raw line in the status
// bar.
void TfrmUssMoni::ParseUssLine(const QString& line) {
  const std::array<int, kUssChannels> mm = ParseUssDistances(line);
  for (int n = 0; n < kUssChannels; ++n) {
    const int v = mm[n];
    // A distance below 1 counts as no reading and blanks the channel, so an old value does not
    // stay on show.
    if (v >= 1) {
      // Whole centimetres, cut off and not rounded: 1239 shows as "123cm" above "1239", and 87 as
      // "  8cm" above "0087".
      pnlUsscm[n]->setText(QString::asprintf("%3dcm", v / 10));
      pnlUssmm[n]->setText(QString::asprintf("%04d", v));
      // One bar step per 30 mm, so 3000 mm gives 100.
      SetBarPosition(prgBarUss[n], v / 30);
    } else {
      pnlUsscm[n]->clear();
      pnlUssmm[n]->clear();
      prgBarUss[n]->setValue(0);
    }
  }
  sBar->SetText(1, line);
}

void TfrmUssMoni::btnCloseClick() { close(); }

void TfrmUssMoni::done(int result) {
  // Without this check, ending a dialog that is not active would send the command and overwrite
  // the names.
  if (MonitorActive == 1) FormClose();
  QDialog::done(result);
}

void TfrmUssMoni::FormClose() {
  // The window can be open without a connection, and then nothing is sent.
  if (ComSet.Opened) SendLine(QStringLiteral("S3:0"));
  // Whatever stands in the boxes is taken over, empty names included; there is no way to cancel an
  // edit.
  for (int n = 0; n < kUssChannels; ++n) UssName[n] = edtUss[n]->text();
  MonitorActive = 0;
}
