#pragma once

// The device's accessibility settings, as the user set them.

// The global preferences key of the reduce-motion setting (a boolean; off when missing).
inline constexpr const char* kPWAccessibilityReduceMotionKey = "ReduceMotion";

// Whether the user asked for less motion: animations that slide, zoom or bounce give way to fades.
bool PWAccessibilityIsReduceMotionEnabled();

// Reduce transparency: views that would show blurs show flat colours instead. Whoever changes the
// setting posts the notification.
inline constexpr const char* kPWAccessibilityReduceTransparencyKey = "ReduceTransparency";
inline constexpr const char* PWAccessibilityReduceTransparencyStatusDidChangeNotification =
    "PWAccessibilityReduceTransparencyStatusDidChangeNotification";

bool PWAccessibilityIsReduceTransparencyEnabled();

// Increase contrast: blurred backgrounds give way to plain grey ones. Whoever changes the setting
// posts the notification.
inline constexpr const char* kPWAccessibilityEnhanceBackgroundContrastKey = "EnhanceBackgroundContrast";
inline constexpr const char* PWAccessibilityEnhanceBackgroundContrastChangedNotification =
    "PWAccessibilityEnhanceBackgroundContrastChangedNotification";

bool PWAccessibilityIsEnhanceBackgroundContrastEnabled();

// Whether the hardware can drive motion effects (live wallpaper effects follow the device's tilt);
// a device answers no by the global preferences key set to no.
inline constexpr const char* kPWMotionEffectsSupportedKey = "MotionEffectsSupported";

bool PWMotionEffectsAreSupported();
