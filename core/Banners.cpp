/*
 * Defines the two banner strings shared by the whole program.
 */
#include "core/Banners.h"

QString FirmwareBanner;
QString LoaderBanner;
