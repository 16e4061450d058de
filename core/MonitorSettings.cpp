/*
 * Defines the monitors' channel names and signature colours, each as a changeable array that
 * starts out equal to its constant defaults.
 */
#include "core/MonitorSettings.h"

const QString kDefaultUssName[kUssCount] = {QStringLiteral("USS-1"), QStringLiteral("USS-2"),
                                            QStringLiteral("USS-3"), QStringLiteral("USS-4")};
const unsigned int kDefaultSigColor[kSigCount] = {0x0000FF, 0x00FFFF, 0xFF0000, 0xFFFFFF,
                                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// Must stay below kDefaultUssName: these copies need the default strings to be constructed first.
QString UssName[kUssCount] = {kDefaultUssName[0], kDefaultUssName[1], kDefaultUssName[2], kDefaultUssName[3]};
unsigned int SigColor[kSigCount] = {0x0000FF, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
