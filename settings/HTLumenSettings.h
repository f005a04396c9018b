#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The system search's tunables: where search can be opened from on the home screen.
class HTLumenSettings : public _PWSettings {
public:
    HTLumenSettings();

    // Both on, except that search leaves the page left of the first home-screen page on devices
    // of the Q9 generation.
    void setDefaultValues() override;

    bool enableLumenHomeScreenGesture() const { return boolForKey("enableLumenHomeScreenGesture"); }
    void setEnableLumenHomeScreenGesture(bool enable) { setBoolForKey(enable, "enableLumenHomeScreenGesture"); }
    bool enableLumenOnMinusPage() const { return boolForKey("enableLumenOnMinusPage"); }
    void setEnableLumenOnMinusPage(bool enable) { setBoolForKey(enable, "enableLumenOnMinusPage"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
