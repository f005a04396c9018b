#pragma once

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// An action button of a fixed width, so a row's action area is easy to reckon with.
class PWFixedWidthActionButton : public _PWTableViewCellActionButton {
public:
    FNSize sizeThatFits(FNSize size) const override { return {60, size.height}; }
};

// A shown 320 × 568 window on a temporary device, time on the virtual clock.
class PWSwipeTestCase : public testing::Test {
protected:
    PWSwipeTestCase()
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setHidden(false);
    }

    // A finger drags a row at y to the left by the distance from x 300, quick (a fling) or
    // resting before the lift.
    static std::vector<PWTouchInjector::Step> leftDrag(double distance, bool quick, double y)
    {
        using Action = PWTouchInjector::Action;
        return {{0, Action::Down, {300, y}},
                {0.05, Action::Move, {300 - distance / 2, y}},
                {0.1, Action::Move, {300 - distance, y}},
                {quick ? 0.1 : 0.5, Action::Up, {300 - distance, y}}};
    }

    void settle()
    {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    FNTemporaryDevice device_;
    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};
