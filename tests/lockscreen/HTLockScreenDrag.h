#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWTouchInjector.h"

// A finger dragged sideways from the point by the distance in twenty steps of a sixtieth of a
// second, then either held still for a fifth of a second (so no velocity is left) or flung back
// by the given distance over three steps, and lifted; the glide it starts runs out.
inline void HTDragFingerSideways(PWTouchInjector& injector, FNPoint start, double distance, double flingBack = 0)
{
    const auto advance = [](double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); };
    const int finger = injector.touchDownAtPoint(start);
    for (int step = 1; step <= 20; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {start.x + distance * step / 20, start.y});
    }
    if (flingBack != 0) {
        for (int step = 1; step <= 3; ++step) {
            advance(1.0 / 60);
            injector.moveTouchToPoint(finger, {start.x + distance - flingBack * step / 3, start.y});
        }
    } else {
        advance(0.2);
        injector.moveTouchToPoint(finger, {start.x + distance, start.y});
        advance(0.2);
    }
    injector.liftTouch(finger);
    for (int frame = 0; frame < 60; ++frame)
        advance(1.0 / 60);
    FNRunLoopTesting::runUntilIdleForTesting();
}
