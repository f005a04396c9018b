#pragma once

#include "notificationcenter/HTModeControlManager.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWScreen.h"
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

// A finger from the top edge of the screen down to seven tenths of its height, a frame at a time;
// it stays down, and its number is answered.
inline int HTDragDownFromTheTopEdge(PWTouchInjector& panel)
{
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    const int finger = panel.touchDownAtPoint({screen.width / 2, 2});
    FNRunLoopTesting::runUntilIdleForTesting();
    for (double y = 40; y <= screen.height * 0.7; y += 40) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        panel.moveTouchToPoint(finger, {screen.width / 2, y});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    return finger;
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
