#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "toolkit/PWTouchInjector.h"

// The home button pressed and released as a finger does it, 50 ms down, on the virtual clock.
inline void HTClickHomeButton()
{
    constexpr int kHomePressConsumerPage = 0x0C;
    constexpr int kHomePressMenu = 0x40;
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kHomePressConsumerPage, kHomePressMenu, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    input.injectButtonUp(kHomePressConsumerPage, kHomePressMenu, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
}

// The home button held for two seconds, the hold that calls the voice assistant, then released and
// two seconds of frames for the assistant to come in.
inline void HTHoldHomeButtonForAssistant()
{
    constexpr int kHomePressConsumerPage = 0x0C;
    constexpr int kHomePressMenu = 0x40;
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kHomePressConsumerPage, kHomePressMenu, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(2.0);
    FNRunLoopTesting::runUntilIdleForTesting();
    input.injectButtonUp(kHomePressConsumerPage, kHomePressMenu, "main");
    for (int frame = 0; frame < 60; ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 30);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

// Two presses 150 ms apart: the double press that toggles the switcher.
inline void HTDoublePressHomeButton()
{
    HTClickHomeButton();
    FNRunLoopTesting::advanceTimeForTesting(0.15);
    HTClickHomeButton();
}

// A finger resting 50 ms at the point, then the half second a single tap waits to know it was not
// the first of two.
inline void HTTapAndWaitAtPoint(FNPoint point)
{
    PWTouchInjector fingers;
    const int finger = fingers.touchDownAtPoint(point);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    FNRunLoopTesting::runUntilIdleForTesting();
    fingers.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    FNRunLoopTesting::runUntilIdleForTesting();
}

// The lock button pressed for 0.1 s and released; what comes of it is the caller's to wait for.
inline void HTTapLockButton()
{
    constexpr int kLockPressConsumerPage = 0x0C;
    constexpr int kLockPressPower = 0x30;
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kLockPressConsumerPage, kLockPressPower, "main");
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    input.injectButtonUp(kLockPressConsumerPage, kLockPressPower, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
}

// The lock button pressed for 0.1 s and released, then the second the screen takes to go dark.
inline void HTPressLockButton()
{
    HTTapLockButton();
    FNRunLoopTesting::advanceTimeForTesting(1);
}
