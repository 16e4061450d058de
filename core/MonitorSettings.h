#pragma once
// Settings of the ultrasonic and camera monitors, kept in the settings file.
#include <QString>

constexpr int kUssCount = 4;
constexpr int kSigCount = 7;

// Names of the four ultrasonic channels (USS-NAME USS1..USS4).
extern QString UssName[kUssCount];
// Display colours of the camera's seven colour signatures, 0x00BBGGRR
// (PIXY CL_SIG1..CL_SIG7).
extern unsigned int SigColor[kSigCount];

// The defaults: "USS-1".."USS-4"; red, yellow, blue, then white.
extern const QString kDefaultUssName[kUssCount];
extern const unsigned int kDefaultSigColor[kSigCount];
