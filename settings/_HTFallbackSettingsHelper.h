#pragma once

#include "core/HTVolumePressBandit.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

class FNTimer;

// On devices without a ringer switch, the way to open the settings screens: three volume-down
// presses within 2 s of the first.
class _HTFallbackSettingsHelper : public FNObject, public HTVolumePressBandit {
public:
    static constexpr double kInterval = 2.0;

    ~_HTFallbackSettingsHelper() override;

    // The device has no ringer switch.
    static bool useFallbackSettingsHelperOnThisDevice();

    bool shouldUseFallbackAction() const { return pressesWithinInterval_ > 2; }
    std::uint32_t pressesWithinInterval() const { return pressesWithinInterval_; }
    void reset();

    // HTVolumePressBandit
    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override;

private:
    void handleTimerFired();

    std::shared_ptr<FNTimer> clearTimer_;
    std::uint32_t pressesWithinInterval_ = 0;
};
