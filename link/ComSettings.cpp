/*
 * Defines the one port settings object the link code shares.
 */
#include "link/ComSettings.h"

RS232C ComSet;
