#pragma once

// The display server's screen state as the shell calls it: blanking and the display tether. Every
// call is recorded by the simulated server (KLSServerSimulation).

void KLSDisplayServicesSetScreenBlanked(bool blanked);
// Announces that the screen is about to be unblanked; the shell passes 0.
void KLSDisplayServicesWillUnblank(int options);
bool KLSDisplayServicesDisplayIsTethered();
bool KLSDisplayServicesTetherPrefsNeedImmediateUpdate();
// The interface orientation mirrored displays take, and a tethered display when it needs it.
void KLSDisplayServicesSetMirroredDisplayOrientation(int orientation);
void KLSDisplayServicesSetTetheredDisplayOrientation(int orientation);
// Secure mode keeps the display's content from being captured while the device is locked.
void KLSDisplaySetSecureMode(bool secure);
