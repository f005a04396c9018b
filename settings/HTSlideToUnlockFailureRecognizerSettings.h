#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// The limits past which a slide-to-unlock that strays from its line fails: its vertical offset and
// its angles up and down. The recognizer reads them when it is made.
class HTSlideToUnlockFailureRecognizerSettings : public _PWSettings {
public:
    HTSlideToUnlockFailureRecognizerSettings();

    void setDefaultValues() override;

    bool enabled() const { return boolForKey("enabled"); }
    void setEnabled(bool enabled) { setBoolForKey(enabled, "enabled"); }
    bool viewDebugArea() const { return boolForKey("viewDebugArea"); }
    void setViewDebugArea(bool view) { setBoolForKey(view, "viewDebugArea"); }
    std::uint64_t maxAllowableVerticalOffset() const { return unsignedIntegerForKey("maxAllowableVerticalOffset"); }
    void setMaxAllowableVerticalOffset(std::uint64_t points) { setUnsignedIntegerForKey(points, "maxAllowableVerticalOffset"); }
    float topAngle() const { return floatForKey("topAngle"); }
    void setTopAngle(float degrees) { setFloatForKey(degrees, "topAngle"); }
    float bottomAngle() const { return floatForKey("bottomAngle"); }
    void setBottomAngle(float degrees) { setFloatForKey(degrees, "bottomAngle"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
