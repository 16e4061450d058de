#pragma once
// Pictures built into the program, drawn in code: the product picture of the
// start-up window, the edition icons of the version box and the glyph of its
// web-page button. The installation's picture files replace the product
// picture where they exist.
#include <QPixmap>
#include <QSize>

QPixmap BuiltinProductPicture(QSize size);

enum class EditionIcon { HX9P, NB, PKni, RM };
// The edition's icon (HX9P, NB, PKni: square; RM: the robot picture).
QPixmap BuiltinEditionIcon(EditionIcon icon, QSize size);

// A globe with a downward arrow: "check for a new version on the web".
QPixmap BuiltinWebGlyph(QSize size);
