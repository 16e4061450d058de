/*
 * Shows the version box: product icon, application title and the version texts of application,
 * build and loader. The constructor makes the controls once and FormCreate sets their fixed state.
 * Each show event then runs FormShow, which picks the icon and refills the texts from the globals,
 * so a banner that changed since the last opening appears. The web button goes through
 * RunCommandAndWait, and OK ends the dialog with mrOk.
 */
#include "editor/V_Help.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "editor/BuiltinPictures.h"
#include "editor/V_Main.h"
#include "core/Banners.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/AppPaths.h"
#include "platform/Shell.h"
#include "core/Globals.h"

TfrmHelp* frmHelp = nullptr;

namespace {
constexpr QSize kIconSize(37, 37);
constexpr QSize kRMSize(85, 49);
const QString kCaption = QStringLiteral("Q-Weave Version");

QLabel* Picture(QWidget* parent, const QRect& place, const QPixmap& pixmap) {
  auto* label = new QLabel(parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(pixmap);
  return label;
}
}  // namespace

TfrmHelp::TfrmHelp(QWidget* owner) : QDialog(owner) {
  EnterPressesFocusedButton(this);
  setObjectName(QStringLiteral("frmHelp"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(488, 214);

  pnlBase = new QFrame(this);
  pnlBase->setGeometry(6, 6, 476, 202);
  pnlBase->setFrameShape(QFrame::Panel);
  pnlBase->setFrameShadow(QFrame::Sunken);

  imgHX9PIcon = Picture(pnlBase, QRect(QPoint(14, 12), kIconSize), BuiltinEditionIcon(EditionIcon::HX9P, kIconSize));
  imgNBIcon = Picture(pnlBase, QRect(QPoint(60, 12), kIconSize), BuiltinEditionIcon(EditionIcon::NB, kIconSize));
  imgPKniIcon = Picture(pnlBase, QRect(QPoint(106, 12), kIconSize), BuiltinEditionIcon(EditionIcon::PKni, kIconSize));
  // x is 476 - 12 - 85 = 379, so this wider picture ends 12 pixels from the panel's right edge.
  imgRMIcon = Picture(pnlBase, QRect(QPoint(476 - 12 - kRMSize.width(), 6), kRMSize),
                      BuiltinEditionIcon(EditionIcon::RM, kRMSize));

  lblTitle = new QLabel(pnlBase);
  lblTitle->setGeometry(58, 14, 100, 34);
  lblTitle->setAlignment(Qt::AlignCenter);
  QFont title(QStringLiteral("Microsoft Sans Serif"));
  title.setPixelSize(15);
  title.setBold(true);
  lblTitle->setFont(title);

  lblAppVer = new QLabel(pnlBase);
  lblBuildVer = new QLabel(pnlBase);
  lblLoaderVer = new QLabel(pnlBase);
  // The three lines stand at y 64, 88 and 112.
  int y = 64;
  for (QLabel* line : {lblAppVer, lblBuildVer, lblLoaderVer}) {
    line->setGeometry(24, y, 440, 20);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    y += 24;
  }

  btnVelmor = new QToolButton(pnlBase);
  btnVelmor->setGeometry(24, 150, 300, 36);
  btnVelmor->setText(QStringLiteral("Click here to Check for New Version "));
  btnVelmor->setIcon(QIcon(BuiltinWebGlyph(QSize(24, 24))));
  btnVelmor->setIconSize(QSize(24, 24));
  btnVelmor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnVelmor->setAutoRaise(true);
  btnVelmor->setFocusPolicy(Qt::NoFocus);
  connect(btnVelmor, &QToolButton::clicked, this, &TfrmHelp::btnVelmorClick);

  btnOk = new QPushButton(QStringLiteral("OK"), pnlBase);
  btnOk->setGeometry(356, 152, 96, 32);
  connect(btnOk, &QPushButton::clicked, this, &TfrmHelp::btnOkClick);

  // Comes last, because it hides, moves and resizes labels made above.
  FormCreate();
}

TfrmHelp::~TfrmHelp() {
  // The global may point to another instance by then, so it is cleared only if it still points
  // here.
  if (frmHelp == this) frmHelp = nullptr;
}

void TfrmHelp::FormCreate() {
  setWindowTitle(kCaption);
  for (QLabel* icon : {imgHX9PIcon, imgNBIcon, imgPKniIcon, imgRMIcon}) icon->hide();
  // Whichever edition icon is shown stands at the same place.
  imgNBIcon->move(imgHX9PIcon->x(), imgNBIcon->y());
  imgPKniIcon->move(imgHX9PIcon->x(), imgPKniIcon->y());
  lblTitle->resize(pnlBase->width() - lblTitle->x() - 40, lblTitle->height());
}

void TfrmHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmHelp::FormShow() {
  for (QLabel* icon : {imgHX9PIcon, imgNBIcon, imgPKniIcon, imgRMIcon}) icon->hide();
  // Gives the title its full width of 476 - 58 - 40 = 378 again, in case an earlier show narrowed
  // it for the RM picture.
  lblTitle->resize(pnlBase->width() - lblTitle->x() - 40, lblTitle->height());
  // A product number not listed, such as 2, leaves all the icons hidden.
  switch (ProductNo) {
    case 0: imgPKniIcon->show(); break;
    case 1:
      imgHX9PIcon->show();
      if (ProductImage.contains(QLatin1String("HX9P-RM"))) {
        imgRMIcon->show();
        // Ends the title 4 pixels before the RM picture: 379 - 4 - 58 = 317 pixels wide.
        lblTitle->resize(imgRMIcon->x() - 4 - lblTitle->x(), lblTitle->height());
      }
      break;
    case 3:
    case 4: imgNBIcon->show(); break;
    default: break;
  }
  lblTitle->setText(AppTitle);
  // The version is part of the main window's title; without that window only the prefix is shown.
  lblAppVer->setText(QStringLiteral("App Version : ") + (frmMain ? frmMain->windowTitle() : QString()));
  // An empty banner hides its line; the other lines keep their places.
  lblBuildVer->setVisible(!FirmwareBanner.isEmpty());
  lblBuildVer->setText(QStringLiteral("Build Version : ") + FirmwareBanner);
  lblLoaderVer->setVisible(!LoaderBanner.isEmpty());
  lblLoaderVer->setText(QStringLiteral("Loader Version : ") + LoaderBanner);
  // Puts the middle of the box over the middle of the main window; without a main window the
  // position is left alone.
  if (frmMain) MoveOnScreen(this, frmMain->frameGeometry().center() - rect().center());
}

void TfrmHelp::btnOkClick() { done(mrOk); }

void TfrmHelp::btnVelmorClick() {
  // Without an address nothing is started; the box names the key and the settings file that take
  // it.
  if (DownloadPageAddress.isEmpty()) {
    const QString hint =
        LangNo == 0 ? QStringLiteral("ダウンロードページが設定されていません。\r\n設定ファイルのセクション [PRJ] のキー "
                                     "DownPage に、その完全なアドレス (\"https://...\") を書いて下さい:\r\n")
                    : QStringLiteral("No download page is set.\r\nIts full address (\"https://...\") goes under the "
                                     "key DownPage in the section [PRJ] of the settings file:\r\n");
    AppMessageBox(hint + ProgramIniPath(), kCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  RunCommandAndWait({DownloadPageAddress});
}

void TfrmHelp::RunCommandAndWait(const QStringList& commandLine) {
  QApplication::processEvents();
  // Off during the wait, so that a second click cannot start the command again.
  btnVelmor->setEnabled(false);
  // first() needs a non-empty list, so an empty command gets a default result instead.
  const ShellResult result =
      commandLine.isEmpty() ? ShellResult{} : ShellExecuteAndWait(commandLine.first(), commandLine.mid(1));
  btnVelmor->setEnabled(true);
  if (result.status == ShellStatus::NotFound || result.status == ShellStatus::StartFailed)
    AppMessageBox(QStringLiteral("Can't Process Start!"), QStringLiteral("Warnning"), MB_OK | MB_ICONWARNING);
}
