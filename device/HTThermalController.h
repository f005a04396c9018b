#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted (no object) when the thermal level or the sunlight state changed.
inline constexpr const char* HTThermalConditionsDidChangeNotification = "HTThermalConditionsDidChangeNotification";

// The device's thermal state as the status bar shows it: a level (0 normal, 1 to 6 rising) and
// whether the heat comes from sunlight. The simulated device has no thermal service yet; its
// reports arrive through `_thermalDidReport`.
class HTThermalController : public FNObject {
public:
    static std::shared_ptr<HTThermalController> sharedInstance();

    int level() const { return level_; }
    bool isInSunlight() const { return inSunlight_; }

    void _thermalDidReport(int level, bool inSunlight);

private:
    int level_ = 0;
    bool inSunlight_ = false;
};
