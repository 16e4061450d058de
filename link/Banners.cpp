/*
 * Holds the storage for two shared banner strings, empty at start-up.
 */
#include "link/Banners.h"

QString FirmwareBanner;
QString LoaderBanner;
