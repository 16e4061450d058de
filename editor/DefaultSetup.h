#pragma once
// The default I/O set-up of each product edition.
#include <QString>

// Default name and mode of connector CN(index + 1) for an edition; editions
// above 4 take the defaults of 3 and 4.
QString EditionConnName(int edition, int index);
int EditionConnMode(int edition, int index);

// Puts the default set-up of the current edition (`ProductNo`) in place.
// With reset the connector modes, names and option flags go back to the
// edition's defaults and `SetupRec` becomes a plain set-up (cno 7, no comment);
// without reset they stay. Either way the ultrasonic names and `userIntr` are
// reset and the set-up values of `SetupRec` are encoded again.
// The main window's DefaultSetup(reset) calls this and then refreshes the
// palette's option buttons (ShowPaletteOptions).
void ApplyDefaultSetup(bool reset);
