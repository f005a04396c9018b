#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <memory>
#include <vector>

// A steady pull on items along a direction: a magnitude of 1 accelerates them by 1,000 points a
// second squared, whatever their mass. A body resting on a boundary is left where it lies until
// something moves it again; the gravity is active while any of its items is not at rest.
class PWGravityBehavior : public PWDynamicBehavior {
public:
    static constexpr double kAccelerationUnit = 1000;

    explicit PWGravityBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items);

    const std::vector<std::shared_ptr<PWDynamicItem>>& items() const { return items_; }
    FNPoint gravityDirection() const { return direction_; }
    void setGravityDirection(FNPoint direction);

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override;

private:
    std::vector<std::shared_ptr<PWDynamicItem>> items_;
    FNPoint direction_{0, 1};
};
