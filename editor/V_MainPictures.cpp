// The main window's hidden picture commands, the work-space colour and the
// version box. The picture items are hidden at every start and reached by
// double-clicks on the product picture and the product label.
#include <QAction>
#include <QLabel>

#include "editor/PageWidgets.h"
#include "editor/V_Help.h"
#include "editor/V_Main.h"
#include "editor/V_Prog.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "core/Globals.h"

namespace {

const QString kPictureFilter =
    QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png *.JPG *.JPEG *.BMP *.PNG);;All Files (*)");

// The picture open dialog on the program folder with `current` as file name;
// empty when cancelled.
QString ChoosePicture(const QString& current) {
  FileDialogCall call;
  call.title = QStringLiteral("Open Picture");
  call.folder = ProgramDir();
  call.fileName = current;
  call.filter = kPictureFilter;
  return AppFileDialog(call);
}

// A chosen file that is no readable picture changes nothing and is told.
QPixmap LoadChosenPicture(const QString& path) {
  const QPixmap picture = LoadPicture(path);
  if (picture.isNull())
    AppMessageBox(QStringLiteral("Can't load the picture:\r\n") + path, QStringLiteral("File Error"),
                  MB_OK | MB_ICONWARNING);
  return picture;
}

QColor LabelColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

void SetLabelColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

void TfrmMain::imgProductDblClick() {
  const QColor face = palette().color(QPalette::Button);
  if (LabelColour(lblProduct) != face) {
    SetLabelColour(lblProduct, face);
    mmWallpaper->setVisible(false);
    mmWsColor->setVisible(false);
  } else {
    SetLabelColour(lblProduct, Qt::red);
  }
}

void TfrmMain::lblProductDblClick() {
  const bool shown = mmWallpaper->isVisible();
  SetLabelColour(lblProduct, shown ? QColor(Qt::red) : QColor(Qt::blue));
  for (QAction* item : {mmProductImage, mmWallpaper, mmLogoImage, mmWsColor}) item->setVisible(!shown);
}

void TfrmMain::mmProductImageClick() {
  const QString chosen = ChoosePicture(ProductImage);
  if (chosen.isEmpty()) return;
  const QPixmap picture = LoadChosenPicture(chosen);
  if (picture.isNull()) return;
  ProductImage = chosen;
  imgProduct->setPixmap(picture);
}

void TfrmMain::mmWallpaperClick() {
  const QString chosen = ChoosePicture(WallpaperImage);
  if (chosen.isEmpty()) return;
  const QPixmap picture = LoadChosenPicture(chosen);
  if (picture.isNull()) return;
  WallpaperImage = chosen;
  imgWallpaper = picture;
  ApplyWallpaper();
}

void TfrmMain::mmLogoImageClick() {
  const QString chosen = ChoosePicture(LogoImage);
  if (chosen.isEmpty()) return;
  const QPixmap picture = LoadChosenPicture(chosen);
  if (picture.isNull()) return;
  LogoImage = chosen;
  imgLogo->setPixmap(picture);
  // The logo keeps its proportions across the palette's width, under the
  // product picture.
  const int width = pnlButton->width();
  const int height = width * picture.height() / std::max(1, picture.width());
  imgLogo->setGeometry(pnlButton->x(), imgProduct->geometry().bottom() + 1 + 4, width, height);
  imgLogo->show();
}

void TfrmMain::mmWsColorClick() {
  unsigned int colour = WsColor;
  if (!AppColorDialog(colour)) return;
  WsColor = colour;
  if (TfrmProg* main = Page(0)) {
    QPalette p = main->pnlLayout->palette();
    p.setColor(QPalette::Window, ColorFromValue(WsColor));
    main->pnlLayout->setPalette(p);
    main->pnlLayout->update();
  }
}

void TfrmMain::mmVersionClick() {
  if (!frmHelp) frmHelp = new TfrmHelp(this);
  ShowModal(frmHelp);
}
