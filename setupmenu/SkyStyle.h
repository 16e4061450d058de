#pragma once
// The "Sky" look of the install menu: a light sky-blue theme on the Fusion
// style, used by the menu's controls and its message boxes.
#include <QColor>
#include <QPalette>

namespace setupmenu {

QPalette SkyPalette();
// The deep blue that the window itself is drawn in, around its base panel.
QColor SkyFrameColor();
// Selects the style for the whole application; false when it is not available.
bool ApplySkyStyle();

}  // namespace setupmenu
