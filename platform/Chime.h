#pragma once
// The short sound that tells the user the board is ready: "chimes.wav" from the
// program folder, played in the background. A failure to play is silent.
#include <functional>

void PlayChime();

// Tests count the chimes instead of hearing them (nullptr restores the sound).
using ChimeHandler = std::function<void()>;
void SetChimeHandler(ChimeHandler handler);
