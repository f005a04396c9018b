#pragma once

#include <string>

// The device's accessibility settings, as the user set them.

// The global preferences key of the reduce-motion setting (a boolean; off when missing).
inline constexpr const char* kPWAccessibilityReduceMotionKey = "ReduceMotion";

// Whether the user asked for less motion: animations that slide, zoom or bounce give way to fades.
// Whoever changes the setting posts the notification.
inline constexpr const char* PWAccessibilityReduceMotionStatusDidChangeNotification =
    "PWAccessibilityReduceMotionStatusDidChangeNotification";
bool PWAccessibilityIsReduceMotionEnabled();

// Increase contrast: text over backgrounds darkens where it would be light over light. Whoever
// changes the setting posts the notification.
inline constexpr const char* kPWAccessibilityEnhanceBackgroundContrastKey = "EnhanceBackgroundContrast";
inline constexpr const char* PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification =
    "PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification";

bool PWAccessibilityIsEnhanceBackgroundContrastEnabled();

// Reduce transparency: views that would show blurs show flat colours instead. Whoever changes the
// setting posts the notification.
inline constexpr const char* kPWAccessibilityReduceTransparencyKey = "ReduceTransparency";
inline constexpr const char* PWAccessibilityReduceTransparencyStatusDidChangeNotification =
    "PWAccessibilityReduceTransparencyStatusDidChangeNotification";

bool PWAccessibilityIsReduceTransparencyEnabled();

// Inverted colours: the display shows every colour inverted, so what must look black is drawn
// white. Whoever changes the setting posts the notification.
inline constexpr const char* kPWAccessibilityInvertColorsKey = "InvertColors";
inline constexpr const char* PWAccessibilityInvertColorsStatusDidChangeNotification =
    "PWAccessibilityInvertColorsStatusDidChangeNotification";

bool PWAccessibilityIsInvertColorsEnabled();

// Whether the screen reader runs: it speaks what is under the finger, so a call on the speaker
// still keeps the proximity sensor on and a press on a dimmed screen does what it would lit.
// Whoever changes the setting posts the notification.
inline constexpr const char* kPWAccessibilityReadaloudKey = "ReadaloudEnabled";
inline constexpr const char* PWAccessibilityReadaloudStatusDidChangeNotification = "PWAccessibilityReadaloudStatusDidChangeNotification";

bool PWAccessibilityIsReadaloudRunning();

// Bold text: labels drawn in a heavier face may give up room to an ellipsis.
inline constexpr const char* kPWAccessibilityBoldTextKey = "BoldText";
bool PWAccessibilityIsBoldTextEnabled();

// Whether the hardware can drive motion effects (live wallpaper effects follow the device's tilt);
// a device answers no by the global preferences key set to no.
inline constexpr const char* kPWMotionEffectsSupportedKey = "MotionEffectsSupported";

bool PWMotionEffectsAreSupported();

// Force touch: presses the panel feels firmly may act (on when missing, on hardware that feels
// force). Whoever changes the setting posts the notification.
inline constexpr const char* kPWAccessibilityForceTouchEnabledKey = "ForceTouchEnabled";
inline constexpr const char* PWAccessibilityForceTouchStatusDidChangeNotification = "PWAccessibilityForceTouchStatusDidChangeNotification";

bool PWAccessibilityIsForceTouchEnabled();

// The preferred text size changed, or the larger accessibility text sizes were switched on or
// off: whatever measured text measures again. Whoever changes the setting posts the notification.
inline constexpr const char* PWContentSizeCategoryDidChangeNotification = "PWContentSizeCategoryDidChangeNotification";
inline constexpr const char* PWAccessibilityLargeTextChangedNotification = "PWAccessibilityLargeTextChangedNotification";

// The user's preferred text size, by category name, from the global preferences (large when unset).
inline constexpr const char* kPWPreferredContentSizeCategoryKey = "PreferredContentSizeCategoryName";
inline constexpr const char* PWContentSizeCategoryExtraSmall = "PWContentSizeCategoryExtraSmall";
inline constexpr const char* PWContentSizeCategorySmall = "PWContentSizeCategorySmall";
inline constexpr const char* PWContentSizeCategoryMedium = "PWContentSizeCategoryMedium";
inline constexpr const char* PWContentSizeCategoryLarge = "PWContentSizeCategoryLarge";
inline constexpr const char* PWContentSizeCategoryExtraLarge = "PWContentSizeCategoryExtraLarge";
inline constexpr const char* PWContentSizeCategoryExtraExtraLarge = "PWContentSizeCategoryExtraExtraLarge";
inline constexpr const char* PWContentSizeCategoryExtraExtraExtraLarge = "PWContentSizeCategoryExtraExtraExtraLarge";
// The larger accessibility text sizes.
inline constexpr const char* PWContentSizeCategoryAccessibilityMedium = "PWContentSizeCategoryAccessibilityMedium";
inline constexpr const char* PWContentSizeCategoryAccessibilityLarge = "PWContentSizeCategoryAccessibilityLarge";
inline constexpr const char* PWContentSizeCategoryAccessibilityExtraLarge = "PWContentSizeCategoryAccessibilityExtraLarge";
inline constexpr const char* PWContentSizeCategoryAccessibilityExtraExtraLarge = "PWContentSizeCategoryAccessibilityExtraExtraLarge";
inline constexpr const char* PWContentSizeCategoryAccessibilityExtraExtraExtraLarge =
    "PWContentSizeCategoryAccessibilityExtraExtraExtraLarge";
std::string PWPreferredContentSizeCategory();
