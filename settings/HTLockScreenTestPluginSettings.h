#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// The options of the lock screen's test plug-in and whether it and the lost-mode plug-in are on.
class HTLockScreenTestPluginSettings : public _PWSettings {
public:
    HTLockScreenTestPluginSettings();

    void setDefaultValues() override;

    bool enablePlugin() const { return boolForKey("enablePlugin"); }
    void setEnablePlugin(bool enable) { setBoolForKey(enable, "enablePlugin"); }
    bool enableLostModePlugin() const { return boolForKey("enableLostModePlugin"); }
    void setEnableLostModePlugin(bool enable) { setBoolForKey(enable, "enableLostModePlugin"); }
    // 1 medium, 2 dark, 3 black.
    std::uint64_t overlayStyle() const { return unsignedIntegerForKey("overlayStyle"); }
    void setOverlayStyle(std::uint64_t style) { setUnsignedIntegerForKey(style, "overlayStyle"); }
    // 1 default, 0 disabled, 2 exclusive, 3 temporary.
    std::uint64_t notificationBehavior() const { return unsignedIntegerForKey("notificationBehavior"); }
    void setNotificationBehavior(std::uint64_t behavior) { setUnsignedIntegerForKey(behavior, "notificationBehavior"); }
    bool showDateView() const { return boolForKey("showDateView"); }
    void setShowDateView(bool show) { setBoolForKey(show, "showDateView"); }
    bool showDate() const { return boolForKey("showDate"); }
    void setShowDate(bool show) { setBoolForKey(show, "showDate"); }
    bool disableOnUnlock() const { return boolForKey("disableOnUnlock"); }
    void setDisableOnUnlock(bool disable) { setBoolForKey(disable, "disableOnUnlock"); }
    bool showCamera() const { return boolForKey("showCamera"); }
    void setShowCamera(bool show) { setBoolForKey(show, "showCamera"); }
    bool showBackgroundView() const { return boolForKey("showBackgroundView"); }
    void setShowBackgroundView(bool show) { setBoolForKey(show, "showBackgroundView"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
