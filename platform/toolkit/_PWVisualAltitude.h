#pragma once

// How far, in pixels, content that floats just above its superview slides under a tilt.
inline constexpr double _PWVisualAltitudeFloatAboveSuperview = 15.0;
