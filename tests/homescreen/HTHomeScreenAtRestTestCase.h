#pragma once

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

// The demo phone at rest on its home screen, its window laid out.
class HTHomeScreenAtRestTestCase : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
    }
    std::shared_ptr<HTFolderController> root() const { return icons->_rootFolderController(); }
    std::shared_ptr<HTRootFolderView> rootView() const
    {
        return std::static_pointer_cast<HTRootFolderController>(root())->rootFolderView();
    }
    // Three virtual seconds in small steps, so animations a change began run to their end.
    void settle()
    {
        runUntilIdle();
        for (int step = 0; step < 12; ++step) {
            advance(0.25);
            runUntilIdle();
        }
    }
    // A finger pulls the pages down by the distance, in small virtual-time steps; it stays down.
    int pullDown(double distance)
    {
        const int finger = fingers_.touchDownAtPoint({187, 250});
        for (int step = 1; step <= 10; ++step) {
            advance(0.02);
            runUntilIdle();
            fingers_.moveTouchToPoint(finger, {187, 250 + distance * step / 10});
        }
        runUntilIdle();
        return finger;
    }
    // The two light touches on the home button's sensor that toggle reachability.
    void touchHomeTwice()
    {
        auto monitor = HTUIBiometricEventMonitor::sharedInstance();
        monitor->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
        advance(0.2);
        monitor->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
    }
    std::shared_ptr<HTIconController> icons;
    PWTouchInjector fingers_;
};
