#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWColor;

// The charge inside a battery drawing: a bar as wide as the charge, red at or below the low level,
// green above it, yellow for the internal battery in battery-saver mode; an accessory's battery
// fills from its far side (toward the middle of a pair). Its layer is masked to the battery's shape.
class HTLockScreenBatteryFillView : public PWView {
public:
    HTLockScreenBatteryFillView(const FNRect& frame, bool internalBattery, int lowBatteryLevel);

    int chargePercentage() const { return chargePercentage_; }
    void setChargePercentage(int percentage);
    bool isInternalBattery() const { return internalBattery_; }
    int lowBatteryLevel() const { return lowBatteryLevel_; }

    // What a drawing of the rectangle fills, and in which colour.
    std::shared_ptr<PWColor> fillColor() const;
    FNRect fillRectForRect(const FNRect& rect) const;

    // PWView
    void layoutSubviews() override;

private:
    void redraw();

    int chargePercentage_ = 0;
    const bool internalBattery_;
    const int lowBatteryLevel_;
};
