#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// The status-bar style override that its test recipe asserts for a running application, and the
// assertion's flags.
class HTStatusBarStyleOverridesSettings : public _PWSettings {
public:
    HTStatusBarStyleOverridesSettings();

    void setDefaultValues() override;

    std::int64_t styleOverride() const { return integerForKey("styleOverride"); }
    void setStyleOverride(std::int64_t value) { setIntegerForKey(value, "styleOverride"); }
    bool exclusive() const { return boolForKey("exclusive"); }
    void setExclusive(bool value) { setBoolForKey(value, "exclusive"); }
    bool showsWhenForeground() const { return boolForKey("showsWhenForeground"); }
    void setShowsWhenForeground(bool value) { setBoolForKey(value, "showsWhenForeground"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
