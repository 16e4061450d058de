#pragma once
// Reads a terminal's settings as the kernel holds them (for the serial tests).

// Output speed in bits per second (also a speed without a B-constant), or -1.
int TtyOutputSpeed(int fd);
// The terminal is in exclusive mode (TIOCEXCL).
bool TtyExclusive(int fd);
