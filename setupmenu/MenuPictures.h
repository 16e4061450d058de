#pragma once
// Pictures of the install menu, drawn in code: the placeholder built into the
// application picture, and the sample logo and application picture that the
// installation ships (written to files by tools/MakeMenuPictures.cpp).
#include <QImage>

namespace setupmenu {

QImage DrawPlaceholderPicture();  // 134 x 100
QImage DrawSampleLogo();          // 121 x 43, transparent corners
QImage DrawSampleAppPicture();    // 268 x 200, shown scaled to 134 x 100

}  // namespace setupmenu
