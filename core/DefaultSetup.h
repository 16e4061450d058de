#pragma once
// The default I/O set-up of each product edition.
#include <QString>

#include "core/BoardSetup.h"

// Default name and mode of connector CN(index + 1) for an edition; editions
// above 4 take the defaults of 3 and 4.
QString EditionConnName(int edition, int index);
int EditionConnMode(int edition, int index);

// The two resets of a board set-up; `Mcu2620` is a setting and stays.
//
// The simple set-up: no sub-I/O, every option flag off except the LCD, which
// the module editions (3 and above) always have. Connectors and the set-up
// record stay: the palette falls back to it when the set-up button is
// switched off, and the user's connectors are part of the program.
void ResetBoardOptions(TBoardSetup& setup, int edition);
// The edition's default set-up: the simple set-up, the edition's connector
// modes and names (with `anyOut` and `anyServo` following the modes) and a
// plain set-up record (cno 7, no comment, values encoded from the rest).
void ResetBoardSetup(TBoardSetup& setup, int edition);

// Puts the default set-up of the current edition (`ProductNo`) in place.
// With reset the working set is reset (ResetBoardSetup); without reset it
// stays. Either way the ultrasonic names and `userIntr` are reset and the
// set-up values of `SetupRec` are encoded again.
// The main window's DefaultSetup(reset) calls this and then refreshes the
// palette's option buttons (ShowPaletteOptions).
void ApplyDefaultSetup(bool reset);
