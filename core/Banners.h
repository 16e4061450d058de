#pragma once
// The last banners the board sent in this run: the product (firmware) banner
// and the boot-loader banner. The line dispatcher writes them; the version box
// shows them. Both stay empty until a board has answered.
#include <QString>

extern QString FirmwareBanner;
extern QString LoaderBanner;
