#pragma once

// Posted by the main screen (PWScreen::mainScreen) when the display's brightness changed, whoever
// changed it.
inline constexpr const char* PWScreenBrightnessDidChangeNotification = "PWScreenBrightnessDidChangeNotification";
