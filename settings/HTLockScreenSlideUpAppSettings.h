#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TNSModule;

// The application offered in the lock screen's bottom-left corner: 0 none, 1 the clock, 2 the
// calculator, 3 the camera.
class HTLockScreenSlideUpAppSettings : public _PWSettings {
public:
    HTLockScreenSlideUpAppSettings();

    void setDefaultValues() override;

    std::int64_t slideUpAppSelection() const { return integerForKey("slideUpAppSelection"); }
    void setSlideUpAppSelection(std::int64_t selection) { setIntegerForKey(selection, "slideUpAppSelection"); }

    // Nothing for no selection or a value outside the list.
    std::optional<std::string> bundleIdentifierForCurrentSelection() const;
    std::optional<std::string> imageNameForCurrentSelection() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
