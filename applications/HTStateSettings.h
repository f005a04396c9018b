#pragma once

#include "applications/HTSettingsBag.h"

#include <cstdint>
#include <memory>

// Keys of the state settings bag.
enum HTStateSetting : std::uint32_t {
    HTStateSettingNotASetting = 0,
    HTStateSettingStatusBarStyle = 1,
    HTStateSettingStatusBarHidden = 2,
    HTStateSettingWallpaperStyle = 3,
    HTStateSettingCcRevealMode = 4,
    HTStateSettingNcRevealMode = 5,
    HTStateSettingCcAmbiguousActivationMargin = 6,
    HTStateSettingReachabilitySupported = 7,
    HTStateSettingFinishedLaunchingFrontmost = 8,
    HTStateSettingAnimate = 9,
    HTStateSettingStatusBarOrientation = 10,
    HTStateSettingStatusBarWindowID = 11,
    HTStateSettingAurigaStatusBarStyle = 12,
    HTStateSettingAurigaStatusBarHidden = 13,
};

// The keyed bag of what state an application or alert should present: status bar, wallpaper, reveal modes of the centres.
class HTStateSettings : public HTSettingsBag {
public:
    HTStateSettings();

    void setFlagForStateSetting(GWSettingFlag flag, GWSettingKey setting) { setFlagForSetting(flag, setting); }
    GWSettingFlag flagForStateSetting(GWSettingKey setting) const { return flagForSetting(setting); }
    bool boolForStateSetting(GWSettingKey setting) const { return boolForSetting(setting); }
    void setObjectForStateSetting(const FNValue& object, GWSettingKey setting) { setObjectForSetting(object, setting); }
    FNValue objectForStateSetting(GWSettingKey setting) const { return objectForSetting(setting); }
    std::shared_ptr<HTStateSettings> copyStateSettings() const { return copy(); }
    void applyStateSettings(const HTStateSettings* other) { applySettings(other); }
    void clearStateSettings() { clearSettings(); }

    // A new, independent bag holding every flag and object of this one.
    std::shared_ptr<HTStateSettings> copy() const { return copyOf(*this); }
};
