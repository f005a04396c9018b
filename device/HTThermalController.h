#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>

class FNCancellable;

// Posted (object: the controller) when the thermal level or the sunlight state changed.
inline constexpr const char* HTThermalConditionsDidChangeNotification = "HTThermalConditionsDidChangeNotification";

// The shell's reaction to the thermal service's pressure level: at the urgent level the device is
// blocked behind the lock screen's thermal block; on internal installations the status bar shows
// a colour level (0 normal, 1 to 6 rising) and whether the heat comes from sunlight. Main thread.
class HTThermalController : public FNObject {
public:
    static std::shared_ptr<HTThermalController> sharedInstance();
    ~HTThermalController() override;

    void startListeningForThermalEvents();
    void respondToCurrentThermalCondition();

    int level() const { return level_; }
    bool isInSunlight() const { return inSunlight_; }

    void _thermalDidReport(int level, bool inSunlight);

private:
    std::optional<int> levelToken_;
    std::optional<int> coldTempToken_;
    std::optional<int> sunlightStateToken_;
    std::shared_ptr<FNCancellable> pendingResponse_;
    int level_ = 0;
    bool inSunlight_ = false;
};
