#pragma once

#include "toolkit/PWStatusBar.h"

#include <memory>
#include <optional>
#include <string>

// A status bar the shell draws itself, over pictures of applications and of the home screen and
// while transitions hide the real one: live data with fixed local overrides (a demonstration
// time, full signal and battery) or breadcrumb titles, and a cache key caches file it under.
class HTFakeStatusBarView : public PWStatusBar {
public:
    using PWStatusBar::PWStatusBar;

    // The fixed snapshot values: 10:30 in the morning (with the flag; else no time), full signal
    // and Wi-Fi, a full battery, no other item; the service shows live on a device without an
    // active cellular radio.
    void setSnapshotOverridesWithTimeEnabled(bool timeEnabled);
    // Replaces earlier overrides with the titles (an empty or absent one is not written); both
    // absent leaves the bar as it was.
    void setOverrideBreadcrumbTitleSecondaryTitle(const std::optional<std::string>& title,
                                                  const std::optional<std::string>& secondaryTitle);
    std::string overrideBreadcrumbTitle() const;
    std::string overrideBreadcrumbSecondaryTitle() const;

    const std::string& cacheKey() const { return cacheKey_; }
    void setCacheKey(const std::string& key) { cacheKey_ = key; }

    bool persistentAnimationsEnabled() const { return persistentAnimationsEnabled_; }
    void setPersistentAnimationsEnabled(bool flag) { persistentAnimationsEnabled_ = flag; }
    // Takes the double-height state from the style request again.
    void forceUpdateDoubleHeightStatus() { ++doubleHeightUpdates_; }
    unsigned doubleHeightUpdates() const { return doubleHeightUpdates_; }

private:
    std::string cacheKey_;
    bool persistentAnimationsEnabled_ = true;
    unsigned doubleHeightUpdates_ = 0;
};
