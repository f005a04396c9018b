#pragma once

// The device's accessibility settings, as the user set them.

// The global preferences key of the reduce-motion setting (a boolean; off when missing).
inline constexpr const char* kPWAccessibilityReduceMotionKey = "ReduceMotion";

// Whether the user asked for less motion: animations that slide, zoom or bounce give way to fades.
bool PWAccessibilityIsReduceMotionEnabled();
