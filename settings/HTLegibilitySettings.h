#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>
#include <string>

class TNSModule;

// One element's pair of keys: its accessors and its strength for a legibility style.
#define HT_LEGIBILITY_ELEMENT(element, Element)                                                                          \
    float element##DarkShadowStrength() const { return floatForKey(#element "DarkShadowStrength"); }            \
    void set##Element##DarkShadowStrength(float value) { setFloatForKey(value, #element "DarkShadowStrength"); } \
    float element##LightShadowStrength() const { return floatForKey(#element "LightShadowStrength"); }          \
    void set##Element##LightShadowStrength(float value) { setFloatForKey(value, #element "LightShadowStrength"); } \
    float element##StrengthForStyle(long style) const { return strengthForStyle(style, #element); }

// The tunable strengths of the shadows that keep text and glyphs readable over the wallpaper, one
// pair per element: a dark shadow under light content (style 1) and a light one under dark
// content (style 2).
class HTLegibilitySettings : public _PWSettings {
public:
    HTLegibilitySettings();

    void setDefaultValues() override;

    HT_LEGIBILITY_ELEMENT(slideToUnlock, SlideToUnlock)
    HT_LEGIBILITY_ELEMENT(cameraGrabber, CameraGrabber)
    HT_LEGIBILITY_ELEMENT(time, Time)
    HT_LEGIBILITY_ELEMENT(date, Date)
    HT_LEGIBILITY_ELEMENT(statusText, StatusText)
    HT_LEGIBILITY_ELEMENT(iconLabel, IconLabel)
    HT_LEGIBILITY_ELEMENT(folderTitle, FolderTitle)
    HT_LEGIBILITY_ELEMENT(timerText, TimerText)
    HT_LEGIBILITY_ELEMENT(timerDial, TimerDial)
    HT_LEGIBILITY_ELEMENT(logoutButtonGlyph, LogoutButtonGlyph)
    HT_LEGIBILITY_ELEMENT(logoutButtonText, LogoutButtonText)
    HT_LEGIBILITY_ELEMENT(deviceInformationText, DeviceInformationText)
    HT_LEGIBILITY_ELEMENT(userPicture, UserPicture)

    // The element's strength for a legibility style: dark for 1, light for 2, none for any other.
    float strengthForStyle(long style, const std::string& element) const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};

#undef HT_LEGIBILITY_ELEMENT
