#pragma once

#include <memory>

class KLSDisplayBrightnessTransaction;

// The display server's brightness, 0 to 1, as the shell's brightness keys and backlight step it.
// Every call is recorded by the simulated server (KLSServerSimulation).

float KLSDisplayBrightnessGetCurrent();
// Options 1 makes the level the user's brightness.
void KLSDisplayBrightnessSet(float level, int options);
std::shared_ptr<KLSDisplayBrightnessTransaction> KLSDisplayBrightnessTransactionCreate();
// Back to the user's brightness, undoing temporary levels.
void KLSDisplayBrightnessRestoreSystemBrightness();
