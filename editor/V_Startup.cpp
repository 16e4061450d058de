/*
 * Builds a frameless window that asks for the screen language and hands the answer on in the
 * global LangNo, 0 for Japanese and 1 for English. The constructor creates the widgets and ends in
 * FormCreate, which fits the window to its panel. Every show passes through FormShow, which
 * refreshes the product line and picture and centres the window. OK and the close event both test
 * LangNo, so a value set before the window opens counts as an answer too.
 */
#include "editor/V_Startup.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "editor/BuiltinPictures.h"
#include "editor/V_Main.h"
#include "platform/Forms.h"
#include "core/Globals.h"

TfrmStartup* frmStartup = nullptr;

namespace {
const QColor kBlue(0, 0, 0xFF);
constexpr QSize kPictureSize(153, 113);
}  // namespace

TfrmStartup::TfrmStartup(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmStartup"));
  setAutoFillBackground(true);
  QPalette blue = palette();
  blue.setColor(QPalette::Window, kBlue);
  setPalette(blue);

  pnlBase = new QFrame(this);
  pnlBase->setFrameShape(QFrame::Panel);
  pnlBase->setFrameShadow(QFrame::Raised);
  pnlBase->setLineWidth(4);
  pnlBase->setAutoFillBackground(true);
  QPalette sky = pnlBase->palette();
  sky.setColor(QPalette::Window, ColorFromValue(clSkyBlue));
  pnlBase->setPalette(sky);
  pnlBase->resize(336, 186);

  imgProduct = new QLabel(pnlBase);
  imgProduct->setGeometry(QRect(QPoint(14, 14), kPictureSize));
  imgProduct->setAlignment(Qt::AlignCenter);
  imgProduct->setPixmap(BuiltinProductPicture(kPictureSize));

  grpLanguage = new QGroupBox(QStringLiteral(" Select Language "), pnlBase);
  grpLanguage->setGeometry(182, 10, 140, 92);
  rbJpn = new QRadioButton(QStringLiteral("Japanese"), grpLanguage);
  rbJpn->setGeometry(16, 28, 116, 22);
  rbEng = new QRadioButton(QStringLiteral("English"), grpLanguage);
  rbEng->setGeometry(16, 58, 116, 22);

  btnOk = new QPushButton(QStringLiteral("OK"), pnlBase);
  btnOk->setGeometry(202, 112, 100, 30);
  btnOk->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &TfrmStartup::btnOkClick);

  lblProduct = new QLabel(pnlBase);
  lblProduct->setGeometry(8, 150, 320, 26);
  lblProduct->setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(15);
  font.setBold(true);
  lblProduct->setFont(font);

  FormCreate();
}

TfrmStartup::~TfrmStartup() {
  // Another instance may be the one in the global, so it is cleared only when it points here.
  if (frmStartup == this) frmStartup = nullptr;
}

// The panel needs its final size first: 336 x 186 makes a fixed window of 340 x 190.
void TfrmStartup::FormCreate() {
  // A two-pixel blue frame around the panel.
  pnlBase->move(2, 2);
  setFixedSize(pnlBase->width() + 4, pnlBase->height() + 4);
}

void TfrmStartup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmStartup::FormShow() {
  const QString product = frmMain ? frmMain->lblProduct->text() : QString();
  lblProduct->setText(QStringLiteral("Q-Weave for ") + product);
  QPalette text = lblProduct->palette();
  text.setColor(QPalette::WindowText, (ProductNo == 1 || ProductNo == 2) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
  lblProduct->setPalette(text);
  // A missing or unreadable file leaves the picture already shown. Scaling keeps the proportions:
  // 306 x 200 becomes 153 x 100.
  if (QFileInfo(ProductImage).isFile()) {
    const QPixmap picture = LoadPicture(ProductImage);
    if (!picture.isNull())
      imgProduct->setPixmap(picture.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  // Half the window's size is taken off the screen's centre to get the top left corner, so the
  // size must be fixed before this.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    MoveOnScreen(this, screen->availableGeometry().center() - rect().center());
}

// Neither button starts checked; without a choice LangNo keeps its value, and the window stays
// open unless that is already 0 or 1.
void TfrmStartup::btnOkClick() {
  if (rbJpn->isChecked()) LangNo = 0;
  if (rbEng->isChecked()) LangNo = 1;
  if (LangNo == 0 || LangNo == 1) done(mrOk);
}

void TfrmStartup::closeEvent(QCloseEvent* event) {
  // Even with a language set, the base class closes by way of reject(), which is overridden here
  // to do nothing.
  if (LangNo == 0 || LangNo == 1)
    QDialog::closeEvent(event);
  else
    event->ignore();
}
