#pragma once

#include "notificationcenter/HTModeControlManager.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWSegmentedControl.h"
#include "toolkit/PWTouchInjector.h"

#include <memory>
#include <string>

// Runs the clock a frame at a time while the centre's sheet moves, then half a second more.
inline void HTSettleNotificationCenter()
{
    auto centre = HTNotificationCenterController::sharedInstance();
    for (int frame = 0; frame < 600 && centre->isTransitioning(); ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    FNRunLoopTesting::runUntilIdleForTesting();
}

// Taps the segment of the presented centre's pager that carries the title, as a finger would once
// the sheet has come to rest; answers whether that page shows now or there was such a segment.
inline bool HTTapNotificationCenterSegment(const std::string& title)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    for (int frame = 0; frame < 600 && centre->isTransitioning(); ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    if (!centre->viewController())
        return false;
    const auto& pager = centre->viewController()->layoutViewController()->modeViewController();
    if (auto selected = pager->selectedViewController(); selected && selected->title() == title)
        return true;
    auto control = pager->modeControl()->controlForUse(HTModeControlManager::Overlay);
    if (!control)
        return false;
    for (std::size_t index = 0; index < control->numberOfSegments(); ++index) {
        if (control->titleForSegmentAtIndex(index) != title)
            continue;
        const FNRect rect = control->_rectForSegmentAtIndex(index);
        PWTouchInjector finger;
        finger.tapAtPoint(control->convertPointToView({rect.midX(), rect.midY()}, nullptr));
        return true;
    }
    return false;
}
