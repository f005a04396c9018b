#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <memory>

// What a user does before touching a view still moving in (a view in motion takes no touches):
// waits, a frame at a time and at most a second, until a finger at the point (on the screen)
// would land on the view or in it.
inline void HTWaitUntilTouchableAtPoint(const std::shared_ptr<PWView>& view, FNPoint point)
{
    for (int frame = 0; frame < 60; ++frame) {
        auto window = view ? view->window() : nullptr;
        if (!window)
            return;
        for (auto hit = window->hitTestWithEvent(window->convertPointFromView(point, nullptr), nullptr); hit; hit = hit->superview())
            if (hit == view)
                return;
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

// The same at the view's middle.
inline void HTWaitUntilTouchable(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
    HTWaitUntilTouchableAtPoint(view, {frame.midX(), frame.midY()});
}
