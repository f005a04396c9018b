#pragma once

// The accessibility settings other processes read: the home-click speed the user chose for
// multiple presses of the home button. The simulated device keeps them in the preferences domain
// "com.varnel.Accessibility" ("HomeClickEnabled", a boolean; "HomeClickSpeed", seconds).
inline constexpr const char* kACSPreferencesDomain = "com.varnel.Accessibility";

bool _ACSHomeClickEnabled();
// The default speed (0.3 s) when none is set or the stored one is not a positive number.
float _ACSHomeClickSpeed();

// Whether a screen filter (colour filters, inverted colours, reduced white point) is applied:
// "ScreenFilterApplied", a boolean, in the same domain.
bool _ACSScreenFilterApplied();
// Turns every screen filter off.
void _ACSDisableScreenFilters();
