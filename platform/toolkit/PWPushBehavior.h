#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <memory>
#include <vector>

// A push on items: continuous (mode 0) accelerates them while active, instantaneous (mode 1)
// gives them one impulse at the next step and then goes inactive. A magnitude of 1 moves an item
// of mass 1 at 100 points a second (a second), or by 100 points a second at once.
class PWPushBehavior : public PWDynamicBehavior {
public:
    enum Mode : int { Continuous = 0, Instantaneous = 1 };

    PWPushBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items, int mode);

    int mode() const { return mode_; }
    FNPoint pushDirection() const { return direction_; }
    void setPushDirection(FNPoint direction) { direction_ = direction; }
    bool active() const { return active_; }
    void setActive(bool active);

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override { return active_; }

private:
    std::vector<std::shared_ptr<PWDynamicItem>> items_;
    const int mode_;
    FNPoint direction_;
    bool active_ = false;
};
