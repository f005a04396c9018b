#pragma once

// The factor every animation's length is stretched by to watch it slowly; this device's shell
// never slows its animations, so 1.
inline double PWAnimationDragCoefficient() { return 1.0; }
